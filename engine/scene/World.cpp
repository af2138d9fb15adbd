// World: scene loading, lifecycle dispatch, per-frame component lists and deferred destroys.
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/detail/Cloner.h"

namespace engine {
namespace {
// Builds scenes from registered builders, wakes their components and drives them through the frame
// stages. A component is woken and enabled through componentAttached or activateSubtree, waits in
// m_startQueue for runStarts, and then sits in m_ticking, which the update, late update and GUI
// stages walk. Hooks may destroy components during such a walk, so a removal puts null in the slot
// and compactTicking closes the gaps at the end of runDestroys. Scene loads and destroys are
// usually requested first and carried out later by runSceneSwitch and runDestroys.
World* g_current = nullptr;
std::uint64_t g_nextId = 1;
} // namespace

// The template scene is left not live, so components built in it are not woken. The world that was
// current is remembered, and the destructor makes it current again.
World::World()
    : m_active(std::make_unique<Scene>(*this, "", Scene::Kind::Regular)),
      m_persistent(std::make_unique<Scene>(*this, "DontDestroyOnLoad", Scene::Kind::Persistent)),
      m_templates(std::make_unique<Scene>(*this, "Templates", Scene::Kind::Dormant)), m_previous(g_current) {
    m_active->m_live = true;
    m_persistent->m_live = true;
    m_id = g_nextId++;
    g_current = this;
}

// The two live scenes go through destroySceneContents so that their components get onDisable and
// onDestroy. This happens while the routines and the template scene still exist, since those hooks
// may use them.
World::~World() {
    m_pendingLoad.reset();
    destroySceneContents(*m_active);
    destroySceneContents(*m_persistent);
    m_routines.clear();
    m_templates->m_roots.clear();
    if (g_current == this) g_current = m_previous;
}

World* World::current() {
    return g_current;
}

// --- scenes ------------------------------------------------------------------------------

void World::registerScene(const std::string& name, SceneBuilder builder) {
    m_builders[name] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

// Only records the request; the switch happens in runSceneSwitch, so the calling hook's scene is
// not torn down under it. A newer request replaces one that is still waiting.
bool World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    m_pendingLoad = std::make_unique<PendingLoad>();
    m_pendingLoad->name = name;
    return true;
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    m_pendingLoad = std::make_unique<PendingLoad>();
    m_pendingLoad->name = name;
    m_pendingLoad->op = std::make_shared<AsyncOperation>();
    m_pendingLoad->framesLeft = m_backgroundLoadFrames;
    return m_pendingLoad->op;
}

bool World::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) return false;
    activateScene(buildScene(name, false));
    return true;
}

// With `live` false, componentAttached returns early and nothing wakes until activateScene. A
// builder has to pass this scene, or a parent inside it, to createNode, whose default is the
// active scene.
std::unique_ptr<Scene> World::buildScene(const std::string& name, bool live) {
    auto scene = std::make_unique<Scene>(*this, name, Scene::Kind::Regular);
    scene->m_live = live;
    const auto it = m_builders.find(name);
    if (it != m_builders.end()) it->second(*this, *scene);
    return scene;
}

void World::runSceneSwitch() {
    if (!m_pendingLoad) return;
    PendingLoad& load = *m_pendingLoad;
    if (!load.op) {
        // The request leaves m_pendingLoad before any hook runs, because a waking component may
        // ask for another load and overwrite that member.
        std::unique_ptr<PendingLoad> done = std::move(m_pendingLoad);
        activateScene(buildScene(done->name, false));
        return;
    }
    if (!load.staged) load.staged = buildScene(load.name, false);
    if (load.framesLeft > 0) --load.framesLeft;
    // The build itself happens in one go on the first call; the remaining frames only pace the
    // progress. With m_backgroundLoadFrames at 4, the first call leaves 3 frames and reports 0.9 *
    // 0.25 = 0.225, and the fourth reports 0.9. It stays there until activation is allowed.
    const float built =
        1.0f - static_cast<float>(load.framesLeft) / static_cast<float>(m_backgroundLoadFrames);
    load.op->m_progress = 0.9f * built;
    if (load.framesLeft > 0 || !load.op->allowSceneActivation()) return;

    std::unique_ptr<PendingLoad> done = std::move(m_pendingLoad);
    done->op->m_progress = 1.0f;
    activateScene(std::move(done->staged));
    done->op->m_done = true;
}

// The old contents are destroyed while m_active still points at their scene, so their hooks see
// the scene they belong to. The new scene must be live before its roots are woken, or components
// added by awake hooks would not wake.
void World::activateScene(std::unique_ptr<Scene> scene) {
    destroySceneContents(*m_active);
    m_active = std::move(scene);
    m_active->m_live = true;
    // Walk the roots the scene was built with: a waking component may add roots (those wake as
    // they are made) or move its own root out of the scene (survive loads), which would shift an
    // index walk past the next root.
    std::vector<Ref<SceneNode>> roots;
    roots.reserve(m_active->m_roots.size());
    for (const auto& root : m_active->m_roots)
        roots.emplace_back(root.get());
    for (const Ref<SceneNode>& ref : roots) {
        SceneNode* root = ref.get();
        if (!root || root->isDestroyPending()) continue;
        root->refreshActivity();
        if (root->m_activeInHierarchy) activateSubtree(*root);
    }
    if (m_sceneLoaded) m_sceneLoaded(*m_active);
    // Index loop: a listener may add or remove listeners.
    for (std::size_t i = 0; i < m_sceneLoadedListeners.size(); ++i) {
        // Called through a copy: the listener may change the vector, which could move or destroy
        // the std::function while it is running.
        const auto listener = m_sceneLoadedListeners[i].second;
        if (listener) listener(*m_active);
    }
}

int World::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    m_sceneLoadedListeners.emplace_back(++m_lastListenerId, std::move(listener));
    return m_lastListenerId;
}

void World::removeSceneLoadedListener(int id) {
    std::erase_if(m_sceneLoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

// Looping until the list is empty also catches roots that an onDestroy hook adds to this scene
// during the teardown.
void World::destroySceneContents(Scene& scene) {
    while (!scene.m_roots.empty())
        destroyNodeNow(scene.m_roots.back().get());
}

// Moves ownership from one root list to the other without running any hook. The whole subtree gets
// the new scene pointer, which createNode and instantiate read when they place something below one
// of its nodes.
void World::dontDestroyOnLoad(SceneNode* node) {
    if (!node || node->m_scene == m_persistent.get()) return;
    if (node->m_parent) {
        Log::warning("DontDestroyOnLoad only works for root nodes");
        return;
    }
    auto& roots = node->m_scene->m_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [node](const auto& p) { return p.get() == node; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneNode> owned = std::move(*it);
    roots.erase(it);
    owned->setSceneRecursive(m_persistent.get());
    m_persistent->m_roots.push_back(std::move(owned));
}

// --- resources ---------------------------------------------------------------------------

void World::registerResourceFolder(const std::string& name, FolderBuilder builder) {
    m_folderBuilders[name] = std::move(builder);
}

// A folder is built on its first request and then served from m_folders, so registering another
// builder for it later has no effect. The returned nodes are the templates themselves, owned by
// the template scene; pass them to instantiate to get live copies.
std::vector<SceneNode*> World::loadAll(const std::string& folder) {
    std::vector<SceneNode*> out;
    auto found = m_folders.find(folder);
    if (found == m_folders.end()) {
        const auto builder = m_folderBuilders.find(folder);
        if (builder == m_folderBuilders.end()) return out;
        SceneNode* root = createNode(folder, nullptr, m_templates.get());
        builder->second(*this, *root);
        found = m_folders.emplace(folder, root).first;
    }
    for (const auto& child : found->second->children())
        out.push_back(child.get());
    return out;
}

// For "Menus/Shop/Button" the folder "Menus" is built if needed and "Shop/Button" is looked up
// below its root. A path without a '/' gives nullptr, and "Menus/" gives the folder root.
SceneNode* World::loadResource(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return nullptr;
    loadAll(path.substr(0, slash));
    const auto found = m_folders.find(std::string_view(path).substr(0, slash));
    return found == m_folders.end() ? nullptr : found->second->find(std::string_view(path).substr(slash + 1));
}

// --- nodes -------------------------------------------------------------------------------

SceneNode* World::createNode(std::string name, SceneNode* parent, Scene* scene) {
    auto owned = std::make_unique<SceneNode>(std::move(name));
    SceneNode* node = owned.get();
    // A parent decides the scene, even when `scene` names another one.
    Scene* target = parent ? parent->m_scene : (scene ? scene : m_active.get());
    node->m_scene = target;
    node->m_parent = parent;
    node->m_activeInHierarchy = !parent || parent->m_activeInHierarchy;
    (parent ? parent->m_children : target->m_roots).push_back(std::move(owned));
    return node;
}

SceneNode* World::instantiate(const SceneNode& original, SceneNode* parent) {
    Cloner cloner;
    std::unique_ptr<SceneNode> copy = cloner.clone(original);
    SceneNode* node = copy.get();
    Scene* target = parent ? parent->m_scene : m_active.get();
    node->m_parent = parent;
    node->setSceneRecursive(target);
    node->refreshActivity();
    (parent ? parent->m_children : target->m_roots).push_back(std::move(copy));
    // Waking comes last, so that awake hooks find the copy already linked to its parent, scene and
    // owner. In a scene that is not live the copy stays asleep.
    if (target->m_live && node->m_activeInHierarchy) activateSubtree(*node);
    return node;
}

// Without a delay the object is flagged at once, which hides it from lookups, but it exists until
// runDestroys. With a delay it stays unflagged: at time 10 a delay of 2.5 makes it due at 12.5,
// and an earlier destroy may still be requested.
void World::destroy(Object* object, float delay) {
    if (!object || object->m_destroyPending) return;
    if (delay <= 0.0f) {
        if (auto* node = dynamic_cast<SceneNode*>(object))
            markPending(*node);
        else
            object->m_destroyPending = true;
    }
    m_pendingDestroys.push_back({object->cell(), Time::time() + static_cast<double>(std::max(0.0f, delay))});
}

void World::markPending(SceneNode& node) {
    node.m_destroyPending = true;
    for (auto& c : node.m_components)
        c->m_destroyPending = true;
    for (auto& child : node.m_children)
        markPending(*child);
}

void World::destroyImmediate(Object* object) {
    if (!object) return;
    if (auto* node = dynamic_cast<SceneNode*>(object))
        destroyNodeNow(node);
    else
        destroyComponentNow(static_cast<Component*>(object));
}

SceneNode* World::findNode(std::string_view nameOrPath) {
    const std::string path(nameOrPath);
    for (Scene* scene : {m_active.get(), m_persistent.get()}) {
        if (SceneNode* n = scene->find(path); n && n->activeInHierarchy()) return n;
    }
    // A path has to start at a root, so it has had its chance above. A plain name is now searched
    // at every depth among active nodes; that walk cannot be stopped, hence the `!found` test to
    // keep the first match.
    if (path.find('/') != std::string::npos) return nullptr;
    SceneNode* found = nullptr;
    forEachLiveNode([&](SceneNode& n) {
        if (!found && n.name() == path) found = &n;
    });
    return found;
}

void World::forEachLiveNode(const std::function<void(SceneNode&)>& fn) {
    for (Scene* scene : {m_active.get(), m_persistent.get()})
        for (std::size_t i = 0; i < scene->m_roots.size(); ++i)
            scene->m_roots[i]->visit(false, [&fn](const SceneNode& n) {
                if (!n.isDestroyPending()) fn(const_cast<SceneNode&>(n));
                return true;
            });
}

// --- lifecycle ---------------------------------------------------------------------------

void World::componentAttached(Component* c) {
    SceneNode* node = c->m_node;
    if (!node->m_scene || !node->m_scene->m_live || !node->m_activeInHierarchy) return;
    // Set before the call so that an activation triggered from inside awake does not wake the
    // component a second time. The test below is made afterwards because awake may disable or
    // destroy its own component.
    c->m_awoken = true;
    c->awake();
    if (c->m_enabled && !c->isDestroyPending()) enableComponent(c);
}

// m_enabledCalled pairs each onEnable with one onDisable. The slot check keeps a component that is
// toggled several times before its start from being queued twice.
void World::enableComponent(Component* c) {
    if (c->m_enabledCalled) return;
    c->m_enabledCalled = true;
    c->onEnable();
    if (!c->m_started && c->m_startSlot == Component::kNoSlot) {
        c->m_startSlot = m_startQueue.size();
        m_startQueue.push_back(c);
    }
}

void World::disableComponent(Component* c) {
    if (!c->m_enabledCalled) return;
    c->m_enabledCalled = false;
    c->onDisable();
}

void World::activateSubtree(SceneNode& node) {
    node.m_activeInHierarchy = true;
    // Index loops: hooks may add components and children while we walk.
    for (std::size_t i = 0; i < node.m_components.size(); ++i) {
        Component* c = node.m_components[i].get();
        if (c->isDestroyPending()) continue;
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->awake();
        }
        // The node's activity is tested again because an awake hook may have deactivated it.
        if (c->m_enabled && node.m_activeInHierarchy) enableComponent(c);
    }
    // Children built in a scene that was not live (or cloned) already read as active in the
    // hierarchy without having been woken, so recurse on activeSelf alone; waking and enabling
    // are guarded per component, so a child a hook activated already is not woken twice.
    for (std::size_t i = 0; i < node.m_children.size(); ++i) {
        SceneNode& child = *node.m_children[i];
        if (child.m_activeSelf && node.m_activeInHierarchy && !child.isDestroyPending())
            activateSubtree(child);
    }
}

void World::deactivateSubtree(SceneNode& node) {
    // Cleared before the hooks, so onDisable already sees an inactive node. Children keep their
    // flag until their own turn, which is how the loop below skips those that were inactive
    // before.
    node.m_activeInHierarchy = false;
    for (std::size_t i = 0; i < node.m_components.size(); ++i)
        disableComponent(node.m_components[i].get());
    for (std::size_t i = 0; i < node.m_children.size(); ++i) {
        SceneNode& child = *node.m_children[i];
        if (child.m_activeInHierarchy) deactivateSubtree(child);
    }
}

void World::runOnDestroy(SceneNode& node) {
    for (std::size_t i = 0; i < node.m_components.size(); ++i) {
        Component* c = node.m_components[i].get();
        c->m_destroyPending = true;
        // A component that was never woken gets no onDestroy, and clearing the flag first prevents
        // a second call.
        if (c->m_awoken) {
            c->m_awoken = false;
            c->onDestroy();
        }
    }
    for (std::size_t i = 0; i < node.m_children.size(); ++i)
        runOnDestroy(*node.m_children[i]);
}

// Entries are set to null rather than erased, because a frame stage may be walking these lists and
// the other components' slots must stay valid.
void World::forgetSlots(SceneNode& node) {
    for (auto& c : node.m_components) {
        if (c->m_startSlot != Component::kNoSlot) m_startQueue[c->m_startSlot] = nullptr;
        if (c->m_tickSlot != Component::kNoSlot) {
            m_ticking[c->m_tickSlot] = nullptr;
            m_tickingDirty = true;
        }
        c->m_startSlot = c->m_tickSlot = Component::kNoSlot;
    }
    for (auto& child : node.m_children)
        forgetSlots(*child);
}

// The order matters: onDisable comes before onDestroy, and slots are released after both, since a
// hook may still have queued something. The owning list is looked up only then, because hooks may
// have changed it.
void World::destroyNodeNow(SceneNode* node) {
    if (!node || !node->m_scene) return;
    markPending(*node);
    if (node->m_activeInHierarchy && node->m_scene->m_live) deactivateSubtree(*node);
    runOnDestroy(*node);
    forgetSlots(*node);
    auto& list = node->m_parent ? node->m_parent->m_children : node->m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
    if (it == list.end()) return;
    std::unique_ptr<SceneNode> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

void World::destroyComponentNow(Component* c) {
    SceneNode* node = c->m_node;
    c->m_destroyPending = true;
    disableComponent(c);
    if (c->m_awoken) {
        c->m_awoken = false;
        c->onDestroy();
    }
    if (c->m_startSlot != Component::kNoSlot) m_startQueue[c->m_startSlot] = nullptr;
    if (c->m_tickSlot != Component::kNoSlot) {
        m_ticking[c->m_tickSlot] = nullptr;
        m_tickingDirty = true;
    }
    auto& list = node->m_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// --- frame stages ------------------------------------------------------------------------

void World::runStarts() {
    // Starts may enable further components; they are appended and started in this same pass.
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i];
        if (!c) continue;
        // The slot is given back before start runs; kept, it would be a stale index once the queue
        // is cleared.
        c->m_startSlot = Component::kNoSlot;
        m_startQueue[i] = nullptr;
        if (c->m_started || !c->isActiveAndEnabled()) continue; // queued again on its next enable
        c->m_started = true;
        c->start();
        // Joining the list only after start means that no update, late update or GUI hook comes
        // before it.
        if (c->m_tickSlot == Component::kNoSlot) {
            c->m_tickSlot = m_ticking.size();
            m_ticking.push_back(c);
        }
    }
    m_startQueue.clear();
}

void World::runUpdates() {
    // A hook may destroy any component, which leaves null in its entry, so indices below n stay
    // valid. Only compactTicking shrinks the list, so it must not run inside this loop or the two
    // like it.
    const std::size_t n = m_ticking.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_ticking[i];
        if (c && !c->m_skipUpdate && c->isActiveAndEnabled()) c->update();
    }
}

void World::runRoutines() {
    m_routines.resumeDue(Time::time());
}

void World::runLateUpdates() {
    const std::size_t n = m_ticking.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_ticking[i];
        if (c && !c->m_skipLateUpdate && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

void World::runGui() {
    const std::size_t n = m_ticking.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_ticking[i];
        if (!c || c->m_skipGui || !c->isActiveAndEnabled()) continue;
        if (m_beforeGui) m_beforeGui(*c);
        c->onGui();
    }
}

void World::dispatchCollision(SceneNode* node, const Collision& collision) {
    if (!node) return;
    for (std::size_t i = 0; i < node->m_components.size(); ++i) {
        Component* c = node->m_components[i].get();
        if (c->isActiveAndEnabled()) c->onCollisionEnter(collision);
    }
}

void World::runDestroys() {
    const double now = Time::time();
    // Destroys asked for during this pass (from onDestroy) wait for the next frame.
    const std::size_t n = m_pendingDestroys.size();
    for (std::size_t i = 0; i < n; ++i) {
        PendingDestroy& p = m_pendingDestroys[i];
        if (!p.cell->object || p.at > now) continue;
        // The pointer is taken and the cell released before the destroy, because an onDestroy hook
        // may queue more destroys and reallocate the vector, leaving `p` dangling. The empty cell
        // also marks the entry as done for the erase below, which drops requests whose object is
        // already gone too.
        Object* object = p.cell->object;
        p.cell.reset();
        destroyImmediate(object);
    }
    std::erase_if(m_pendingDestroys, [](const PendingDestroy& p) { return !p.cell || !p.cell->object; });
    compactTicking();
}

void World::compactTicking() {
    // Components whose three per-frame hooks are all empty leave the list as well.
    for (Component*& c : m_ticking) {
        // m_started stays set, so runStarts will not list such a component again.
        if (c && c->m_skipUpdate && c->m_skipLateUpdate && c->m_skipGui) {
            c->m_tickSlot = Component::kNoSlot;
            c = nullptr;
            m_tickingDirty = true;
        }
    }
    if (!m_tickingDirty) return;
    // Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's slot
    // changes from 2 to 1. The write position never overtakes the read position.
    std::size_t out = 0;
    for (Component* c : m_ticking) {
        if (!c) continue;
        c->m_tickSlot = out;
        m_ticking[out++] = c;
    }
    m_ticking.resize(out);
    m_tickingDirty = false;
}

} // namespace engine
