// Starts the run on the first tap while there is no home page to do it.
#pragma once

#include "engine/scene/Component.h"

/// Acts after the controller's update, so the tap that starts the run does not also drop the
/// first tile; it then switches itself off.
class TapToStart : public engine::Behaviour<TapToStart> {
public:
    void lateUpdate() override;
};
