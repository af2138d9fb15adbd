// The UI root: owns the pages, navigates between them by page kind and arbitrates touches.
#pragma once

#include <cstddef>
#include <functional>
#include <typeinfo>
#include <vector>

#include "core/WorldStatic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneNode;
}
class UIPage;

/// One per process: the first one made survives scene loads, later ones destroy themselves.
/// Page kinds are classes, matched exactly (typeid): a page of a derived class is not found by
/// asking for its base. With two pages of one kind, the first registered wins.
class UIHandler : public engine::Behaviour<UIHandler> {
public:
    static constexpr const char* kPagesFolder = "UIPages";
    /// Room beyond the registered pages in the history and the enabled list (pages added later).
    static constexpr std::size_t kHistoryRoom = 16;

    std::vector<engine::Ref<UIPage>> m_menus;
    std::vector<engine::Ref<UIPage>> m_prefabMenus;
    std::vector<engine::Ref<UIPage>> m_menuStack;
    std::vector<engine::Ref<UIPage>> m_activedMenus;
    /// Told the page kind of every navigation by kind, whether or not such a page is registered
    /// (tools and tests follow the game's navigation through it).
    std::function<void(const std::type_info&)> m_onGotoMenu;

    static UIHandler* InstanceT();
    static int SortingOrder();
    static void SortingOrder(int order);
    const std::vector<engine::Ref<UIPage>>& ActivedMenus() const { return m_activedMenus; }

    void awake() override;
    void start() override;

    void GotoMenu(const std::type_info& menuType, bool bReplaceStack, bool bReplaceLast);
    template <class T> void GotoMenu(bool bReplaceStack = false, bool bReplaceLast = false) {
        GotoMenu(typeid(T), bReplaceStack, bReplaceLast);
    }
    /// Shows the page at nIndex (modulo the page count) outside the stack; no pages or a negative
    /// index: nothing happens.
    void GotoMenu(int nIndex);
    void PopMenu();
    UIPage* GetCurrMenu() const;
    bool IsCurrMenu(const std::type_info& menuType) const;
    UIPage* GetMenu(const std::type_info& menuType) const;
    template <class T> T* GetMenu() const;
    engine::SceneNode* GetMenuObj(const std::type_info& menuType) const;
    void Show(const std::type_info& menuType, bool bShow);
    void Enable(const std::type_info& menuType, bool bEnable);
    bool IsMenuShowing(const std::type_info& menuType) const;
    bool IsMenuNotShowing(const std::type_info& menuType) const { return !IsMenuShowing(menuType); }
    bool IsMenuEnabled(const std::type_info& menuType) const;
    void HideAllMenus();
    void UpdateSortingOrder(const std::type_info& menuType);
    void OnMenuEnable(UIPage* menu);
    void OnMenuDisable(UIPage* menu);
    /// Clones the page templates of "UIPages" as children when no page is registered yet.
    void LoadAllMenus();
    /// Authoring-time rebuild: replaces every child with fresh clones of the page templates.
    void GetResources();

private:
    void ArbitrateTouches();
    static inline WorldStatic<engine::Ref<UIHandler>> _instanceT;
    static inline WorldStatic<int> m_nSortingOrder;
};

#include "engine/scene/SceneNode.h"

template <class T> T* UIHandler::GetMenu() const {
    engine::SceneNode* obj = GetMenuObj(typeid(T));
    return obj ? obj->getComponent<T>() : nullptr;
}
