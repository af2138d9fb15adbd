// Behaviour attached to a scene node, with the lifecycle hooks the world calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class SceneNode;
class World;

/// What a collision-begin event tells the components of both bodies.
struct Collision {
    Ref<SceneNode> other; ///< the node of the other body
    Vec3 point{0};        ///< a contact point in world space
    Vec3 relativeVelocity{0};
};

/// Base of all components. Hooks, in the order the world calls them for one component:
///  - awake:      once, when the component first exists in a live scene with its node active
///                (immediately on addComponent / clone / scene activation, or on first activation).
///  - onEnable:   right after awake and every time it becomes active-and-enabled again.
///  - start:      once, before its first update (at the start of the next frame).
///  - update / lateUpdate / onGui: once per frame while active-and-enabled, in creation order.
///  - onCollisionEnter: after the physics step, when a body of its node starts touching another.
///  - onDisable:  when it stops being active-and-enabled (deactivation, disabling, destruction).
///  - onDestroy:  once, at the end of the frame in which destroy was asked for (only if awoken).
/// Inside any hook the tree may be edited freely: destroys are deferred, new components queue
/// their start, and the per-frame lists are walked by index over a stable snapshot.
class Component : public Object {
public:
    Component();
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneNode* node() const { return m_node; }
    World* world() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// The component's node is active in the hierarchy and the component is enabled.
    bool isActiveAndEnabled() const;

    /// Copy of this component for a cloned node; references inside the cloned subtree are remapped.
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    /// Type name for logs (e.g. the singleton's messages).
    virtual std::string typeName() const;

    /// Starts a waiting routine owned by this component (stops with it or its node's deactivation).
    void startCoroutine(Routine routine);
    void stopAllCoroutines();

    // Lifecycle hooks; see the class comment for when each runs.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update();
    virtual void lateUpdate();
    virtual void onGui();
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    /// A small id a subsystem gives its component classes so that its per-frame walks can find
    /// them without dynamic_cast (0: untagged). Set in the class's constructor; copies keep it.
    std::uint16_t kindTag() const { return m_kindTag; }

    // Convenience forwards to the node.
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

protected:
    void setKindTag(std::uint16_t tag) { m_kindTag = tag; }

private:
    friend class World;
    friend class SceneNode;
    friend class Cloner;
    SceneNode* m_node = nullptr;
    std::uint16_t m_kindTag = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false; ///< onEnable ran and onDisable has not yet
    bool m_started = false;
    bool m_startQueued = false;
    std::size_t m_tickSlot = kNoSlot;  ///< index in the world's per-frame list
    std::size_t m_startSlot = kNoSlot; ///< index in the world's start queue
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    // Set by the default hooks the first time they run, so the world stops calling them.
    bool m_skipUpdate = false;
    bool m_skipLateUpdate = false;
    bool m_skipGui = false;
};

/// Gives a component class its clone operation: `class Foo : public Behaviour<Foo> {...}` or, to
/// derive from another component, `class Bar : public Behaviour<Bar, Foo>`.
template <class Derived, class Base = Component> class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine

// SceneNode needs the complete Component; it also defines the forwards above.
#include "engine/scene/SceneNode.h"
