// The home page's sliding settings bar; its arrow turns towards where the bar will go.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneNode;
}
class UIMovHelper;

/// A plain component, not a page: its slide helper's hidden flag is the bar's state. It starts
/// closed; only Toggle opens it.
class UISettingsBar : public engine::Behaviour<UISettingsBar> {
public:
    static constexpr float ARROW_CLOSED = 270.0f; ///< degrees about the screen axis
    static constexpr float ARROW_OPEN = 90.0f;

    engine::Ref<engine::SceneNode> m_arrow; ///< turns with the bar
    engine::Ref<UIMovHelper> m_settingsBar; ///< slides the bar in and out

    void start() override;
    void update() override;

    /// Open <-> closed.
    void Toggle();
    void Hide();
    bool IsHidden() const;
};
