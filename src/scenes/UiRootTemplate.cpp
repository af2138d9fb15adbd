// UiRootTemplate: the handler, then the arbiter (before the pages: their raycasters register with it).
#include "scenes/UiRootTemplate.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "input/RadiusRaycastHandler.h"
#include "ui/UIHandler.h"

engine::SceneNode* UiRootTemplate::Build(engine::World& world, engine::SceneNode& folder) {
    engine::SceneNode* root = world.createNode(kName, &folder);
    // The handler wakes first: a second root destroys itself before its arbiter could take over.
    auto* handler = root->addComponent<UIHandler>();
    root->addComponent<RadiusRaycastHandler>();
    handler->GetResources();
    return root;
}
