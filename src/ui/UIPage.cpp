// UIPage: reference gathering, the fade state machine and click routing.
#include "ui/UIPage.h"

#include <limits>

#include "engine/math/CriticalDamp.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "input/RadiusRaycaster.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"

namespace {

template <class T> std::vector<engine::Ref<T>> refsOf(const std::vector<T*>& found) {
    // An empty search gives an empty vector, so the optional it is assigned to still counts as
    // gathered.
    return std::vector<engine::Ref<T>>(found.begin(), found.end());
}

} // namespace

// Without the editor flag only missing references are looked up, so ones already set are kept;
// with it they are searched for again.
void UIPage::SetUp(bool editor) {
    PreSet::SetUp(editor);
    if (!m_canvasGroup || editor) m_canvasGroup = getComponent<engine::CanvasGroup>();
    if (!m_canvas || editor) m_canvas = getComponent<engine::Canvas>();
    if (!m_darkBG || editor)
        if (engine::SceneNode* dark = node()->findChild("DarkPanel"))
            m_darkBG = dark->getComponent<engine::UiImage>();
    if (!m_moveUIs || editor) m_moveUIs = refsOf(getComponentsInChildren<UIMovHelper>(false));
    // Unlike the slide helpers, a button list that was gathered but came out empty is searched for
    // again.
    if (!m_buttons || m_buttons->empty() || editor)
        m_buttons = refsOf(getComponentsInChildren<engine::Button>(true));
    if (!m_raycaster || editor) m_raycaster = getComponent<RadiusRaycaster>();
}

UIPage::UIPage() = default;
UIPage::UIPage(const UIPage&) = default;
UIPage::~UIPage() = default;

void UIPage::awake() {
    PreSet::awake();
    m_fTransitionFactor = 0;
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->alpha = 0;
    // Enable(false) leaves the node active so that a page can fade out; at start-up there is
    // nothing to fade, so Show(false) hides it at once.
    Enable(false);
    Show(false);
    UpdateButtonOnClickedListenter(false);
    if (m_dontUseRaycaster) DisableRaycaster();
}

void UIPage::update() {
    engine::CanvasGroup* group = m_canvasGroup.get();
    if (!group) return; // a template fault: a page needs its canvas group
    // Enable only flips this flag and the fade follows it here. Factor and velocity carry over
    // between frames, so a change of direction mid-fade continues without a jump.
    const float target = group->blocksRaycasts ? 1.0f : 0.0f;
    m_fTransitionFactor =
        engine::criticalDamp(m_fTransitionFactor, target, m_fVelocity, m_fSmoothDampTime,
                             std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    // Damping only creeps towards zero, so a threshold ends the fade. The target test keeps a page
    // that has just begun fading in, also near zero, from being hidden.
    if (target == 0.0f && m_fTransitionFactor < 0.01f) Show(false);
    group->alpha = m_fTransitionFactor;
}

void UIPage::Show(bool bShow) {
    node()->setActive(bShow);
}

void UIPage::Enable(bool bEnable) {
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->blocksRaycasts = bEnable;
    if (bEnable) node()->setActive(true);
    if (!m_moveUIs) return;
    for (const auto& helper : *m_moveUIs) {
        if (!helper) continue;
        helper->m_bHide = !bEnable;
        // Each opening starts the slide from the hidden position; on closing, the helpers slide
        // out from wherever they are.
        if (bEnable) helper->Reset();
    }
}

bool UIPage::IsEnabled() const {
    const engine::CanvasGroup* group = m_canvasGroup.get();
    return group && group->blocksRaycasts;
}

bool UIPage::IsModalUI() const {
    if (m_dontUseRaycaster) return false;
    // A page is modal when its dark panel's image catches touches; one without that image is not.
    if (const engine::UiImage* dark = m_darkBG.get()) return dark->raycastTarget;
    return false;
}

void UIPage::OnButtonClicked(engine::Button* button) {
    if (button && button->node()) engine::Log::info(button->node()->name());
}

void UIPage::SetSortingOrder(int order) {
    if (engine::Canvas* c = m_canvas.get()) c->sortingOrder = order;
}

int UIPage::GetSortingOrder() const {
    const engine::Canvas* c = m_canvas.get();
    return c ? c->sortingOrder : 0;
}

void UIPage::UpdateSortingOrder() {
    UIHandler::SortingOrder(UIHandler::SortingOrder() + 1);
    SetSortingOrder(UIHandler::SortingOrder());
}

void UIPage::EnableRaycaster() {
    // ArbitrateTouches calls this for every page in front, so the check keeps a page that opted
    // out in awake from being switched back on.
    if (m_dontUseRaycaster) return;
    if (RadiusRaycaster* r = m_raycaster.get()) r->setEnabled(true);
}

void UIPage::DisableRaycaster() {
    if (RadiusRaycaster* r = m_raycaster.get()) r->setEnabled(false);
}

void UIPage::UpdateButtonOnClickedListenter(bool reset) {
    if (reset || !m_buttons) m_buttons = refsOf(getComponentsInChildren<engine::Button>(true));
    for (const auto& b : *m_buttons) {
        engine::Button* button = b.get();
        if (!button) continue;
        // Clearing first keeps repeated calls from stacking listeners, which would report one
        // click several times.
        button->onClick.removeAllListeners();
        // Refs, not pointers: a clone of this page gets listeners that call the clone.
        button->onClick.addListener(
            [page = engine::Ref<UIPage>(this), target = engine::Ref<engine::Button>(button)] {
                // Either object may be gone by the time of the click, so both are tested.
                if (page && target) page->OnButtonClicked(target.get());
            });
    }
}

int UIPage::SortingOrderSort(const UIPage* m1, const UIPage* m2) {
    if (m1 == m2) return 0;
    const int o1 = m1 ? m1->GetSortingOrder() : 0;
    const int o2 = m2 ? m2->GetSortingOrder() : 0;
    // Orders 9 and 4 give -1, putting the 9 first; a null page counts as order 0. Callers sort on
    // a result below zero, so ties count as equivalent.
    if (o1 > o2) return -1;
    return o1 != o2 ? 1 : 0;
}
