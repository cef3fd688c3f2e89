#pragma once

#include "asset/handle.h"
#include "render/gl/frame_targets.h"
#include "render/gl/fullscreen_triangle.h"
#include "render/gl/gl_object.h"
#include "render/gl/gpu_mesh.h"
#include "render/gl/shadow_maps.h"
#include "render/post/post_chain.h"
#include "render/prepared_material.h"
#include "render/render_scene.h"
#include "render/shadow_cascades.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

// Where a frame ends up: a framebuffer (0 = the window's) and its size in pixels.
struct OutputTarget {
    GLuint framebuffer = 0;
    glm::uvec2 size{0};
};

// Passes of a frame, for timing them one by one.
enum class RenderPass { Shadows, Velocity, Main, Resolve, Final };

class Renderer;
struct RendererBuild {
    std::unique_ptr<Renderer> renderer;
    std::string error;  // first line: what failed; then the driver's log
};

// Draws a RenderScene with the current OpenGL context: shadow cascades, motion and depth at one
// sample per pixel, the multisampled HDR main pass, its resolve, then the post chain (motion
// blur, bloom, aberration, tone mapping, dithering) into the output target.
class Renderer {
public:
    // Builds every program and checks the context's limits.
    static RendererBuild create();

    void prepare_mesh(AssetId id, const Mesh& mesh);
    void prepare_material(AssetId id, const StandardMaterial& material);
    void remove_mesh(AssetId id) { meshes_.erase(id); }
    void remove_material(AssetId id) { materials_.erase(id); }

    // Draws the scene into `target`; a target of size zero draws nothing. Meshes or materials
    // that were never prepared are left out.
    void render(const RenderScene& scene, const OutputTarget& target);
    // Fills `target` with opaque black.
    void clear(const OutputTarget& target);
    // Only one pass of a frame, as `render` would run it (for benchmarks).
    void render_pass(RenderPass pass, const RenderScene& scene, const OutputTarget& target);

    // The last frame's resolved images (for tests and the post chain).
    const FrameTargets& frame_targets() const { return targets_; }
    // The cascades of the last frame that had a shadowing light.
    const std::vector<ShadowCascade>& cascades() const { return cascades_; }

private:
    Renderer() = default;
    void begin_frame(const RenderScene& scene, const OutputTarget& target);
    void shadow_pass(const RenderScene& scene);
    void velocity_pass(const RenderScene& scene, float aspect);
    void main_pass(const RenderScene& scene, float aspect);
    // The scene's drawable meshes, nearest first, so that hidden surfaces fail the early depth
    // test instead of being shaded.
    std::vector<const RenderMesh*> draw_order(const RenderScene& scene) const;
    void set_view_uniforms(GLuint program, const RenderCamera& camera, float aspect);
    void resolve_pass();
    // Builds the resolve program for the frame targets' sample count when it changes.
    void ensure_resolve_program();
    void final_pass(const RenderScene& scene, const OutputTarget& target);

    Program standard_;
    Program velocity_;
    Program shadow_depth_;
    Program resolve_;  // for resolve_samples_ samples
    int resolve_samples_ = 0;
    std::unique_ptr<PostChain> post_;
    FullscreenTriangle triangle_;
    int max_samples_ = 0;
    std::unordered_map<AssetId, GpuMesh> meshes_;
    std::unordered_map<AssetId, PreparedMaterial> materials_;
    FrameTargets targets_;
    ShadowMaps shadow_maps_;
    std::vector<ShadowCascade> cascades_;
};

}  // namespace engine::gl
