// Hud: the button follows the HUD page and the run's price; hit test and mapping in screen pixels.
#include "presentation/Hud.h"

#include <string>

#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"
#include "ui/pages/UIHudMenu.h"

void Hud::awake() {
    instance = this;
    HudLink::instance = this;
    m_hudTramsform = getComponent<engine::RectTransform>();
    ShowPrice();
}

void Hud::ShowPrice() {
    engine::UiText* text = m_priceText.get();
    if (!text) return;
    // The coin beside it says what the number is: a price, not a debt.
    text->setText(std::to_string(m_price));
}

void Hud::ShowLive(bool live) {
    if (!m_recuseFace || static_cast<int>(live) == m_nLiveShown) return;
    m_nLiveShown = live ? 1 : 0;
    if (engine::UiImage* face = m_recuseFace.get()) face->color = live ? LIVE_FACE : GREY_FACE;
    if (engine::UiImage* lip = m_recuseLip.get()) lip->color = live ? LIVE_LIP : GREY_LIP;
}

void Hud::update() {
    // The button is out exactly while the HUD page is on screen, i.e. while a run is being played.
    const UIHudMenu* hudMenu = UIHudMenu::instance.get();
    if (UIMovHelper* mover = m_recuseMover.get()) mover->Show(hudMenu && hudMenu->IsEnabled());
    const TheStack* stack = TheStack::instance.get();
    if (stack && stack->m_recusePrice != m_price) {
        m_price = stack->m_recusePrice;
        ShowPrice();
    }
    ShowLive(stack && stack->RecuseAffordable());
}

bool Hud::IsInClickZone(const engine::Vec3& s) const {
    engine::RectTransform* button = m_recuseButton.get();
    if (!button) return false;
    // On an overlay canvas world positions are screen pixels.
    const engine::Vec3 p = button->node()->position();
    const float scale = node()->localScale().x;
    const engine::Vec2 size = button->size();
    const float w = size.x * scale;
    const float h = size.y * scale; // the X scale for both, as the HUD is scaled uniformly
    return p.x - w <= s.x && s.x <= p.x && p.y - h <= s.y && s.y <= p.y;
}

engine::Vec3 Hud::GetPosFromScreenPos(const engine::Vec3& s) const {
    const engine::RectTransform* hud = m_hudTramsform.get();
    if (!hud) return s;
    // The HUD's rectangle is the whole screen in HUD units, so its size over the screen's size
    // turns pixels into HUD units. The canvas scale is already in that ratio: multiplying by it
    // once more would give pixels again, and coins would burst away from the tile on any screen
    // but the reference one.
    const engine::Vec2 size = hud->size();
    return {s.x * (size.x / static_cast<float>(engine::Screen::width())),
            s.y * (size.y / static_cast<float>(engine::Screen::height())), s.z};
}
