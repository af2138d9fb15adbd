// Base of the process-wide service components: one live instance, found or made on demand.
#pragma once

#include <mutex>
#include <string>

#include "core/MissingInstance.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeName.h"
#include "engine/scene/World.h"

/// `class UserStorage : public Singleton<UserStorage>`. `Instance()` returns the one placed in the
/// loaded scenes, or makes one on a node that survives scene loads. Once any T has been destroyed
/// the application is taken to be shutting down and nothing is made again. The statics belong to
/// one world: a new world (a new run of the game, or a test) starts them afresh. Where it returns
/// null (no world, or after shutdown began), the miss is logged once per class and world.
template <class T> class Singleton : public engine::Behaviour<T> {
public:
    /// A T made in a new world (placed in a scene rather than found by Instance) must not see the
    /// flags of the previous world.
    Singleton() { ResetIfNewWorld(); }
    Singleton(const Singleton&) = default;

    static T* Instance() {
        ResetIfNewWorld();
        if (applicationIsQuitting) {
            MissingInstance::report(engine::typeNameOf<T>(),
                                    "[Singleton] Instance '" + engine::typeNameOf<T>() +
                                        "' already destroyed on application quit. Won't create again - "
                                        "returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance) {
            engine::World* world = engine::World::current();
            if (!world) {
                MissingInstance::report(engine::typeNameOf<T>(), "[Singleton] No world to find or make '" +
                                                                     engine::typeNameOf<T>() +
                                                                     "' in - returning null.");
                return nullptr;
            }
            const std::vector<T*> found = world->findObjectsOfType<T>();
            _instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                engine::Log::error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it.");
                return _instance.get();
            }
            if (!_instance) {
                engine::SceneNode* node = world->createNode("");
                _instance = node->addComponent<T>();
                node->setName(engine::typeNameOf<T>() + "(Singleton)");
                world->dontDestroyOnLoad(node);
                engine::Log::info("[Singleton] An instance of " + engine::typeNameOf<T>() +
                                  " is needed in the scene, so '" + node->name() +
                                  "' was created with DontDestroyOnLoad.");
            } else {
                engine::Log::info("[Singleton] Using instance already created: " + _instance->node()->name());
            }
        }
        bInstalled = true;
        return _instance.get();
    }

    /// Makes sure the instance exists.
    static void Initialize() { Instance(); }

    void onDestroy() override {
        ResetIfNewWorld();
        applicationIsQuitting = true;
    }

    static inline bool bInstalled = false;
    static inline bool bInitializedData = false;
    static inline bool applicationIsQuitting = false;

private:
    static void ResetIfNewWorld() {
        engine::World* world = engine::World::current();
        const std::uint64_t id = world ? world->id() : 0;
        if (id == s_worldId) return;
        s_worldId = id;
        _instance = nullptr;
        bInstalled = bInitializedData = applicationIsQuitting = false;
    }

    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline std::uint64_t s_worldId = 0;
};
