// BaseRaycaster: module registration with the event system.
#include "engine/ui/BaseRaycaster.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void BaseRaycaster::onEnable() {
    if (EventSystem* es = EventSystem::current()) es->addModule(this);
}

void BaseRaycaster::onDisable() {
    if (EventSystem* es = EventSystem::current()) es->removeModule(this);
}

} // namespace engine
