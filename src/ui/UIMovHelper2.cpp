// UIMovHelper2: the slide between the shown position and the unmasked hidden position.
#include "ui/UIMovHelper2.h"

void UIMovHelper2::awake() {
    SetUpPositions();
}

void UIMovHelper2::Reset() {
    SetUpPositions();
    SnapTo(m_vOrgHidePosition);
}

void UIMovHelper2::update() {
    Slide(m_vOrgHidePosition);
}
