// Base of every menu page: hidden, enabled or fading out; fades, slides, comes to the front, routes clicks.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/PreSet.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class UiImage;
} // namespace engine
class RadiusRaycaster;
class UIMovHelper;

/// The page's state lives in its node's own active flag and its canvas group's blocks-raycasts
/// flag: hidden (inactive), enabled (active, blocking, fading in) or fading out (active, not
/// blocking; hidden once the fade factor drops below 0.01). Each menu's per-frame hook calls
/// UIPage::update first. The optional arrays distinguish "never gathered" from "gathered, empty".
class UIPage : public engine::Behaviour<UIPage, PreSet> {
public:
    // Out of line: every page class's file would compile them again.
    UIPage();
    UIPage(const UIPage&);
    ~UIPage() override;

    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::UiImage> m_darkBG;
    std::optional<std::vector<engine::Ref<UIMovHelper>>> m_moveUIs;
    std::optional<std::vector<engine::Ref<engine::Button>>> m_buttons;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<RadiusRaycaster> m_raycaster;
    bool m_dontUseRaycaster = false;
    /// The page stands for the whole screen (the shop, the leaderboard, a full-screen advert): once
    /// faded in nothing beneath it shows, its backdrop being opaque, neither other pages nor the
    /// 3D title logo.
    bool m_bCoversScreen = false;
    float m_fTransitionFactor = 0;
    float m_fVelocity = 0;
    float m_fSmoothDampTime = 0.15f;
    int m_index = -1;

    void awake() override;
    void SetUp(bool editor) override;
    void update() override;
    virtual void Enable(bool bEnable);
    virtual bool IsModalUI() const;
    /// Base: writes the button's scene-object name to the log.
    virtual void OnButtonClicked(engine::Button* button);

    void Show(bool bShow);
    bool IsEnabled() const;
    void SetSortingOrder(int order);
    int GetSortingOrder() const;
    /// Brings the page to the front through the UI root's counter.
    void UpdateSortingOrder();
    void EnableRaycaster();
    void DisableRaycaster();
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    float TransitionFactor() const { return m_fTransitionFactor; }
    void TransitionFactor(float f) { m_fTransitionFactor = f; }
    /// Replaces every button's click listeners with one that calls OnButtonClicked.
    void UpdateButtonOnClickedListenter(bool reset);

    /// Front-most first: -1 when m1's canvas has the greater sorting order, 1 when the orders
    /// differ otherwise, 0 for the same page or equal orders.
    static int SortingOrderSort(const UIPage* m1, const UIPage* m2);
};
