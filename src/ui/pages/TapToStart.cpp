// TapToStart: the first tap of the scene sets the controller's started flag, unless a home page does.
#include "ui/pages/TapToStart.h"

#include "game/TapInput.h"
#include "game/TheStack.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHomeMenu.h"

void TapToStart::lateUpdate() {
    const UIHandler* ui = UIHandler::InstanceT();
    if (ui && ui->GetMenu(typeid(UIHomeMenu))) {
        setEnabled(false);
        return;
    }
    TheStack* stack = TheStack::instance.get();
    if (!stack) return;
    if (!stack->m_bStarted) {
        if (!TapInput::ThisFrame().happened) return;
        stack->StartRun();
    }
    setEnabled(false);
}
