// UIMovHelper: the slide with the hidden position masked by the direction.
#include "ui/UIMovHelper.h"

void UIMovHelper::awake() {
    SetUpPositions();
}

void UIMovHelper::Reset() {
    // A page may reset a helper whose node has not woken yet; its positions are taken now then.
    SetUpPositions();
    SnapTo(GetOrgHidePosition());
}

void UIMovHelper::update() {
    Slide(GetOrgHidePosition());
}
