// A directional light on a node: it shines along the node's forward axis.
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Behaviour<Light> {
public:
    Rgba color{1, 1, 1, 1};
    float intensity = 1.0f;

    static const std::vector<Light*>& enabledLights() { return registry(); }
    void onEnable() override { registry().push_back(this); }
    void onDisable() override { std::erase(registry(), this); }

private:
    static std::vector<Light*>& registry() {
        static std::vector<Light*> lights;
        return lights;
    }
};

/// Scene-wide light settings.
struct RenderSettings {
    static inline Rgba ambientLight{0.45f, 0.45f, 0.5f, 1};
    static inline float hemisphere = 0.15f;
    static inline float rim = 0.12f;
};

} // namespace engine
