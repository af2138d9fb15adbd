// TapToStart: the first tap of the scene sets the controller's started flag.
#include "game/TapToStart.h"

#include "game/TapInput.h"
#include "game/TheStack.h"

void TapToStart::lateUpdate() {
    TheStack* stack = TheStack::instance.get();
    if (!stack) return;
    if (!stack->m_bStarted) {
        if (!TapInput::ThisFrame().happened) return;
        stack->m_bStarted = true;
    }
    setEnabled(false);
}
