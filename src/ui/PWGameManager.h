// A scene component that publishes itself as the live instance.
#pragma once

#include "core/WorldStatic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// Makes the most recently awakened manager reachable through I(), each awake replacing the one
// before.
class PWGameManager : public engine::Behaviour<PWGameManager> {
public:
    static PWGameManager* I() { return s_instance.get().get(); }

    void awake() override { s_instance = engine::Ref<PWGameManager>(this); }
    void onDestroy() override {
        // An older manager destroyed after a newer one has taken over must not clear the newer
        // reference.
        if (I() == this) s_instance = engine::Ref<PWGameManager>();
    }

private:
    static inline WorldStatic<engine::Ref<PWGameManager>> s_instance;
};
