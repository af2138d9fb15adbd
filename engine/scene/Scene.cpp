// Scene: root ownership and lookup.
#include "engine/scene/Scene.h"

#include "engine/scene/SceneNode.h"

namespace engine {

// Keeps a scene's root nodes and resolves a name or '/' path against them, leaving the part below
// the root to SceneNode::find.
Scene::Scene(World& world, std::string name, Kind kind)
    : m_world(world), m_name(std::move(name)), m_kind(kind) {}

Scene::~Scene() = default;

SceneNode* Scene::find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string_view head = std::string_view(path).substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->name() != head) continue;
        if (slash == std::string::npos) return root.get();
        // A miss does not end the search: a later root may share this name.
        if (SceneNode* n = root->find(std::string_view(path).substr(slash + 1))) return n;
    }
    return nullptr;
}

} // namespace engine
