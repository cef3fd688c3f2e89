/*
 * Exercises the ECS through its public calls. World spawns, despawns and looks up entities by
 * index and generation. Query walks every entity that holds a set of components. Commands queue
 * spawns that World::apply_commands, or the end of an App schedule, carries out later. Resources
 * live in the same World but never meet components of the same type, and the death tests check
 * that broken invariants end the process with code 1 and a message.
 */
#include "app/app.h"
#include "ecs/commands.h"
#include "ecs/query.h"
#include "ecs/world.h"

#include <gtest/gtest.h>

#include <ranges>
#include <vector>

using namespace engine;

namespace {
struct Position {
    int x = 0;
};
struct Velocity {
    int dx = 0;
};
struct Tag {};

// A requires B, which requires C: inserting A brings both defaults.
struct C {
    int value = 3;
};
struct B {
    int value = 2;
    using required_components = Requires<C>;
};
struct A {
    int value = 1;
    using required_components = Requires<B>;
};

// Collects the x of every Position in the order the query visits them, so tests can check both the
// values and the pool order.
std::vector<int> xs(World& world) {
    std::vector<int> out;
    for (const Position& p : Query<const Position>(world)) out.push_back(p.x);
    return out;
}
}  // namespace

TEST(World, DespawnKeepsTheOthersAndDetectsStaleIds) {
    World world;
    const Entity a = world.spawn(Position{1});
    const Entity b = world.spawn(Position{2});
    const Entity c = world.spawn(Position{3});
    world.despawn(a);  // c moves into a's place in the pool
    // With a removed, the pool holds c then b, so the visit order is 3 then 2 rather than spawn
    // order.
    EXPECT_EQ(xs(world), (std::vector<int>{3, 2}));
    EXPECT_FALSE(world.is_alive(a));
    // A stale id yields nullptr from get, never the component that now sits in its slot.
    EXPECT_EQ(world.get<Position>(a), nullptr);

    const Entity d = world.spawn(Position{4});  // reuses a's slot with a new generation
    EXPECT_EQ(d.index, a.index);
    // Because the generation differs, the old handle a cannot reach d's data even though the index
    // matches.
    EXPECT_NE(d.generation, a.generation);
    EXPECT_FALSE(world.is_alive(a));
    EXPECT_EQ(world.get<Position>(a), nullptr);
    EXPECT_EQ(world.get<Position>(d)->x, 4);
    EXPECT_EQ(world.get<Position>(b)->x, 2);
    EXPECT_EQ(world.get<Position>(c)->x, 3);
}

TEST(WorldDeathTest, UsingAStaleIdToInsertIsABrokenInvariant) {
    World world;
    const Entity e = world.spawn(Position{});
    world.despawn(e);
    // Inserting through a despawned id ends the process with code 1 and a message containing
    // "stale" instead of writing into a reused slot.
    EXPECT_EXIT(world.insert(e, Velocity{}), testing::ExitedWithCode(1), "stale");
}

TEST(World, RequiredComponentsAreDefaultInsertedTransitivelyButNeverOverwritten) {
    World world;
    const Entity plain = world.spawn(A{});
    EXPECT_EQ(world.get<B>(plain)->value, 2);
    EXPECT_EQ(world.get<C>(plain)->value, 3);

    const Entity given = world.spawn(A{}, C{30});
    // The C{30} given at spawn is kept; the default 3 that B's requirement would bring does not
    // overwrite it.
    EXPECT_EQ(world.get<C>(given)->value, 30);

    const Entity none = world.spawn(C{});
    // Requirements flow only from the requiring type to what it requires: a lone C gets no B.
    EXPECT_FALSE(world.has<B>(none));
}

TEST(World, ResourcesHoldOneValuePerType) {
    World world;
    EXPECT_EQ(world.find_resource<Position>(), nullptr);
    world.insert_resource(Position{5});
    // A second insert of the same type replaces the first value, so one Position resource remains,
    // with x 6.
    world.insert_resource(Position{6});
    EXPECT_EQ(world.resource<Position>().x, 6);
    // A type may be a resource and a component at once without the two meeting.
    world.spawn(Position{7});
    EXPECT_EQ(xs(world), std::vector<int>{7});
}

TEST(WorldDeathTest, AMissingResourceIsABrokenInvariant) {
    World world;
    // The death message must name the missing type, as the regex "missing resource .*Velocity"
    // checks.
    EXPECT_EXIT(world.resource<Velocity>(), testing::ExitedWithCode(1), "missing resource .*Velocity");
}

TEST(Query, VisitsEntitiesWithAllComponentsAndWritesThroughNonConstOnes) {
    World world;
    world.spawn(Position{1}, Velocity{10});
    world.spawn(Position{2});
    const Entity third = world.spawn(Velocity{30}, Position{3});

    Query<Position, const Velocity> moving(world);
    // Only the first and third entities hold both components; the order of components at spawn
    // does not matter.
    EXPECT_EQ(moving.count(), 2u);
    for (auto [position, velocity] : moving) position.x += velocity.dx;
    // Position is non-const in the query, so 1+10 and 3+30 are written back; the entity without
    // Velocity stays at 2.
    EXPECT_EQ(xs(world), (std::vector<int>{11, 2, 33}));

    // get on one entity says, as an optional, whether that entity matches the query.
    EXPECT_TRUE(moving.get(third).has_value());
    EXPECT_FALSE(Query<Tag>(world).get(third).has_value());
    EXPECT_EQ(Query<Tag>(world).count(), 0u);  // a type never inserted
    static_assert(std::is_same_v<Query<Position, const Velocity>::Item, std::tuple<Position&, const Velocity&>>);
    static_assert(std::is_same_v<Query<const Position>::Item, const Position&>);
    static_assert(std::ranges::input_range<Query<Position>>);  // so views and one-pass choices take it
    static_assert(std::ranges::input_range<Query<Position, const Velocity>>);
}

TEST(Commands, SpawnsBecomeVisibleWhenTheScheduleEnds) {
    App app;
    int seen_in_startup = -1;
    int seen_in_update = -1;
    app.add_system(Schedule::Startup,
                   [&](Commands commands, Query<const Position> positions) {
                       const Entity e = commands.spawn(Position{1}, Velocity{2});
                       EXPECT_TRUE(app.world().is_alive(e));  // the id is reserved at once
                       // Startup's own query sees nothing yet, because the queued spawn is applied
                       // only when Startup ends, giving 0; Update, run later in the same
                       // app.update call, sees 1.
                       seen_in_startup = static_cast<int>(positions.count());
                   })
        .add_system(Schedule::Update,
                    [&](Query<const Position, const Velocity> q) { seen_in_update = static_cast<int>(q.count()); });
    app.update();
    EXPECT_EQ(seen_in_startup, 0);
    EXPECT_EQ(seen_in_update, 1);
}

TEST(Commands, SpawnsApplyInTheOrderQueued) {
    World world;
    Commands commands(world);
    for (int i = 0; i < 4; ++i) commands.spawn(Position{i});
    // Queued spawns stay invisible until apply_commands runs.
    EXPECT_TRUE(xs(world).empty());
    world.apply_commands();
    EXPECT_EQ(xs(world), (std::vector<int>{0, 1, 2, 3}));
}
