// A scene component that publishes itself as the live instance.
#pragma once

#include "core/MissingInstance.h"
#include "core/WorldStatic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// Waking publishes the component in a shared static reference that I() reads; a later awake
// replaces an earlier one, and I() reports the lack and returns null when no live instance is
// held.
class PWGameManager : public engine::Behaviour<PWGameManager> {
public:
    static PWGameManager* I() {
        PWGameManager* live = s_instance.get().get();
        if (!live)
            MissingInstance::report("PWGameManager", "[PWGameManager] None in the scene - returning null.");
        return live;
    }

    void awake() override { s_instance = engine::Ref<PWGameManager>(this); }
    void onDestroy() override {
        // Another instance may have taken the slot since, so only the published one clears it.
        if (s_instance.get().get() == this) s_instance = engine::Ref<PWGameManager>();
    }

private:
    static inline WorldStatic<engine::Ref<PWGameManager>> s_instance;
};
