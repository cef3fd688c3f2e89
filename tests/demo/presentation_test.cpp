/*
 * Runs the presentation system alone on a headless CubeApp and checks what it writes back from
 * each cube record: the translation, the emissive colour and the material change events. Every
 * test sets the records itself, steps one or two frames and then reads the transform, the material
 * and the asset events. Translations are compared bit for bit, so any rounding difference fails.
 * One test uses a material handle that the field's store does not hold.
 */
#include "cube_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>

namespace {

using engine::LinearRgba;

// Plain float equality treats -0.0 and 0.0 as equal, but the raw bit patterns differ, so this
// comparison is stricter.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

void expect_same_bits(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_EQ(bits(actual.x), bits(expected.x)) << actual.x << " vs " << expected.x;
    EXPECT_EQ(bits(actual.y), bits(expected.y)) << actual.y << " vs " << expected.y;
    EXPECT_EQ(bits(actual.z), bits(expected.z)) << actual.z << " vs " << expected.z;
}

// Presentation alone on a headless application; the cube records stay as the test sets them.
class Presentation : public ::testing::Test {
protected:
    Presentation() { field.app.add_system(engine::Schedule::Update, update_cubes_in_world); }
    CubeApp field;
};

struct PlacementCase {
    std::string what;
    Cube cube;
    glm::vec3 translation;
    LinearRgba emissive;
};

constexpr LinearRgba no_glow{0.0f, 0.0f, 0.0f, 0.0f};
// The glow expected at progress 0.25 and 0.75, on every curve.
constexpr LinearRgba half_glow{0.75f, 0.75f, 0.75f, 0.5f};

std::vector<PlacementCase> placement_cases() {
    std::vector<PlacementCase> cases{
        {"resting", resting({-1, 0, 1}), {-1.0f, 0.0f, 1.0f}, no_glow},
        {"move start", moving({0, 1, 0}, {0, 1, 1}, 0.0f, EaseKind::BounceOut), {0.0f, 1.0f, 0.0f}, no_glow},
        {"mid-move", moving({0, 0, 0}, {1, 0, 0}, 0.5f), {0.5f, 0.0f, 0.0f}, {1.5f, 1.5f, 1.5f, 1.0f}},
        {"towards lower x", moving({1, 0, 0}, {0, 0, 0}, 0.25f, EaseKind::CubicInOut), {0.9375f, 0.0f, 0.0f},
         half_glow},
    };
    // Along y from (1, 0, -1): the other two coordinates stay exact, y is the eased value, and
    // the glow at a quarter and at three quarters is the same for every curve.
    for (EaseKind kind : {EaseKind::QuadraticInOut, EaseKind::CubicInOut, EaseKind::SineInOut,
                          EaseKind::ExponentialInOut, EaseKind::BounceOut}) {
        for (float t : {0.25f, 0.75f}) {
            // The move runs from y = 0 to y = 1, so the expected y is the eased value itself.
            cases.push_back({"kind " + std::to_string(static_cast<int>(kind)) + " at " + std::to_string(t),
                             moving({1, 0, -1}, {1, 1, -1}, t, kind), {1.0f, ease(t, kind), -1.0f}, half_glow});
        }
    }
    return cases;
}

TEST_F(Presentation, PlacesAndLightsEveryCubeFromItsRecord) {
    // The spawn transform is off the grid, rotated and scaled by 2. The system must overwrite the
    // translation and leave the rotation and scale as they were.
    const engine::Transform spawned{{9.0f, 9.0f, 9.0f}, glm::quat(0.5f, 0.5f, 0.5f, 0.5f), glm::vec3(2.0f)};
    const auto cases = placement_cases();
    std::vector<engine::Entity> entities;
    for (const PlacementCase& c : cases) entities.push_back(field.spawn(c.cube, spawned));

    field.step(quarter_second);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const engine::Transform& transform = field.transform(entities[i]);
        expect_same_bits(transform.translation, cases[i].translation);
        EXPECT_EQ(transform.rotation, spawned.rotation);
        EXPECT_EQ(transform.scale, spawned.scale);
        EXPECT_EQ(field.material(entities[i]).emissive, cases[i].emissive);
        // The system changes only the emissive colour, so the roughness keeps the default it was
        // spawned with.
        EXPECT_EQ(field.material(entities[i]).perceptual_roughness, engine::StandardMaterial{}.perceptual_roughness);
    }
}

// Every material is taken for change in every run, also when nothing changed.
TEST_F(Presentation, RecordsEveryMaterialAsModifiedInEveryRun) {
    field.spawn(resting({0, 0, 0}));
    field.spawn(resting({1, 1, 1}));
    field.spawn(moving({-1, 0, 0}, {-1, 1, 0}, 0.4f));
    // Clears the events that spawning left, so each run counts only its own frame's events.
    field.materials().drain_events();

    for (int run = 0; run < 2; ++run) {
        field.step(quarter_second);
        std::set<std::uint64_t> modified;
        int records = 0;
        // Each event must be a modification. Three events with three distinct ids mean one event
        // per material and no duplicates.
        for (const auto& event : field.materials().drain_events()) {
            EXPECT_EQ(event.kind, engine::AssetEventKind::Modified);
            modified.insert(event.id.value);
            ++records;
        }
        EXPECT_EQ(records, 3) << "run " << run;
        EXPECT_EQ(modified.size(), 3u) << "run " << run;
    }
}

// A handle from another store names no material here: the cube is placed all the same, and the
// other cubes are still served.
TEST_F(Presentation, PlacesACubeWhoseMaterialIsMissing) {
    engine::Assets<engine::StandardMaterial> elsewhere;
    for (int i = 0; i < 10; ++i) elsewhere.add({});
    // The foreign handle is added after ten others in its own store.
    const auto foreign = elsewhere.add({});
    const auto orphan = field.app.world().spawn(resting({1, 0, -1}), engine::Transform{},
                                                engine::MeshMaterial3d{foreign});
    const auto glowing = field.spawn(moving({0, 0, 0}, {0, 0, 1}, 0.5f));
    field.materials().drain_events();

    field.step(quarter_second);

    expect_same_bits(field.transform(orphan).translation, {1.0f, 0.0f, -1.0f});
    EXPECT_EQ(field.material(glowing).emissive, (LinearRgba{1.5f, 1.5f, 1.5f, 1.0f}));
    // Only the glowing cube's material produces an event. The store still holds one material, so
    // the missing handle did not create one.
    EXPECT_EQ(field.materials().drain_events().size(), 1u);
    EXPECT_EQ(field.materials().size(), 1u);
}

}  // namespace
