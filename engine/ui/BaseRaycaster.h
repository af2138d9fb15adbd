// Base of the event system's raycaster modules: each tells which UI element lies under a pointer.
#pragma once

#include <climits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UiCamera.h"

namespace engine {

/// A module registers with the event system while enabled (a subclass that overrides onEnable and
/// onDisable without calling these decides for itself). Across modules, results rank by the
/// camera depth, then sortOrderPriority, then renderOrderPriority (greater first).
class BaseRaycaster : public Component {
public:
    /// Appends this module's hits for the pointer.
    virtual void raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual const UiCamera* eventCamera() const = 0;
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
