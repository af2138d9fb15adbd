// Keeps a page's element clear of the banner strip at the bottom of the screen, on any screen shape.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

/// On an element whose parent fills the screen (a page's or the HUD's root canvas) or its safe area
/// (a SafeAreaFitter's element). Its authored
/// box (m_vBoxMin..m_vBoxMax: what it draws, in its own units around its pivot) must stay between
/// the strip the screen's banner (MobileAdSizing::fittingSize) takes at the bottom (whether or not a banner
/// is up, so nothing moves when one comes), m_fMargin above it, and the top of the screen, m_fTopMargin below
/// it (room for what is drawn over the page there, such as the HUD's coin counter). When it does not, the
/// element is lifted (or lowered) by its anchored position and, with m_bMayShrink, scaled down
/// about its pivot until it fits; it never grows. Where it fits as authored it stays as authored.
class UIKeepAboveBanner : public engine::Behaviour<UIKeepAboveBanner> {
public:
    engine::Vec2 m_vBoxMin{0};
    engine::Vec2 m_vBoxMax{0};
    float m_fMargin = 12;
    float m_fTopMargin = 12;
    bool m_bMayShrink = false;

    void awake() override;
    void lateUpdate() override;
    /// Places the element for the current screen (lateUpdate does it each frame).
    void Fit();

private:
    engine::Vec2 m_vAuthored{0};
    bool m_bCaptured = false;
};
