// The title logo's own camera: switches itself off once the logo has switched itself off, so the
// rest of the run draws no empty view.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

class LogoCamera : public engine::Behaviour<LogoCamera> {
public:
    engine::Ref<engine::SceneNode> m_logo; ///< the logo's root
    engine::Ref<engine::Camera> m_camera;  ///< the camera on this node

    void awake() override;
    void lateUpdate() override;
};
