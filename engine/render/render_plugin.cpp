#include "render/render_plugin.h"

#include "app/system_param.h"
#include "asset/assets.h"
#include "render/gl/asset_sync.h"
#include "render/gl/renderer.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/post_effects.h"
#include "render/scene_extractor.h"
#include "window/surface.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

// The render system's view of the world: it reads the scene's records and drains the asset
// stores' change records.
struct RenderWorld {
    World* world;
};

struct RenderState {
    std::unique_ptr<gl::Renderer> renderer;
    bool failed = false;
    SceneExtractor extractor;
};

void render_frame(RenderState& state, World& world, EventWriter<AppExit>& exit) {
    if (state.failed) return;
    if (!state.renderer) {
        gl::RendererBuild build = gl::Renderer::create();
        if (!build.renderer) {
            const std::size_t line_end = build.error.find('\n');
            std::fprintf(stderr, "error: cannot start the renderer: %s\n", build.error.substr(0, line_end).c_str());
            if (line_end != std::string::npos) std::fprintf(stderr, "%s\n", build.error.substr(line_end + 1).c_str());
            state.failed = true;
            exit.send(AppExit::error(1));
            return;
        }
        state.renderer = std::move(build.renderer);
    }
    gl::sync_render_assets(world, *state.renderer);

    const SurfaceSize* surface = world.find_resource<SurfaceSize>();
    if (!surface || surface->width == 0 || surface->height == 0) return;
    const float aspect = static_cast<float>(surface->width) / static_cast<float>(surface->height);
    const std::optional<RenderScene> scene = state.extractor.extract(world, aspect);
    if (!scene) return;
    state.renderer->render(*scene, gl::OutputTarget{0, {surface->width, surface->height}});
}

}  // namespace

template <>
struct SystemParam<RenderWorld> {
    struct State {};
    static State init(World&) { return {}; }
    static void declare(Access& access) {
        for (const TypeKey key :
             {component_key<Camera3d>(), component_key<Camera>(), component_key<PerspectiveProjection>(),
              component_key<Exposure>(), component_key<Tonemapping>(), component_key<Msaa>(),
              component_key<Transform>(), component_key<Visibility>(), component_key<Bloom>(),
              component_key<MotionBlur>(), component_key<ChromaticAberration>(), component_key<DebandDither>(),
              component_key<Mesh3d>(), component_key<MeshMaterial3d>(), component_key<DirectionalLight>(),
              component_key<CascadeShadowConfig>(), resource_key<AmbientLight>(), resource_key<SurfaceSize>()}) {
            access.read(key);
        }
        access.write(resource_key<Assets<Mesh>>());
        access.write(resource_key<Assets<StandardMaterial>>());
    }
    static std::optional<RenderWorld> fetch(World& world, State&) { return RenderWorld{&world}; }
};

void RenderPlugin::build(App& app) {
    auto state = std::make_shared<RenderState>();
    app.add_system(Schedule::Last, [state](RenderWorld view, EventWriter<AppExit> exit) {
        render_frame(*state, *view.world, exit);
    });
}

}  // namespace engine
