/*
 * Draws one frame in five steps: a depth map per shadow cascade, a single-sample velocity and
 * depth pass, the multisampled lit main pass, a shader resolve into single-sample colour, and a
 * post chain that writes the output target. create builds every program up front, including a
 * resolve variant for each halved sample count from the driver maximum, and reports the first
 * failure in RendererBuild instead of stopping. GPU meshes and prepared materials live in maps
 * keyed by asset id; every pass skips a scene mesh whose mesh or material is absent. Uniforms go
 * through glProgramUniform at fixed locations, so setting them needs no bound program.
 */
#include "render/gl/renderer.h"

#include "core/fatal.h"
#include "render/gl/shader.h"
#include "render/scene_extractor.h"

#include <algorithm>
#include <stdexcept>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace engine::gl {

namespace {

// shadow_pass clamps a light's cascade count to this value.
constexpr int max_cascades = 4;  // as many as the shader has room for

// Uniform locations of standard.frag.glsl, mesh.vert.glsl and shadow_sampling.glsl.
namespace loc {
// These must agree with the locations the shaders declare; scale, offset, depth range and texel
// size each take max_cascades consecutive locations, e.g. cascade_scale spans 30 to 33.
constexpr GLint model = 0, previous_model = 1, normal_matrix = 2, view_projection = 3, previous_view_projection = 4;
constexpr GLint camera_position = 10, camera_forward = 11, light_direction = 12, light_radiance = 13,
                ambient_radiance = 14, diffuse_color = 15, alpha = 16, f0 = 17, emissive = 18;
constexpr GLint cascade_count = 21, cascade_used_mask = 22, shadow_depth_bias = 23, shadow_normal_bias = 24,
                shadow_light_direction = 25, light_from_world = 26, cascade_scale = 30, cascade_offset = 34,
                cascade_depth_range = 38, cascade_texel_size = 42;
}  // namespace loc

glm::vec3 rgb(LinearRgba c) { return {c.red, c.green, c.blue}; }

// glm stores matrices column-major as GL expects, so no transpose is requested.
void set(GLuint program, GLint location, const glm::mat4& m) {
    glProgramUniformMatrix4fv(program, location, 1, GL_FALSE, glm::value_ptr(m));
}
void set(GLuint program, GLint location, glm::vec3 v) { glProgramUniform3fv(program, location, 1, glm::value_ptr(v)); }

// Binds a texture with its own sampling parameters: a sampler object left on the unit by other
// code would override them (the shadow map's depth comparison among them).
void bind_texture(GLuint unit, GLuint texture) {
    glBindTextureUnit(unit, texture);
    // Unbinding any sampler object makes the texture's own parameters apply.
    glBindSampler(unit, 0);
}

// Binds `framebuffer` over `size` with its depth cleared, for front-facing opaque geometry.
void begin_opaque_pass(GLuint framebuffer, glm::uvec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    // Depth clears to the far value 1, so GL_LESS accepts the first surface drawn.
    const float far_depth = 1.0f;
    glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &far_depth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Counter-clockwise triangles are front faces and back faces are culled; the passes turn
    // culling and depth testing off again after their draws.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
}

// The sample count is baked in as a SAMPLES define, e.g. "#define SAMPLES 4", so each count needs
// its own program.
ProgramBuild resolve_program(int samples) {
    return build_program({{GL_VERTEX_SHADER, {"fullscreen_triangle.vert.glsl"}},
                          {GL_FRAGMENT_SHADER, {"msaa_resolve.frag.glsl"}, "#define SAMPLES " + std::to_string(samples) + "\n"}});
}

}  // namespace

RendererBuild Renderer::create() {
    RendererBuild build;
    std::unique_ptr<Renderer> renderer(new Renderer());
    // This maximum also caps every camera's requested sample count in begin_frame.
    glGetIntegerv(GL_MAX_SAMPLES, &renderer->max_samples_);
    // With fewer than 4 samples the build carries only an error message and no renderer.
    if (renderer->max_samples_ < 4) {
        build.error = "the OpenGL driver offers " + std::to_string(renderer->max_samples_) +
                      " samples per pixel; the renderer needs at least 4";
        return build;
    }
    ProgramBuild standard =
        build_program({{GL_VERTEX_SHADER, {"mesh.vert.glsl"}},
                       {GL_FRAGMENT_SHADER, {"standard_brdf.glsl", "shadow_sampling.glsl", "standard.frag.glsl"}}});
    ProgramBuild velocity =
        build_program({{GL_VERTEX_SHADER, {"mesh.vert.glsl"}}, {GL_FRAGMENT_SHADER, {"velocity.frag.glsl"}}});
    ProgramBuild shadow = build_program(
        {{GL_VERTEX_SHADER, {"shadow_depth.vert.glsl"}}, {GL_FRAGMENT_SHADER, {"shadow_depth.frag.glsl"}}});
    // The first failure, in the order standard, velocity, shadow, supplies the error; any later
    // failures are not reported.
    for (ProgramBuild* b : {&standard, &velocity, &shadow}) {
        if (!*b) {
            build.error = std::move(b->error);
            return build;
        }
    }
    renderer->standard_ = std::move(standard.program);
    renderer->velocity_ = std::move(velocity.program);
    renderer->shadow_depth_ = std::move(shadow.program);
    // A runtime_error thrown while building the post chain becomes the build error instead of
    // escaping create.
    try {
        renderer->post_ = std::make_unique<PostChain>();
    } catch (const std::runtime_error& error) {
        build.error = error.what();
        return build;
    }
    // A 1×1 single-cascade map exists from the start, so main_pass has a shadow texture to bind
    // even before any shadowed light appears.
    renderer->shadow_maps_.ensure(1, 1);
    // Every sample count a camera may ask for must build now, not in the middle of the show.
    for (int samples = renderer->max_samples_; samples >= 1; samples /= 2) {
        // With a maximum of 8 this checks 8, 4, 2 and 1; each program is discarded here and
        // rebuilt on demand by ensure_resolve_program.
        ProgramBuild resolve = resolve_program(samples);
        if (!resolve) {
            build.error = std::move(resolve.error);
            return build;
        }
    }
    build.renderer = std::move(renderer);
    return build;
}

// insert_or_assign replaces an earlier upload for the same id, and the old GpuMesh deletes its GL
// objects as it is destroyed.
void Renderer::prepare_mesh(AssetId id, const Mesh& mesh) { meshes_.insert_or_assign(id, GpuMesh(mesh)); }

void Renderer::prepare_material(AssetId id, const StandardMaterial& material) {
    // The engine:: qualification selects the free function rather than this member of the same
    // name.
    materials_.insert_or_assign(id, engine::prepare_material(material));
}

void Renderer::render(const RenderScene& scene, const OutputTarget& target) {
    // An empty target draws nothing, which also keeps the aspect division below from dividing by
    // zero.
    if (target.size.x == 0 || target.size.y == 0) return;
    // Must come first: it sizes the targets and selects the resolve program the later passes use.
    begin_frame(scene, target);
    const float aspect = static_cast<float>(target.size.x) / static_cast<float>(target.size.y);
    // The order is required: the main pass samples the shadow maps and cascades_ from this pass,
    // the resolve reads the main pass's colour, and the final pass reads the resolved colour with
    // velocity and depth.
    shadow_pass(scene);
    velocity_pass(scene, aspect);
    main_pass(scene, aspect);
    resolve_pass();
    final_pass(scene, target);
}

// Clears the whole output to opaque black; the scissor test is turned off because glClear would
// otherwise respect it.
void Renderer::clear(const OutputTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(target.size.x), static_cast<GLsizei>(target.size.y));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Runs a single pass after begin_frame; it reads whatever earlier passes left in the targets and
// in cascades_.
void Renderer::render_pass(RenderPass pass, const RenderScene& scene, const OutputTarget& target) {
    if (target.size.x == 0 || target.size.y == 0) return;
    begin_frame(scene, target);
    switch (pass) {
        case RenderPass::Shadows: shadow_pass(scene); break;
        case RenderPass::Velocity:
            velocity_pass(scene, static_cast<float>(target.size.x) / static_cast<float>(target.size.y));
            break;
        case RenderPass::Main: main_pass(scene, static_cast<float>(target.size.x) / static_cast<float>(target.size.y)); break;
        case RenderPass::Resolve: resolve_pass(); break;
        case RenderPass::Final: final_pass(scene, target); break;
    }
}

void Renderer::begin_frame(const RenderScene& scene, const OutputTarget& target) {
    // A camera asking for 16 samples on a driver with 8 gets 8; asking for 0 gets 1.
    const int samples = std::clamp(static_cast<int>(scene.camera.msaa_samples), 1, max_samples_);
    targets_.ensure(target.size, samples);
    ensure_resolve_program();
}

void Renderer::shadow_pass(const RenderScene& scene) {
    // Cleared first so a frame without shadows leaves main_pass with no cascades and a count of 0.
    cascades_.clear();
    if (!scene.light || !scene.light->shadows_enabled || scene.light->cascades.cascade_count == 0) return;
    // A copy, so clamping the count to max_cascades and the resolution to at least 1 leaves the
    // scene unchanged.
    RenderDirectionalLight light = *scene.light;
    light.cascades.cascade_count = std::min<std::uint32_t>(light.cascades.cascade_count, max_cascades);
    light.cascades.resolution = std::max<std::uint32_t>(light.cascades.resolution, 1);

    std::vector<BoundingSphere> casters;
    for (const RenderMesh& mesh : scene.meshes) {
        const auto gpu = meshes_.find(mesh.mesh);
        if (gpu == meshes_.end() || !materials_.contains(mesh.material)) continue;
        const BoundingSphere local = gpu->second.bounds();
        // The longest basis column serves as the scale, so a mesh scaled (1, 3, 1) gets three
        // times its local radius.
        const float scale = std::max({glm::length(glm::vec3(mesh.model[0])), glm::length(glm::vec3(mesh.model[1])),
                                      glm::length(glm::vec3(mesh.model[2]))});
        // The local centre is transformed as a point (w = 1), so the model's translation applies.
        casters.push_back({glm::vec3(mesh.model * glm::vec4(local.center, 1.0f)), local.radius * scale});
    }
    const glm::uvec2 size = targets_.size();
    // Cascades are fitted with the aspect of the frame targets, which begin_frame has just sized
    // to the output.
    cascades_ = fit_shadow_cascades(light, scene.camera, static_cast<float>(size.x) / static_cast<float>(size.y), casters);
    shadow_maps_.ensure(light.cascades.resolution, light.cascades.cascade_count);

    const auto resolution = static_cast<GLsizei>(light.cascades.resolution);
    // Each cascade map is square, resolution texels on a side.
    glViewport(0, 0, resolution, resolution);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Culling is off so either face of a caster writes depth.
    glDisable(GL_CULL_FACE);
    // Casters between the light and the cascade's box are flattened onto its near plane.
    glEnable(GL_DEPTH_CLAMP);
    glUseProgram(shadow_depth_.id());
    for (std::uint32_t i = 0; i < cascades_.size(); ++i) {
        // Unused cascades are neither cleared nor drawn; main_pass's used mask tells the shader to
        // skip them.
        if (!cascades_[i].used) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_maps_.framebuffer(i));
        const float one = 1.0f;
        glClearNamedFramebufferfv(shadow_maps_.framebuffer(i), GL_DEPTH, 0, &one);
        set(shadow_depth_.id(), 0, cascades_[i].world_to_clip);
        // Location 0 of the shadow-depth program takes the cascade's world-to-clip matrix and
        // location 1 the model matrix.
        for (const RenderMesh& mesh : scene.meshes) {
            const auto gpu = meshes_.find(mesh.mesh);
            if (gpu == meshes_.end() || !materials_.contains(mesh.material)) continue;
            set(shadow_depth_.id(), 1, mesh.model);
            gpu->second.draw();
        }
    }
    // Depth clamp goes back off so later passes clip at near and far as usual.
    glDisable(GL_DEPTH_CLAMP);
}

std::vector<const RenderMesh*> Renderer::draw_order(const RenderScene& scene) const {
    const glm::vec3 eye = scene.camera.transform.translation;
    std::vector<std::pair<float, const RenderMesh*>> order;
    order.reserve(scene.meshes.size());
    for (const RenderMesh& mesh : scene.meshes) {
        // Meshes without a GPU mesh or prepared material are left out here, which lets the passes
        // that use this list look them up with at().
        if (!meshes_.contains(mesh.mesh) || !materials_.contains(mesh.material)) continue;
        // Column 3 of the model matrix is the object's origin; squared distance orders the same as
        // distance without a square root.
        const glm::vec3 d = glm::vec3(mesh.model[3]) - eye;
        order.emplace_back(glm::dot(d, d), &mesh);
    }
    // Nearest first; stable_sort keeps scene order among meshes at equal distance.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const RenderMesh*> meshes;
    meshes.reserve(order.size());
    for (const auto& entry : order) meshes.push_back(entry.second);
    return meshes;
}

void Renderer::set_view_uniforms(GLuint program, const RenderCamera& camera, float aspect) {
    // When the camera has no previous view-projection the current one stands in, so only model
    // motion produces velocity.
    const glm::mat4 vp = view_projection(camera, aspect);
    set(program, loc::view_projection, vp);
    set(program, loc::previous_view_projection, camera.previous_view_projection.value_or(vp));
}

void Renderer::velocity_pass(const RenderScene& scene, float aspect) {
    const GLuint program = velocity_.id();
    const GLuint framebuffer = targets_.velocity_framebuffer();
    const glm::uvec2 size = targets_.size();
    const float no_motion[] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Cleared to zero so pixels that no mesh covers read as motionless.
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, no_motion);
    begin_opaque_pass(framebuffer, size);
    set_view_uniforms(program, scene.camera, aspect);
    glUseProgram(program);
    for (const RenderMesh* mesh : draw_order(scene)) {
        set(program, loc::model, mesh->model);
        set(program, loc::previous_model, mesh->previous_model);
        // at() cannot miss here, since draw_order only returns meshes present in both maps.
        meshes_.at(mesh->mesh).draw();
    }
    // Leaves culling and depth testing off for the fullscreen passes that follow.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::main_pass(const RenderScene& scene, float aspect) {
    const GLuint program = standard_.id();
    const GLuint framebuffer = targets_.multisampled_framebuffer();
    const RenderCamera& camera = scene.camera;
    const glm::uvec2 size = targets_.size();
    // Alpha is forced to 1; when camera.clear is false the previous colour contents stay.
    const float clear[] = {camera.clear_color.red, camera.clear_color.green, camera.clear_color.blue, 1.0f};
    if (camera.clear) glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, clear);
    begin_opaque_pass(framebuffer, size);

    set_view_uniforms(program, camera, aspect);
    set(program, loc::camera_position, camera.transform.translation);
    set(program, loc::camera_forward, glm::normalize(camera.transform.forward()));
    // Light and ambient radiance are multiplied by exposure here, so the main pass writes
    // pre-exposed values.
    const float exposure = camera.exposure;
    if (scene.light) {
        const RenderDirectionalLight& light = *scene.light;
        set(program, loc::light_direction, light.direction);
        set(program, loc::shadow_light_direction, light.direction);
        set(program, loc::light_radiance, rgb(light.color) * light.illuminance * exposure);
        glProgramUniform1f(program, loc::shadow_depth_bias, light.shadow_depth_bias);
        glProgramUniform1f(program, loc::shadow_normal_bias, light.shadow_normal_bias);
    } else {
        set(program, loc::light_direction, glm::vec3(0.0f, 0.0f, -1.0f));
        set(program, loc::light_radiance, glm::vec3(0.0f));
    }
    set(program, loc::ambient_radiance, rgb(scene.ambient.color) * scene.ambient.brightness * exposure);

    // Bit i is set when cascade i has a rendered map; cascades 0 and 2 in use give mask 5.
    int used_mask = 0;
    for (std::size_t i = 0; i < cascades_.size(); ++i) {
        const ShadowCascade& c = cascades_[i];
        if (c.used) used_mask |= 1 << i;
        // Clip space to map coordinates: x * 0.5 + 0.5 on every axis.
        const glm::vec3 scale = glm::vec3(c.projection[0][0], c.projection[1][1], c.projection[2][2]) * 0.5f;
        const glm::vec3 offset = glm::vec3(c.projection[3]) * 0.5f + 0.5f;
        set(program, loc::cascade_scale + static_cast<GLint>(i), scale);
        set(program, loc::cascade_offset + static_cast<GLint>(i), offset);
        set(program, loc::light_from_world, c.light_view);
        glProgramUniform2f(program, loc::cascade_depth_range + static_cast<GLint>(i), c.near_depth, c.far_depth);
        glProgramUniform1f(program, loc::cascade_texel_size + static_cast<GLint>(i), c.texel_world_size);
    }
    // The count includes unused cascades; the mask tells them apart.
    glProgramUniform1i(program, loc::cascade_count, static_cast<GLint>(cascades_.size()));
    glProgramUniform1i(program, loc::cascade_used_mask, used_mask);
    // Unit 0 always gets the shadow map texture, even in frames without shadows.
    bind_texture(0, shadow_maps_.texture());
    glUseProgram(program);

    for (const RenderMesh* mesh : draw_order(scene)) {
        set(program, loc::model, mesh->model);
        set(program, loc::previous_model, mesh->previous_model);
        set(program, loc::normal_matrix, glm::transpose(glm::inverse(mesh->model)));
        const PreparedMaterial& m = materials_.at(mesh->material);
        set(program, loc::diffuse_color, m.diffuse_color);
        glProgramUniform1f(program, loc::alpha, m.alpha);
        set(program, loc::f0, m.f0);
        set(program, loc::emissive, m.emissive);
        meshes_.at(mesh->mesh).draw();
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void Renderer::ensure_resolve_program() {
    // Rebuilds only when the granted sample count changes; resolve_samples_ remembers the count
    // the current program was built for.
    if (resolve_samples_ == targets_.samples()) return;
    ProgramBuild build = resolve_program(targets_.samples());
    if (!build) fatal_error(build.error);  // it built in create()
    resolve_ = std::move(build.program);
    resolve_samples_ = targets_.samples();
}

// Writes every pixel of the single-sample colour from the multisampled colour with the fullscreen
// triangle, depth testing off.
void Renderer::resolve_pass() {
    const glm::uvec2 size = targets_.size();
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.resolved_framebuffer());
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDisable(GL_DEPTH_TEST);
    glUseProgram(resolve_.id());
    bind_texture(0, targets_.msaa_color());
    triangle_.draw();
}

// The one place where the frame leaves HDR.
void Renderer::final_pass(const RenderScene& scene, const OutputTarget& target) {
    const RenderCamera& camera = scene.camera;
    PostInputs inputs;
    // Reads the resolved colour, so resolve_pass must have run earlier in the frame.
    inputs.hdr_color = targets_.color();
    inputs.velocity = targets_.velocity();
    inputs.depth = targets_.depth();
    inputs.projection = camera.projection;
    inputs.size = targets_.size();
    inputs.settings = {camera.bloom, camera.motion_blur, camera.chromatic_aberration, camera.deband_dither,
                       camera.tonemapping};
    inputs.output_framebuffer = target.framebuffer;
    inputs.output_size = target.size;
    // The post chain writes into the output framebuffer at the output size.
    post_->run(inputs);
}

}  // namespace engine::gl
