// PWGameLoader: the boot steps in their order.
#include "ui/PWGameLoader.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "ui/UIHandler.h"

// Prepares a booting scene from awake; the UI root is instantiated only when UIHandler reports no
// instance, and a missing prefab just skips that step.
void PWGameLoader::awake() {
    engine::Application::setTargetFrameRate(60);
    if (!UIHandler::InstanceT())
        if (UIHandler* prefab = UIPrefab.get()) world()->instantiate(*prefab->node());
    engine::Log::setEnabled(false);
    if (onCreateServices) onCreateServices();
}
