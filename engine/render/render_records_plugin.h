#pragma once

#include "app/app.h"
#include "asset/assets.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"

namespace engine {

// The stores and defaults that describe a scene to the renderer, without the renderer itself.
struct RenderRecordsPlugin {
    void build(App& app) {
        app.insert_resource(Assets<Mesh>{}).insert_resource(Assets<StandardMaterial>{}).insert_resource(AmbientLight{});
    }
};

}  // namespace engine
