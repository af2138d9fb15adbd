// ShareConfirmation: the rising popup line, as the game's other short notices use it.
#include "ui/pages/ShareConfirmation.h"

#include "ui/pages/UITextPopupMenu.h"

void ShareConfirmation::Show(const std::string& line) {
    if (UITextPopupMenu* popup = UITextPopupMenu::instance.get()) popup->ShowText(line, false);
}
