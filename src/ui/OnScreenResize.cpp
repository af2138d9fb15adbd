// OnScreenResize: compare and remember.
#include "ui/OnScreenResize.h"

#include "engine/runtime/Screen.h"

// Calls the virtual OnResize whenever the live size differs from the remembered one; an override
// that does not store the size is called again on every pass.
void OnScreenResize::onGui() {
    if (engine::Screen::width() != m_nLastScreenWith || engine::Screen::height() != m_nLastScreenHeight)
        OnResize();
}

void OnScreenResize::OnResize() {
    m_nLastScreenWith = engine::Screen::width();
    m_nLastScreenHeight = engine::Screen::height();
}

void OnScreenResize::Reset() {
    m_nLastScreenWith = -1;
    m_nLastScreenHeight = -1;
}
