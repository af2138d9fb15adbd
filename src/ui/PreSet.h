// Base of components whose references are gathered by one SetUp pass (pages, snap items).
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SceneNode;
}

class PreSet : public engine::Behaviour<PreSet> {
public:
    /// Creation hook: SetUp(false).
    void awake() override;
    /// Gathers references; with `editor` every reference is gathered again, otherwise only missing ones.
    virtual void SetUp(bool editor);
    /// Authoring pass: SetUp(true) on every PreSet below `obj` (inactive ones included), or, without
    /// `obj`, on every active PreSet of the loaded scenes.
    static void SetUpS(engine::SceneNode* obj);
};
