// SceneNode: hierarchy edits and lazily cached world transforms.
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Euler.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// The scene graph lives on the main thread; so does every reader of the stamps.
std::uint32_t g_changeEpoch = 1;
} // namespace

std::uint32_t SceneNode::changeEpoch() {
    return g_changeEpoch;
}

std::uint32_t SceneNode::advanceChangeEpoch() {
    return ++g_changeEpoch;
}

void SceneNode::markChanged() {
    m_ownChangeEpoch = g_changeEpoch;
    // An ancestor already stamped in this epoch has its own ancestors stamped too, up to a barrier.
    for (SceneNode* n = this; n && n->m_subtreeChangeEpoch != g_changeEpoch; n = n->m_parent) {
        n->m_subtreeChangeEpoch = g_changeEpoch;
        if (n->m_changeBarrier) break;
    }
}

void SceneNode::setChangeBarrier(bool barrier) {
    if (m_changeBarrier == barrier) return;
    m_changeBarrier = barrier;
    if (barrier) return;
    m_ownChangeEpoch = g_changeEpoch;
    for (SceneNode* n = this; n; n = n->m_parent) {
        n->m_subtreeChangeEpoch = g_changeEpoch;
        if (n != this && n->m_changeBarrier) break;
    }
}

SceneNode::SceneNode(std::string name) : m_name(std::move(name)) {}

SceneNode::~SceneNode() {
    // Children first, then components: the reverse of how they were built.
    m_children.clear();
    m_components.clear();
}

World* SceneNode::world() const {
    return m_scene ? &m_scene->world() : nullptr;
}

void SceneNode::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    markChanged();
    const bool shouldBeActive = active && (!m_parent || m_parent->m_activeInHierarchy);
    if (shouldBeActive != m_activeInHierarchy) applyActivity(shouldBeActive);
}

void SceneNode::applyActivity(bool active) {
    World* w = world();
    if (w && m_scene->isLive()) {
        if (active)
            w->activateSubtree(*this);
        else
            w->deactivateSubtree(*this);
    } else {
        refreshActivity();
    }
}

void SceneNode::refreshActivity() {
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    for (auto& c : m_children)
        c->refreshActivity();
}

SceneNode* SceneNode::child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

SceneNode* SceneNode::findChild(std::string_view name) const {
    for (const auto& c : m_children)
        if (c->m_name == name && !c->isDestroyPending()) return c.get();
    return nullptr;
}

SceneNode* SceneNode::find(std::string_view path) const {
    const SceneNode* n = this;
    while (n && !path.empty()) {
        const auto slash = path.find('/');
        n = n->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(n);
}

void SceneNode::setParent(SceneNode* newParent, bool keepWorldPose) {
    if (newParent == m_parent) return;
    // A node made on its own, outside every scene, is owned by its maker: no tree can take it.
    if (!m_scene) return;
    for (const SceneNode* p = newParent; p; p = p->m_parent)
        if (p == this) return; // would make a cycle

    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    std::vector<std::unique_ptr<SceneNode>>& from = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != from.end());
    std::unique_ptr<SceneNode> self = std::move(*it);
    from.erase(it);
    if (m_parent) m_parent->markChanged();

    Scene* targetScene = newParent ? newParent->m_scene : m_scene;
    const bool enteringLiveScene = m_scene && !m_scene->isLive() && targetScene && targetScene->isLive();
    m_parent = newParent;
    (newParent ? newParent->m_children : targetScene->m_roots).push_back(std::move(self));
    if (targetScene != m_scene) setSceneRecursive(targetScene);

    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1);
        setLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
    }
    markTransformDirty();
    markChanged();
    // This node may carry this epoch's stamp already, which would stop the walk short of its new
    // ancestors.
    if (newParent) newParent->markChanged();

    // Activity follows the new parent. A subtree arriving from a scene that was not live wakes
    // now even though its flags already read as active.
    const bool shouldBeActive = m_activeSelf && (!newParent || newParent->m_activeInHierarchy);
    if (shouldBeActive != m_activeInHierarchy || (shouldBeActive && enteringLiveScene))
        applyActivity(shouldBeActive);
}

void SceneNode::setSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children)
        c->setSceneRecursive(scene);
}

std::size_t SceneNode::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void SceneNode::setSiblingIndex(std::size_t index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    const std::size_t from = siblingIndex();
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    std::unique_ptr<SceneNode> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    // The order is the parent's (the scene's, for a root).
    if (m_parent)
        m_parent->markChanged();
    else
        markChanged();
}

void SceneNode::setAsLastSibling() {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    setSiblingIndex(list.size() - 1);
}

Component* SceneNode::attachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_node = this;
    m_components.push_back(std::move(component));
    markChanged();
    if (World* w = world()) w->componentAttached(raw);
    return raw;
}

Component* SceneNode::getComponentExact(const std::type_info& type) const {
    for (const auto& c : m_components) {
        const Component& component = *c;
        if (typeid(component) == type && !component.isDestroyPending()) return c.get();
    }
    return nullptr;
}

// --- transform ---------------------------------------------------------------------------

Vec3 SceneNode::localEulerAngles() const {
    return eulerFromQuat(m_localRotation);
}

// A write of the value already there still counts as a move for the transform version (the
// physics reads it), but changes nothing that is drawn from the node.
void SceneNode::setLocalPosition(const Vec3& p) {
    const bool moved = p != m_localPosition;
    m_localPosition = p;
    markTransformDirty();
    if (moved) markChanged();
}

void SceneNode::setLocalRotation(const Quat& q) {
    const Quat unit = glm::normalize(q);
    const bool turned = unit != m_localRotation;
    m_localRotation = unit;
    markTransformDirty();
    if (turned) markChanged();
}

void SceneNode::setLocalScale(const Vec3& s) {
    const bool scaled = s != m_localScale;
    m_localScale = s;
    markTransformDirty();
    if (scaled) markChanged();
}

void SceneNode::setLocalEulerAngles(const Vec3& degrees) {
    setLocalRotation(quatFromEuler(degrees));
}

void SceneNode::markTransformDirty() {
    ++m_transformVersion;
    if (m_worldDirty) return; // every descendant of a dirty node is dirty already
    m_worldDirty = true;
    for (auto& c : m_children)
        c->markTransformDirty();
}

void SceneNode::updateWorld() const {
    if (!m_worldDirty) return;
    // translate * rotate * scale, written out: the rotation's columns scaled, the position last (the
    // same numbers the three products give, without them).
    const glm::mat3 r = glm::mat3_cast(m_localRotation);
    const Mat4 local(Vec4(r[0] * m_localScale.x, 0), Vec4(r[1] * m_localScale.y, 0),
                     Vec4(r[2] * m_localScale.z, 0), Vec4(m_localPosition, 1));
    if (m_parent) {
        m_world = m_parent->localToWorld() * local;
        m_worldRotation = m_parent->rotation() * m_localRotation;
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_worldDirty = false;
}

const Mat4& SceneNode::localToWorld() const {
    updateWorld();
    return m_world;
}

Mat4 SceneNode::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 SceneNode::position() const {
    return Vec3(localToWorld()[3]);
}

Quat SceneNode::rotation() const {
    updateWorld();
    return m_worldRotation;
}

Vec3 SceneNode::eulerAngles() const {
    return eulerFromQuat(rotation());
}

Vec3 SceneNode::lossyScale() const {
    Vec3 s = m_localScale;
    for (const SceneNode* p = m_parent; p; p = p->m_parent)
        s *= p->m_localScale;
    return s;
}

void SceneNode::setPosition(const Vec3& p) {
    setLocalPosition(m_parent ? Vec3(m_parent->worldToLocal() * Vec4(p, 1)) : p);
}

void SceneNode::setRotation(const Quat& q) {
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

void SceneNode::setEulerAngles(const Vec3& degrees) {
    setRotation(quatFromEuler(degrees));
}

Vec3 SceneNode::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 SceneNode::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
}

Vec3 SceneNode::transformDirection(const Vec3& local) const {
    return rotation() * local;
}

} // namespace engine
