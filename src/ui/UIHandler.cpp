// UIHandler: registry, navigation stack, sorting-order counter and modal touch arbitration.
#include "ui/UIHandler.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "ui/UIPage.h"

// Keeps the registry of pages, the history of visited ones and the list of enabled ones, and
// decides which of them take touches. Lookups go through m_menus by exact class, while the back of
// m_menuStack is the current page that GotoMenu and PopMenu switch. OnMenuEnable and OnMenuDisable
// maintain m_activedMenus front to back, and both end by recomputing touches for the whole list.
// The registry is filled by start from the child nodes, or by LoadAllMenus or GetResources from
// the page templates.
UIHandler* UIHandler::InstanceT() {
    return _instanceT.get().get();
}
int UIHandler::SortingOrder() {
    return m_nSortingOrder.get();
}
void UIHandler::SortingOrder(int order) {
    m_nSortingOrder = order;
}

void UIHandler::awake() {
    if (!InstanceT()) {
        _instanceT = engine::Ref<UIHandler>(this);
        world()->dontDestroyOnLoad(node());
    } else {
        // The whole node goes, not just this component, and the registered instance stays
        // untouched.
        world()->destroy(node());
    }
}

void UIHandler::start() {
    _instanceT = engine::Ref<UIHandler>(this);
    // A registry that is already filled is kept. Otherwise a child without a UIPage still takes an
    // empty slot, so a page's index equals its child position.
    if (m_menus.empty())
        for (std::size_t i = 0; i < node()->childCount(); ++i)
            m_menus.emplace_back(node()->child(i)->getComponent<UIPage>());
    for (std::size_t i = 0; i < m_menus.size(); ++i)
        if (UIPage* page = m_menus[i].get()) page->SetIndex(static_cast<int>(i));
    // The history and the enabled list hold pages: room for all of them (and a page opened more
    // than once on the history), so navigating never allocates.
    m_menuStack.reserve(2 * m_menus.size() + kHistoryRoom);
    // With 10 pages this makes room for 36 history entries and 26 enabled pages.
    m_activedMenus.reserve(m_menus.size() + kHistoryRoom);
}

UIPage* UIHandler::GetMenu(const std::type_info& menuType) const {
    for (const auto& m : m_menus)
        if (UIPage* page = m.get(); page && typeid(*page) == menuType) return page;
    return nullptr;
}

engine::SceneNode* UIHandler::GetMenuObj(const std::type_info& menuType) const {
    UIPage* page = GetMenu(menuType);
    return page ? page->node() : nullptr;
}

UIPage* UIHandler::GetCurrMenu() const {
    return m_menuStack.empty() ? nullptr : m_menuStack.back().get();
}

bool UIHandler::IsCurrMenu(const std::type_info& menuType) const {
    const UIPage* current = GetCurrMenu();
    return current && typeid(*current) == menuType;
}

void UIHandler::GotoMenu(const std::type_info& menuType, bool bReplaceStack, bool bReplaceLast) {
    if (m_onGotoMenu) m_onGotoMenu(menuType);
    UIPage* target = GetMenu(menuType);
    if (!target) return;
    // Read before the history changes: once the stack is cleared or the entry erased, the page to
    // disable could no longer be found.
    UIPage* current = GetCurrMenu();
    // From a history of A, B, going to C gives A, B, C by default, A, C with bReplaceLast and just
    // C with bReplaceStack, which wins if both are set.
    if (bReplaceStack) {
        m_menuStack.clear();
    } else if (current && bReplaceLast) {
        const auto it = std::find_if(m_menuStack.begin(), m_menuStack.end(),
                                     [current](const engine::Ref<UIPage>& p) { return p.get() == current; });
        if (it != m_menuStack.end()) m_menuStack.erase(it);
    }
    if (current) current->Enable(false);
    // Must precede Enable: OnMenuEnable places a page by how it compares at that moment, and a
    // later change of order does not re-sort the list by itself.
    target->UpdateSortingOrder();
    // Off and on again: the page's when-enabled hooks run on every navigation.
    target->Show(false);
    target->Enable(true);
    target->Show(true);
    m_menuStack.emplace_back(target);
}

void UIHandler::GotoMenu(int nIndex) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With 5 pages,
    // index 7 shows page 2.
    if (m_menus.empty() || nIndex < 0) return;
    HideAllMenus();
    if (UIPage* page = m_menus[static_cast<std::size_t>(nIndex) % m_menus.size()].get()) {
        page->Show(true);
        page->Enable(true);
    }
}

void UIHandler::PopMenu() {
    UIPage* current = GetCurrMenu();
    if (!current) return;
    current->Enable(false);
    // Popping the last entry leaves the history empty and no page is enabled in its place.
    m_menuStack.pop_back();
    if (UIPage* next = GetCurrMenu()) next->Enable(true);
}

void UIHandler::Show(const std::type_info& menuType, bool bShow) {
    if (UIPage* page = GetMenu(menuType)) page->Show(bShow);
}

void UIHandler::Enable(const std::type_info& menuType, bool bEnable) {
    if (UIPage* page = GetMenu(menuType)) page->Enable(bEnable);
}

bool UIHandler::IsMenuShowing(const std::type_info& menuType) const {
    const engine::SceneNode* obj = GetMenuObj(menuType);
    return obj && obj->activeSelf();
}

bool UIHandler::IsMenuEnabled(const std::type_info& menuType) const {
    // Searches the enabled list, not the registry, so an unregistered page passed to OnMenuEnable
    // counts too.
    for (const auto& m : m_activedMenus)
        if (const UIPage* page = m.get(); page && typeid(*page) == menuType) return true;
    return false;
}

void UIHandler::HideAllMenus() {
    for (const auto& m : m_menus)
        if (UIPage* page = m.get()) page->Show(false);
}

void UIHandler::UpdateSortingOrder(const std::type_info& menuType) {
    if (UIPage* page = GetMenu(menuType)) page->UpdateSortingOrder();
}

void UIHandler::OnMenuEnable(UIPage* menu) {
    if (!menu) return;
    const bool listed = std::any_of(m_activedMenus.begin(), m_activedMenus.end(),
                                    [menu](const engine::Ref<UIPage>& p) { return p.get() == menu; });
    // A repeated call adds no second entry but still re-sorts and arbitrates, so it also picks up
    // a changed order.
    if (!listed) m_activedMenus.emplace_back(menu);
    // A stable insertion sort: the few enabled pages are nearly in order, and std::stable_sort
    // would allocate its buffer on every page switch.
    for (std::size_t i = 1; i < m_activedMenus.size(); ++i)
        for (std::size_t j = i;
             j > 0 && UIPage::SortingOrderSort(m_activedMenus[j].get(), m_activedMenus[j - 1].get()) < 0; --j)
            std::swap(m_activedMenus[j], m_activedMenus[j - 1]);
    ArbitrateTouches();
}

void UIHandler::OnMenuDisable(UIPage* menu) {
    if (!menu) return;
    // The page leaves the list before arbitration, so closing a modal page gives touches back to
    // those behind it, up to the next modal one.
    std::erase_if(m_activedMenus, [menu](const engine::Ref<UIPage>& p) { return p.get() == menu; });
    ArbitrateTouches();
}

void UIHandler::ArbitrateTouches() {
    // Front to back: pages up to and including the first modal one take touches, the rest not.
    bool modalSeen = false;
    // For a plain page in front of a modal one in front of a third, the first two take touches and
    // the third does not.
    for (const auto& m : m_activedMenus) {
        UIPage* page = m.get();
        if (!page) continue;
        if (modalSeen) {
            page->DisableRaycaster();
            continue;
        }
        page->EnableRaycaster();
        modalSeen = page->IsModalUI();
    }
}

void UIHandler::LoadAllMenus() {
    if (!m_menus.empty()) return;
    engine::World* w = world();
    if (!w) return;
    m_prefabMenus.clear();
    for (engine::SceneNode* tpl : w->loadAll(kPagesFolder))
        m_prefabMenus.emplace_back(tpl->getComponent<UIPage>());
    // Sized up front so that slot i belongs to template i; a template without a UIPage leaves its
    // slot empty.
    m_menus.assign(m_prefabMenus.size(), engine::Ref<UIPage>());
    for (std::size_t i = 0; i < m_prefabMenus.size(); ++i) {
        UIPage* prefab = m_prefabMenus[i].get();
        if (!prefab) continue;
        engine::SceneNode* clone = w->instantiate(*prefab->node(), node());
        UIPage* page = clone->getComponent<UIPage>();
        m_menus[i] = page;
        if (page) page->SetIndex(static_cast<int>(i));
    }
}

void UIHandler::GetResources() {
    engine::World* w = world();
    if (!w) return;
    // Needs the immediate destroy: the loop ends only because childCount drops with each pass.
    while (node()->childCount() > 0)
        w->destroyImmediate(node()->child(0));
    m_menus.clear();
    m_prefabMenus.clear();
    for (engine::SceneNode* tpl : w->loadAll(kPagesFolder))
        m_prefabMenus.emplace_back(tpl->getComponent<UIPage>());
    for (std::size_t i = 0; i < m_prefabMenus.size(); ++i) {
        UIPage* prefab = m_prefabMenus[i].get();
        if (!prefab) continue;
        engine::SceneNode* clone = w->instantiate(*prefab->node(), node());
        UIPage* page = clone->getComponent<UIPage>();
        m_menus.emplace_back(page);
        if (!page) continue;
        page->SetUp(true);
        page->SetIndex(static_cast<int>(i));
    }
    PreSet::SetUpS(node());
}
