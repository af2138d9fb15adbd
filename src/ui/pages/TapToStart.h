// Starts the run on the first tap when the game scene runs without its home page (tests, tools).
#pragma once

#include "engine/scene/Component.h"

/// Acts after the controller's update, so the tap that starts the run does not also drop the
/// first tile; it then switches itself off. Where the UI root has a home page, the page's backdrop
/// starts the run and this switches itself off at once.
class TapToStart : public engine::Behaviour<TapToStart> {
public:
    void lateUpdate() override;
};
