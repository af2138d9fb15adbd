// The slide helper without a direction mask.
#pragma once

#include "ui/UISlide.h"

class UIMovHelper2 : public engine::Behaviour<UIMovHelper2, UISlide> {
public:
    void awake() override;
    void update() override;

    void Reset();
};
