// UIMainButton: the page in front, its main button, a tap at the button's centre.
#include "ui/UIMainButton.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TypeName.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

const char* UIMainButton::ButtonFor(std::string_view pageClass) {
    for (const Entry& entry : MAIN_BUTTONS)
        if (pageClass == entry.page) return entry.button;
    return nullptr;
}

engine::SceneNode* UIMainButton::FindButton(const engine::SceneNode& node, std::string_view name) {
    for (const auto& child : node.children()) {
        if (!child->activeSelf()) continue;
        if (child->name() == name && child->getComponent<engine::Button>()) return child.get();
        if (engine::SceneNode* found = FindButton(*child, name)) return found;
    }
    return nullptr;
}

bool UIMainButton::Press() {
    const UIHandler* ui = UIHandler::InstanceT();
    if (!ui) return false;
    // The enabled pages, front-most first (the advert draws over the stack, a prompt over its page).
    std::vector<const UIPage*> open;
    for (const auto& ref : ui->m_menus)
        if (const UIPage* page = ref.get(); page && page->IsEnabled()) open.push_back(page);
    std::stable_sort(open.begin(), open.end(),
                     [](const UIPage* a, const UIPage* b) { return UIPage::SortingOrderSort(a, b) < 0; });
    for (const UIPage* page : open) {
        if (const char* name = ButtonFor(engine::typeNameOf(typeid(*page)))) {
            engine::SceneNode* button = FindButton(*page->node(), name);
            engine::RectTransform* rect = button ? engine::RectTransform::of(button) : nullptr;
            if (rect) {
                // Overlay canvases place their elements in screen pixels, origin at the lower left.
                const auto corners = rect->worldCorners();
                engine::Input::injectTap((engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f);
            }
            return true;
        }
        if (page->IsModalUI()) return false;
    }
    return false;
}
