/*
 * Tests how App schedules and runs systems. Startup runs once before the first Update, and Update
 * systems run every frame in registration order. A group can be gated by one read-only run
 * condition, and a One<> parameter skips its system unless exactly one entity matches. It also
 * checks access conflicts derived from parameter types and reported by registration index, refusal
 * of duplicate plugins, run() ending on AppExit, and the events' two-frame buffer. The Log
 * resource records the order in which the free functions first/second/third ran.
 */
#include "app/app.h"
#include "app/system.h"
#include "headless_plugins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
// Resource into which systems append their names, so that the order of execution can be asserted.
struct Log {
    std::vector<std::string> lines;
};
// Read by run conditions to switch a group on and off between frames.
struct Flag {
    bool on = false;
};
struct Position {
    int x = 0;
};
struct Marker {};

// Inserts a Log in build; here it only serves to add the same plugin type twice.
struct CountingPlugin {
    void build(App& app) { app.insert_resource(Log{{"built"}}); }
};

// Res<Log> without const is write access, so first, second and third conflict with each other.
void first(Res<Log> log) { log->lines.push_back("first"); }
void second(Res<Log> log) { log->lines.push_back("second"); }
void third(Res<Log> log) { log->lines.push_back("third"); }
}  // namespace

TEST(App, RunsStartupOnceThenUpdateEveryFrameInRegistrationOrder) {
    App app;
    app.insert_resource(Log{})
        .add_system(Schedule::Update, second)
        .add_system(Schedule::Startup, first)
        .add_system(Schedule::Update, third);
    // Frame 1 runs Startup (first) and then Update (second, third); frame 2 runs only Update,
    // giving five lines.
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Log>().lines,
              (std::vector<std::string>{"first", "second", "third", "second", "third"}));
}

TEST(App, ACollectiveConditionIsEvaluatedOnceAndGatesTheWholeGroup) {
    App app;
    int evaluations = 0;
    app.insert_resource(Log{}).insert_resource(Flag{});
    // The counter shows how many times the condition runs, which must be once per frame however
    // many systems are in the group.
    app.add_group(Schedule::Update, group(first, second).run_if([&](Res<const Flag> flag) {
        ++evaluations;
        return flag->on;
    }));
    app.add_system(Schedule::Update, third);

    // Flag is off: the condition runs once, the whole group is skipped and only `third` logs.
    app.update();
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(app.world().resource<Log>().lines, std::vector<std::string>{"third"});

    app.world().resource<Flag>().on = true;
    app.update();
    EXPECT_EQ(evaluations, 2);
    // The group was registered before `third`, so when enabled it runs ahead of it in the frame.
    EXPECT_EQ(app.world().resource<Log>().lines, (std::vector<std::string>{"third", "first", "second", "third"}));
}

TEST(AppDeathTest, AConditionThatWritesIsRefused) {
    App app;
    // Res<Flag> is write access, and a run condition that asks for it makes the app exit with code
    // 1.
    EXPECT_EXIT(app.add_group(Schedule::Update, group(first).run_if([](Res<Flag>) { return true; })),
                testing::ExitedWithCode(1), "run condition may only read");
}

TEST(App, AnExactlyOneQuerySkipsTheSystemUnlessExactlyOneEntityMatches) {
    App app;
    int runs = 0;
    app.add_system(Schedule::Update, [&](One<Position, const Marker> one) {
        ++runs;
        one.get<Position>().x = 42;
    });
    // No entity has both Position and Marker, so the system is skipped.
    app.update();  // none
    EXPECT_EQ(runs, 0);

    const Entity e = app.world().spawn(Position{}, Marker{});
    // Without Marker this entity fails the query filter, leaving exactly one match and one run.
    app.world().spawn(Position{});  // no marker: does not count
    app.update();
    EXPECT_EQ(runs, 1);
    // The write through One reached the matching entity's component.
    EXPECT_EQ(app.world().get<Position>(e)->x, 42);

    // With two matching entities the system is skipped again, so runs stays 1.
    app.world().spawn(Position{}, Marker{});  // two
    app.update();
    EXPECT_EQ(runs, 1);
}

TEST(App, ConflictsAreDerivedFromParameterTypes) {
    struct Case {
        Access a;
        Access b;
        bool conflict;
        const char* what;
    };
    const auto read_pos = [](Query<const Position>) {};
    const auto write_pos = [](Query<Position, const Marker>) {};
    const auto read_log = [](Res<const Log>) {};
    const auto write_log = [](Res<Log>) {};
    const auto exit_writer = [](EventWriter<AppExit>) {};
    // Commands only queue work, so they are expected to conflict with no data access.
    const auto spawner = [](Commands) {};
    const Case cases[] = {
        {access_of(read_pos), access_of(read_pos), false, "two readers"},
        {access_of(read_pos), access_of(write_pos), true, "reader and writer of a component"},
        {access_of(write_pos), access_of(write_pos), true, "two writers"},
        {access_of(read_log), access_of(write_log), true, "reader and writer of a resource"},
        {access_of(read_log), access_of(read_log), false, "two resource readers"},
        {access_of(read_pos), access_of(write_log), false, "different data"},
        {access_of(exit_writer), access_of(exit_writer), true, "two event writers"},
        {access_of(spawner), access_of(read_pos), false, "commands touch only their queue"},
        {access_of(first), access_of(second), true, "function pointers"},
    };
    // Both directions are checked because conflict must be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.conflicts_with(c.b), c.conflict) << c.what;
        EXPECT_EQ(c.b.conflicts_with(c.a), c.conflict) << c.what;
    }
}

TEST(App, ScheduleReportsConflictingPairsByRegistrationIndex) {
    App app;
    app.add_system(Schedule::Update, [](Query<const Position>) {})
        .add_group(Schedule::Update, group([](Res<Log>) {}, [](Query<Position>) {}).run_if([](Res<const Log>) {
            return true;
        }));
    // 0: reads Position; 1: writes Log; 2: writes Position; 3: the condition, reads Log.
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    // The run condition is indexed after the group's systems; the two reader–writer pairs
    // conflict, and no other pair does.
    EXPECT_EQ(app.schedule(Schedule::Update).conflicts(), (Pairs{{0, 2}, {1, 3}}));
}

TEST(AppDeathTest, AddingAPluginTwiceIsABrokenInvariant) {
    App app;
    app.add_plugins(CountingPlugin{});
    // A second plugin of the same type makes the app exit with code 1.
    EXPECT_EXIT(app.add_plugins(CountingPlugin{}), testing::ExitedWithCode(1), "already added");
}

TEST(App, RunFinishesTheFrameInWhichAnExitWasSentAndReturnsIt) {
    App app;
    app.add_plugins(HeadlessPlugins{}).insert_resource(Log{});
    int frames = 0;
    app.add_system(Schedule::Update, [&](EventWriter<AppExit> exit) {
           // The exit is sent in frame 3, yet `third` still runs in that frame, so Log ends with
           // three lines.
           if (++frames == 3) exit.send(AppExit::error(7));
       })
        .add_system(Schedule::Update, third);
    const AppExit result = app.run();
    EXPECT_EQ(result, AppExit::error(7));
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(app.world().resource<Log>().lines.size(), 3u);
}

TEST(Events, EachReaderSeesEachEventOnceWithinTwoFrames) {
    App app;
    app.add_event<int>();
    std::vector<int> early_reader;
    std::vector<int> late_reader;
    int frame = 0;
    // The early reader runs before the writer in every frame.
    app.add_system(Schedule::Update, [&](EventReader<int> r) {
           for (int e : r.read()) early_reader.push_back(e);
       })
        .add_system(Schedule::Update, [&](EventWriter<int> w) {
            ++frame;
            if (frame <= 2) w.send(frame * 10);
        })
        .add_system(Schedule::Update, [&](EventReader<int> r) {
            for (int e : r.read()) late_reader.push_back(e);
        });
    // Frames 3 and 4 send nothing, and the readers must not see 10 or 20 a second time.
    for (int i = 0; i < 4; ++i) app.update();
    EXPECT_EQ(early_reader, (std::vector<int>{10, 20}));
    EXPECT_EQ(late_reader, (std::vector<int>{10, 20}));

    // Events older than two frames are gone for a reader that comes late.
    Events<int> events;
    events.send(1);
    // Two updates after the send push the event out of the buffer, so even a cursor at 0 reads
    // nothing.
    events.update();
    events.update();
    std::size_t cursor = 0;
    EXPECT_TRUE(events.read_from(cursor).empty());
}
