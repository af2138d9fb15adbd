// Owns the scenes and runs the component lifecycle: hooks, per-frame lists, loads, destroys.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace engine {

/// Builds a scene's content: create nodes with world.createNode(name, nullptr, &scene).
using SceneBuilder = std::function<void(World& world, Scene& scene)>;
/// Builds the templates of a resource folder under `folder` (a dormant node).
using FolderBuilder = std::function<void(World& world, SceneNode& folder)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of this process (the most recently created one still alive).
    static World* current();
    /// Distinct for every world made in this process (a new world is a new run of the game).
    std::uint64_t id() const { return m_id; }

    // --- scenes ----------------------------------------------------------------------------
    Scene& activeScene() { return *m_active; }
    Scene& persistentScene() { return *m_persistent; }
    /// Dormant scene for templates: nothing in it runs.
    Scene& templates() { return *m_templates; }

    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// Replaces the active scene at the start of the next frame. False for an unknown name.
    bool loadScene(const std::string& name);
    /// Builds the scene in the background over `loadFrames` frames (progress 0..0.9), then
    /// activates it when allowed (progress 1, done).
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    /// Frames a background load takes before its scene is ready to activate.
    void setBackgroundLoadFrames(int frames) { m_backgroundLoadFrames = frames < 1 ? 1 : frames; }
    /// Activates `name` now (tests and boot). The old scene's nodes are destroyed at once.
    bool loadSceneNow(const std::string& name);

    /// Moves a root node (and its subtree) to the persistent scene.
    void dontDestroyOnLoad(SceneNode* node);

    // --- resource folders ------------------------------------------------------------------
    void registerResourceFolder(const std::string& name, FolderBuilder builder);
    /// The templates of a folder (built on first use), in registration order.
    std::vector<SceneNode*> loadAll(const std::string& folder);
    /// A template by path "Folder/Name".
    SceneNode* loadResource(const std::string& path);

    // --- nodes -----------------------------------------------------------------------------
    /// A new node under `parent`, or a root of `scene` (the active scene when none is given).
    SceneNode* createNode(std::string name, SceneNode* parent = nullptr, Scene* scene = nullptr);
    /// Deep copy of `original` under `parent` (or a root of the active scene). References inside
    /// the copied subtree point into the copy; others are kept. Hooks run as for new nodes.
    SceneNode* instantiate(const SceneNode& original, SceneNode* parent = nullptr);
    /// Destroys a node or component at the end of the frame (after `delay` seconds when > 0).
    void destroy(Object* object, float delay = 0.0f);
    /// Destroys at once (outside hooks only: tests, scene unloading).
    void destroyImmediate(Object* object);

    /// Every live, active component of type T in the live scenes, in tree order.
    template <class T> std::vector<T*> findObjectsOfType() {
        std::vector<T*> out;
        forEachLiveNode([&out](SceneNode& n) {
            for (const auto& c : n.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) out.push_back(t);
        });
        return out;
    }
    template <class T> T* findObjectOfType() {
        T* found = nullptr;
        forEachLiveNode([&found](SceneNode& n) {
            if (!found) found = n.getComponent<T>();
        });
        return found;
    }
    /// An active node by name (or '/' path from a root) in the live scenes.
    SceneNode* findNode(std::string_view nameOrPath);

    RoutineScheduler& routines() { return m_routines; }

    // --- the frame stages, called by the loop in this order ---------------------------------
    void runSceneSwitch();
    void runStarts();
    void runUpdates();
    void runRoutines();
    void runLateUpdates();
    void runGui();
    void runDestroys();
    /// Sends a collision-begin event to every enabled component of `node`.
    void dispatchCollision(SceneNode* node, const Collision& collision);

    /// Called when a scene has been activated (after its components woke up).
    void setSceneLoadedListener(std::function<void(Scene&)> listener) { m_sceneLoaded = std::move(listener); }
    /// Further scene-loaded listeners (after the one above), called in the order they were added.
    /// Returns an id for removeSceneLoadedListener.
    int addSceneLoadedListener(std::function<void(Scene&)> listener);
    void removeSceneLoadedListener(int id);

    /// Called right before each component's onGui (the UI gives every behaviour its own GUI depth).
    void setBeforeGuiHook(std::function<void(Component&)> hook) { m_beforeGui = std::move(hook); }

    std::size_t tickingCount() const { return m_ticking.size(); }

private:
    friend class SceneNode;
    friend class Component;

    struct PendingDestroy {
        std::shared_ptr<ObjectCell> cell;
        double at; ///< game time (Time::time) from which it is due
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op; ///< null for an immediate load
        std::unique_ptr<Scene> staged;
        int framesLeft = 0;
    };

    void forEachLiveNode(const std::function<void(SceneNode&)>& fn);
    std::unique_ptr<Scene> buildScene(const std::string& name, bool live);
    void activateScene(std::unique_ptr<Scene> scene);
    void destroySceneContents(Scene& scene);

    // lifecycle plumbing used by SceneNode and Component
    void componentAttached(Component* c);
    void wakeAndEnable(SceneNode& node);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void activateSubtree(SceneNode& node);
    void deactivateSubtree(SceneNode& node);
    void destroyNodeNow(SceneNode* node);
    void destroyComponentNow(Component* c);
    void runOnDestroy(SceneNode& node);
    void markPending(SceneNode& node);
    void forgetSlots(SceneNode& node);
    void compactTicking();

    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_templates;
    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::map<std::string, FolderBuilder, std::less<>> m_folderBuilders;
    std::map<std::string, SceneNode*, std::less<>> m_folders;
    std::unique_ptr<PendingLoad> m_pendingLoad;
    int m_backgroundLoadFrames = 10;

    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_ticking;
    bool m_tickingDirty = false;
    std::vector<PendingDestroy> m_pendingDestroys;
    RoutineScheduler m_routines;
    std::function<void(Scene&)> m_sceneLoaded;
    std::function<void(Component&)> m_beforeGui;
    std::vector<std::pair<int, std::function<void(Scene&)>>> m_sceneLoadedListeners;
    int m_lastListenerId = 0;
    World* m_previous = nullptr;
    std::uint64_t m_id = 0;
};

} // namespace engine
