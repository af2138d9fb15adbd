// Gui: forwards to the current UI system.
#include "engine/ui/Gui.h"

#include "engine/ui/UiSystem.h"

namespace engine {

// Without a UI system the answer is white, which leaves a colour multiplied by it unchanged.
Rgba Gui::color() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->guiColor() : Rgba(1);
}

void Gui::setColor(Rgba colour) {
    if (UiSystem* ui = UiSystem::current()) ui->setGuiColor(colour);
}

int Gui::depth() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->guiDepth() : 0;
}

void Gui::setDepth(int depth) {
    if (UiSystem* ui = UiSystem::current()) ui->setGuiDepth(depth);
}

void Gui::drawTexture(const UiRect& screenRect, const UiTexture* texture) {
    if (UiSystem* ui = UiSystem::current()) ui->guiDrawTexture(screenRect, texture);
}

} // namespace engine

namespace engine {

// The label style is looked up in the skin on each call, so callers need not pass it again after
// changing the skin.
void Gui::label(const UiRect& screenRect, std::string_view text) {
    if (UiSystem* ui = UiSystem::current()) ui->guiLabel(screenRect, text, ui->guiSkin().label);
}

void Gui::label(const UiRect& screenRect, std::string_view text, const GuiStyle& style) {
    if (UiSystem* ui = UiSystem::current()) ui->guiLabel(screenRect, text, style);
}

// The && stops at a null system, so the skin is not touched and the button reads as not clicked.
bool Gui::button(const UiRect& screenRect, std::string_view text) {
    UiSystem* ui = UiSystem::current();
    return ui && ui->guiButton(screenRect, text, ui->guiSkin().button);
}

// The fallback is one static object shared by all such calls; what is set on it is not carried
// over here to a UI system that becomes current later.
GuiSkin& Gui::skin() {
    static GuiSkin detached; // with no UI system nothing is drawn; the skin is still there to set
    UiSystem* ui = UiSystem::current();
    return ui ? ui->guiSkin() : detached;
}

} // namespace engine
