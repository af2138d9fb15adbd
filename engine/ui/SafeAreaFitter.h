// Keeps a UI element on the screen's safe area: away from a phone's notch and rounded corners.
#pragma once

#include "engine/math/Types.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Component.h"

namespace engine {

/// Put it on a child of a screen-space root canvas (which covers the screen): the element's
/// anchors follow the safe area (Screen::safeArea) as fractions of the screen, with no size delta,
/// so whatever is anchored inside it keeps clear of the insets. It applies when enabled and again
/// whenever the screen or its insets change, before the UI lays out that frame.
class SafeAreaFitter : public Behaviour<SafeAreaFitter> {
public:
    void onEnable() override;
    void lateUpdate() override;

    /// The anchors for the current screen: (min, max) as fractions of the screen.
    static void safeAnchors(Vec2& min, Vec2& max);

private:
    void apply();

    int m_width = -1;
    int m_height = -1;
    ScreenInsets m_insets;
};

} // namespace engine
