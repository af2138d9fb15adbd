// A scene: a named set of root nodes whose components run while the scene is live.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneNode;
class World;

class Scene {
public:
    enum class Kind {
        Regular,    ///< a loaded scene (one is active at a time)
        Persistent, ///< holds the nodes that survive scene loads
        Dormant,    ///< templates and resource folders, and scenes being built in the background
    };

    Scene(World& world, std::string name, Kind kind);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Kind kind() const { return m_kind; }
    /// Components of a live scene receive their hooks; those of a dormant one wait.
    bool isLive() const { return m_live; }
    World& world() const { return m_world; }

    std::size_t rootCount() const { return m_roots.size(); }
    SceneNode* root(std::size_t index) const { return m_roots[index].get(); }
    const std::vector<std::unique_ptr<SceneNode>>& roots() const { return m_roots; }
    /// A root (or, with a '/' path, a node below a root) with this name.
    SceneNode* find(const std::string& path) const;

private:
    friend class World;
    friend class SceneNode;
    World& m_world;
    std::string m_name;
    Kind m_kind;
    bool m_live = false;
    std::vector<std::unique_ptr<SceneNode>> m_roots;
};

} // namespace engine
