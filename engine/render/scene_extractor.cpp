/*
 * Copies one frame's camera, its first visible directional light, the ambient light and visible
 * meshes out of the world into a RenderScene. Between calls the extractor keeps the last
 * view-projection and each mesh entity's last model matrix, so each frame carries both current and
 * previous transforms. A frame without a camera erases that history. Helpers read components per
 * entity and skip entities hidden by Visibility or lacking a required component.
 */
#include "render/scene_extractor.h"

#include "render/material.h"
#include "render/mesh.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

namespace engine {

// ev100 0 gives 1 / 1.2, about 0.833; ev100 10 gives 1 / 1228.8, about 0.000814.
float exposure_from_ev100(float ev100) { return 1.0f / (1.2f * std::exp2(ev100)); }

glm::mat4 view_projection(const RenderCamera& camera, float aspect) {
    const glm::mat4 projection =
        glm::perspective(camera.projection.fov_y, aspect, camera.projection.near, camera.projection.far);
    // The view matrix is the inverse of the camera's world transform.
    return projection * glm::inverse(camera.transform.matrix());
}

namespace {

template <class C>
const C* find(World& world, Entity entity) {
    return world.get<C>(entity);
}

std::optional<RenderCamera> extract_camera(World& world) {
    Pool<Camera3d>* cameras = world.find_pool<Camera3d>();
    if (!cameras) return std::nullopt;
    std::optional<RenderCamera> chosen;
    // Read only once `chosen` is set.
    std::int32_t chosen_order = 0;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const Entity entity = cameras->entity_at(i);
        const Camera* camera = find<Camera>(world, entity);
        const Transform* transform = find<Transform>(world, entity);
        const PerspectiveProjection* projection = find<PerspectiveProjection>(world, entity);
        const Visibility* visibility = find<Visibility>(world, entity);
        // A camera needs Camera, Transform and PerspectiveProjection and must be active; an entity
        // without Visibility counts as shown.
        if (!camera || !transform || !projection || !camera->is_active) continue;
        if (visibility && *visibility == Visibility::Hidden) continue;
        // The lowest order wins and ties keep the earlier entity: orders 1, 0, 0 pick the second
        // camera.
        if (chosen && camera->order >= chosen_order) continue;

        RenderCamera out;
        out.transform = *transform;
        out.projection = *projection;
        const Exposure* exposure = find<Exposure>(world, entity);
        // Without an Exposure component the default ev100 applies.
        out.exposure = exposure_from_ev100(exposure ? exposure->ev100 : Exposure{}.ev100);
        switch (camera->clear_color.kind) {
            case ClearColorKind::Default: out.clear_color = LinearRgba::black(); break;
            case ClearColorKind::Custom: out.clear_color = camera->clear_color.color; break;
            case ClearColorKind::None: out.clear = false; break;
        }
        // Each optional component overrides the RenderCamera default only when present.
        if (const Msaa* msaa = find<Msaa>(world, entity)) out.msaa_samples = msaa->samples;
        if (const Tonemapping* t = find<Tonemapping>(world, entity)) out.tonemapping = *t;
        if (const DebandDither* d = find<DebandDither>(world, entity)) out.deband_dither = *d;
        if (const Bloom* b = find<Bloom>(world, entity)) out.bloom = *b;
        if (const MotionBlur* m = find<MotionBlur>(world, entity)) out.motion_blur = *m;
        if (const ChromaticAberration* c = find<ChromaticAberration>(world, entity)) out.chromatic_aberration = *c;
        chosen = out;
        chosen_order = camera->order;
    }
    return chosen;
}

std::optional<RenderDirectionalLight> extract_light(World& world) {
    Pool<DirectionalLight>* lights = world.find_pool<DirectionalLight>();
    if (!lights) return std::nullopt;
    for (std::size_t i = 0; i < lights->size(); ++i) {
        const Entity entity = lights->entity_at(i);
        const DirectionalLight& light = *lights->get(entity);
        const Transform* transform = find<Transform>(world, entity);
        const Visibility* visibility = find<Visibility>(world, entity);
        if (!transform || (visibility && *visibility == Visibility::Hidden)) continue;
        RenderDirectionalLight out;
        // Normalised so the direction stays unit length even under a scaled transform.
        out.direction = glm::normalize(transform->forward());
        out.color = light.color;
        out.illuminance = light.illuminance;
        out.shadows_enabled = light.shadows_enabled;
        out.shadow_depth_bias = light.shadow_depth_bias;
        out.shadow_normal_bias = light.shadow_normal_bias;
        if (const CascadeShadowConfig* config = find<CascadeShadowConfig>(world, entity)) out.cascades = *config;
        return out;  // the renderer has one directional light: the first one found
    }
    return std::nullopt;
}

}  // namespace

std::optional<RenderScene> SceneExtractor::extract(World& world, float aspect) {
    std::optional<RenderCamera> camera = extract_camera(world);
    if (!camera) {
        // After a frame without a camera, the next camera's first frame has no previous
        // view-projection and every mesh counts as new.
        previous_view_projection_.reset();
        previous_models_.clear();
        return std::nullopt;
    }
    RenderScene scene;
    scene.camera = *camera;
    // Hands out last frame's matrix before overwriting it with this frame's; swapping the two
    // lines would give zero camera motion.
    scene.camera.previous_view_projection = previous_view_projection_;
    // Computed with this frame's aspect, so a resize changes it too.
    previous_view_projection_ = view_projection(scene.camera, aspect);
    scene.light = extract_light(world);
    if (const AmbientLight* ambient = world.find_resource<AmbientLight>()) {
        scene.ambient = *ambient;
    } else {
        // Without an AmbientLight resource the scene gets no ambient light rather than the default
        // brightness.
        scene.ambient.brightness = 0.0f;
    }

    // Rebuilt each frame, so entities removed, hidden or missing a component drop out; one hidden
    // for a frame counts as new when shown again.
    std::map<Entity, glm::mat4> models;
    if (Pool<Mesh3d>* meshes = world.find_pool<Mesh3d>()) {
        for (std::size_t i = 0; i < meshes->size(); ++i) {
            const Entity entity = meshes->entity_at(i);
            const MeshMaterial3d* material = find<MeshMaterial3d>(world, entity);
            const Transform* transform = find<Transform>(world, entity);
            const Visibility* visibility = find<Visibility>(world, entity);
            if (!material || !transform || (visibility && *visibility == Visibility::Hidden)) continue;
            RenderMesh mesh;
            mesh.mesh = meshes->get(entity)->handle.id();
            mesh.material = material->handle.id();
            mesh.model = transform->matrix();
            const auto previous = previous_models_.find(entity);
            // A mesh new to the history gets its current matrix, meaning no motion this frame.
            mesh.previous_model = previous == previous_models_.end() ? mesh.model : previous->second;
            models.emplace(entity, mesh.model);
            scene.meshes.push_back(mesh);
        }
    }
    // Replacing the whole map keeps history only for meshes drawn this frame.
    previous_models_ = std::move(models);
    return scene;
}

}  // namespace engine
