// PreSet: the creation hook and the authoring pass.
#include "ui/PreSet.h"

#include <vector>

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"

void PreSet::awake() {
    SetUp(false);
}

void PreSet::SetUp(bool) {}

void PreSet::SetUpS(engine::SceneNode* obj) {
    std::vector<PreSet*> found;
    if (obj) {
        found = obj->getComponentsInChildren<PreSet>(true);
    } else if (engine::World* world = engine::World::current()) {
        found = world->findObjectsOfType<PreSet>();
    }
    // Refs: a SetUp may destroy what a later one would touch.
    std::vector<engine::Ref<PreSet>> refs(found.begin(), found.end());
    for (const auto& p : refs)
        if (p && p->node()) p->SetUp(true);
}
