// The brand mark on the logo scene: the home logo's letters, held still, pulsing as they do at home.
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class MeshFilter;
} // namespace engine

/// On the mark's root, in front of m_camera (orthographic), which aims at m_vCentre. Every frame the
/// letters take the home logo's pulse colour (StackLogo::PulseColor), and the mark (m_vSize at scale
/// 1) is placed where the logo scene's page puts its title: m_fPageWidth page units wide (at most
/// m_fWidthShare of the screen), centred m_fPageY page units above the middle, page units following
/// the pages' scaler (the m_vReference area fits the screen).
class LogoMark : public engine::Behaviour<LogoMark> {
public:
    engine::Ref<engine::Camera> m_camera;
    engine::Vec3 m_vCentre{0};
    engine::Vec2 m_vSize{1};
    engine::Vec2 m_vReference{720, 1280};
    float m_fPageWidth = 620;
    float m_fPageY = 350;
    float m_fWidthShare = 0.86f;

    void awake() override;
    void update() override;

    /// Places and sizes the mark for the current screen.
    void Place();

private:
    std::vector<engine::Ref<engine::MeshFilter>> m_meshes;
    float m_stateTime = 0;
};
