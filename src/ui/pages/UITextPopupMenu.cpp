// UITextPopupMenu: shows nothing until the popup page exists.
#include "ui/pages/UITextPopupMenu.h"

void UITextPopupMenu::ShowText(const std::string&, bool) {}
