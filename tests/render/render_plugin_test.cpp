#include "gl_test_context.h"

#include "app/app.h"
#include "render/camera.h"
#include "render/render_plugin.h"
#include "render/render_records_plugin.h"
#include "window/surface.h"

namespace engine {
namespace {

class RenderPluginTest : public test::GlTest {};

// The headless context has no window framebuffer: drawing into it would raise GL errors, so
// a clean frame shows that nothing was drawn.
TEST_F(RenderPluginTest, AMinimisedSurfaceDrawsNothingButTheAssetsArePrepared) {
    App app;
    app.add_plugins(RenderRecordsPlugin{}).add_plugins(RenderPlugin{});
    app.insert_resource(SurfaceSize{0, 0});
    World& world = app.world();
    const Handle<Mesh> mesh = world.resource<Assets<Mesh>>().add(Mesh::cuboid(glm::vec3(0.5f)));
    const Handle<StandardMaterial> material = world.resource<Assets<StandardMaterial>>().add(StandardMaterial{});
    world.spawn(Mesh3d{mesh}, MeshMaterial3d{material});
    world.spawn(Camera3d{});

    app.update();
    EXPECT_FALSE(app.exit_requested()) << "the renderer started";
    EXPECT_TRUE(world.resource<Assets<Mesh>>().drain_events().empty()) << "the renderer took the mesh";
    EXPECT_TRUE(world.resource<Assets<StandardMaterial>>().drain_events().empty());
    app.update();
}

}  // namespace
}  // namespace engine
