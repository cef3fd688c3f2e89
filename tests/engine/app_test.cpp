#include "app/app.h"
#include "headless_plugins.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/post_effects.h"
#include "random/random.h"
#include "time/timer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Counter {
    int value = 0;
};
void bump(Res<Counter> c) { ++c->value; }
}  // namespace

TEST(App, Smoke) {
    App app;
    app.add_plugins(HeadlessPlugins{}).insert_resource(Counter{}).add_system(Schedule::Update, bump);
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Counter>().value, 2);
}
