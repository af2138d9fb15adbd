// A scene object with its transform, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Scene;
class World;

/// A node owns its children and components. Transforms are left-handed, Y up; Euler angles are in
/// degrees and apply Z, then X, then Y. World transforms are cached and recomputed lazily.
class SceneNode : public Object {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode() override;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // --- identity --------------------------------------------------------------------------
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    Scene* scene() const { return m_scene; }
    World* world() const;

    // --- activity --------------------------------------------------------------------------
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Runs onEnable / onDisable (and awake on first activation) of the affected components.
    void setActive(bool active);

    // --- hierarchy -------------------------------------------------------------------------
    SceneNode* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    SceneNode* child(std::size_t index) const;
    /// First direct child with this name, or nullptr.
    SceneNode* findChild(std::string_view name) const;
    /// Path of child names separated by '/', e.g. "Panel/Button".
    SceneNode* find(std::string_view path) const;
    /// Moves this node under `parent` (nullptr: a root of its scene). Keeps the world pose when
    /// `keepWorldPose`, otherwise keeps the local values.
    void setParent(SceneNode* parent, bool keepWorldPose = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return m_children; }

    // --- components ------------------------------------------------------------------------
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attachComponent(std::move(owned));
        return raw;
    }
    Component* attachComponent(std::unique_ptr<Component> component);
    /// First component that is a T (derived classes count), or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& c : m_components)
            if (!c->isDestroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// First component whose class is exactly `type`.
    Component* getComponentExact(const std::type_info& type) const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&found](const SceneNode& n) {
            found = n.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&out](const SceneNode& n) {
            for (const auto& c : n.m_components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const SceneNode* n = this; n; n = n->m_parent)
            if (T* t = n->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Depth-first walk (this node first). `fn` returns false to stop. Inactive subtrees are
    /// skipped unless `includeInactive`.
    template <class Fn> bool visit(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !m_activeInHierarchy) return true;
        if (!fn(*this)) return false;
        for (const auto& c : m_children)
            if (!c->visit(includeInactive, fn)) return false;
        return true;
    }

    // --- transform -------------------------------------------------------------------------
    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const;
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    /// Approximate world scale (exact without rotated, non-uniformly scaled parents).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees);

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const;
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }
    Vec3 forward() const { return rotation() * axis::forward; }
    void translate(const Vec3& delta) { setLocalPosition(m_localPosition + delta); }

    /// Bumped whenever the world transform of this node may have changed.
    std::uint32_t transformVersion() const { return m_transformVersion; }

    // --- change stamps -----------------------------------------------------------------------
    // What is drawn from a subtree and kept between frames (the UI's quads) learns what changed
    // since it was built from two stamps per node, counted in change epochs: the builder starts a
    // new epoch when it builds (advanceChangeEpoch) and is stale once a stamp it depends on has
    // reached the epoch it was built in. A node's own stamp is the epoch of the last change to it
    // that can change how it or its subtree looks: its transform, activity or parent, the order of
    // its children, a child or component added or destroyed, a component enabled or disabled, or a
    // component's own markChanged(). The subtree stamp is the newest own stamp at or below it.

    /// This node itself changed: stamps it, and its ancestors' subtree stamps up to the first
    /// change barrier.
    void markChanged();
    /// A barrier's subtree stamp covers its subtree, but its ancestors' stamps do not: a subtree that
    /// something else keeps and draws (a nested canvas) does not make what is kept above it stale.
    /// Lifting a barrier stamps the ancestors, which now see the subtree again.
    void setChangeBarrier(bool barrier);
    bool changeBarrier() const { return m_changeBarrier; }
    std::uint32_t ownChangeEpoch() const { return m_ownChangeEpoch; }
    std::uint32_t subtreeChangeEpoch() const { return m_subtreeChangeEpoch; }
    /// The epoch changes made now are stamped with.
    static std::uint32_t changeEpoch();
    /// Starts the next epoch and returns it: build in it, and be stale from a stamp >= it.
    static std::uint32_t advanceChangeEpoch();

private:
    friend class World;
    friend class Scene;
    friend class Cloner;
    void markTransformDirty();
    void updateWorld() const;
    void applyActivity(bool active);
    void refreshActivity();
    void setSceneRecursive(Scene* scene);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    Scene* m_scene = nullptr;
    SceneNode* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;

    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    mutable Mat4 m_world{1};
    mutable Quat m_worldRotation{1, 0, 0, 0};
    mutable bool m_worldDirty = true;
    std::uint32_t m_transformVersion = 0;
    std::uint32_t m_ownChangeEpoch = 0;
    std::uint32_t m_subtreeChangeEpoch = 0;
    bool m_changeBarrier = false;
};

} // namespace engine

namespace engine {
template <class T> T* Component::getComponent() const {
    return m_node->getComponent<T>();
}
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return m_node->getComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return m_node->getComponentsInChildren<T>(includeInactive);
}
} // namespace engine
