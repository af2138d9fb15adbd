// Physics in the frame. Colliders without a Rigidbody follow their nodes as kinematic boxes.
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Ties box colliders to the bodies of one physics world. Each frame, physics first syncs the
// enabled colliders of its scene world, which creates, switches or moves their bodies, then steps
// the simulation, writes the poses of dynamic bodies back to their nodes and finally dispatches
// the contacts that began. m_owners leads from a body's slot index back to its collider. Each
// collider remembers the transform version of its node at the last sync, so an unmoved kinematic
// box costs no update.
struct BoxPose {
    Vec3 position;
    Quat rotation;
    Vec3 halfExtents;
};

// Absolute values keep the extents positive under a mirroring scale: size 2 at scale -3 gives a
// half extent of 3. The lower bound of 0.0005 keeps a flat box from having no thickness.
BoxPose boxPose(const BoxCollider& c) {
    const SceneNode& n = *c.node();
    const Vec3 scale = glm::abs(n.lossyScale());
    return {n.transformPoint(c.center), n.rotation(),
            glm::max(glm::abs(c.size) * scale * 0.5f, Vec3(0.0005f))};
}

BodyKind wantedKind(Rigidbody* rb) {
    if (!rb || !rb->enabled()) return BodyKind::Kinematic;
    return rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world, const PhysicsSettings& settings)
    : m_world(world), m_physics(settings) {
    m_owners.reserve(m_physics.settings().expectedBodies);
}

PhysicsSystem::~PhysicsSystem() {
    // Bodies belong to this world; let the colliders forget them before it goes.
    for (BoxCollider* c : BoxCollider::enabledColliders())
        if (c->bodyWorld == &m_physics) {
            // Resets the fields without destroying the body, as the whole world is going. A
            // collider that kept the pointer would call into a dead world in its next releaseBody.
            c->body = {};
            c->bodyWorld = nullptr;
        }
}

void PhysicsSystem::sync(BoxCollider& c) {
    Rigidbody* rb = c.getComponent<Rigidbody>();
    const BodyKind kind = wantedKind(rb);
    // A new body is needed when the collider has none, has one in another world, or its body was
    // destroyed. isAlive comes last because an id means something only in the world that issued
    // it.
    const bool created = !c.body.valid() || c.bodyWorld != &m_physics || !m_physics.isAlive(c.body);
    if (created) {
        const BoxPose pose = boxPose(c);
        BodyDesc desc;
        desc.kind = kind;
        desc.halfExtents = pose.halfExtents;
        desc.position = pose.position;
        desc.rotation = pose.rotation;
        desc.mass = rb ? rb->mass : 1.0f;
        desc.isTrigger = c.isTrigger;
        c.body = m_physics.createBody(desc);
        if (c.body.valid()) {
            // The list is indexed by slot, so a body in slot 130 needs 131 entries.
            if (m_owners.size() <= c.body.index) m_owners.resize(c.body.index + 1);
            m_owners[c.body.index] = {c.body, &c};
        }
        c.bodyWorld = &m_physics;
        c.syncedTransformVersion = c.node()->transformVersion();
    } else if (m_physics.kind(c.body) != kind) {
        // On a change of kind the body restarts at the node's pose, set at once and not as a
        // target to move towards.
        const BoxPose pose = boxPose(c);
        m_physics.setKind(c.body, kind);
        m_physics.setPose(c.body, pose.position, pose.rotation);
        c.syncedTransformVersion = c.node()->transformVersion();
    } else if (kind == BodyKind::Kinematic && c.syncedTransformVersion != c.node()->transformVersion()) {
        const BoxPose pose = boxPose(c);
        // A target, unlike setPose, makes the box move there during the step, so it pushes the
        // dynamic bodies it meets.
        m_physics.setKinematicTarget(c.body, pose.position, pose.rotation);
        m_physics.setBoxHalfExtents(c.body, pose.halfExtents);
        c.syncedTransformVersion = c.node()->transformVersion();
    }
    // Runs after the body exists and has its kind, so requests made before the first sync are not
    // lost. Each is applied once and then reset; while the collider is kinematic they stay
    // pending.
    if (rb && kind == BodyKind::Dynamic) {
        if (rb->m_pendingPosition) m_physics.setPose(c.body, *rb->m_pendingPosition, c.node()->rotation());
        if (rb->m_pendingVelocity) m_physics.setLinearVelocity(c.body, *rb->m_pendingVelocity);
        if (rb->m_pendingAngular) m_physics.setAngularVelocity(c.body, *rb->m_pendingAngular);
        rb->m_pendingPosition.reset();
        rb->m_pendingVelocity.reset();
        rb->m_pendingAngular.reset();
    }
}

void PhysicsSystem::writeBack(BoxCollider& c) {
    if (m_physics.kind(c.body) != BodyKind::Dynamic) return;
    const auto pose = m_physics.interpolatedPose(c.body);
    if (!pose) return;
    SceneNode& n = *c.node();
    n.setRotation(pose->rotation);
    // The body's position is the centre of the box, so the scaled and rotated offset is taken off:
    // unrotated, with centre (0, 1, 0), scale 2 and the body at y = 5, the node lands at y = 3.
    n.setPosition(pose->position - pose->rotation * (c.center * n.lossyScale()));
    // Read after both writes, so that they do not count as a move of the node by someone else.
    c.syncedTransformVersion = n.transformVersion();
    if (auto* rb = c.getComponent<Rigidbody>())
        if (auto v = m_physics.linearVelocity(c.body)) rb->m_velocity = *v;
}

void PhysicsSystem::physics(float dt) {
    const auto& colliders = BoxCollider::enabledColliders();
    for (BoxCollider* c : colliders)
        if (c->node()->world() == &m_world) sync(*c);
    m_physics.step(dt);
    for (BoxCollider* c : colliders)
        if (c->bodyWorld == &m_physics) writeBack(*c);
    // Comes last, so collision hooks see nodes that already have this frame's poses.
    dispatchContacts();
}

void PhysicsSystem::dispatchContacts() {
    m_physics.forEachContactBegin([this](const ContactEvent& e) {
        BoxCollider* a = colliderOf(e.a);
        BoxCollider* b = colliderOf(e.b);
        // A hook run for an earlier event may have destroyed one of these colliders.
        if (!a || !b) return;
        // The event holds a's velocity minus b's, so a's node gets it unchanged and b's node gets
        // it negated.
        m_world.dispatchCollision(a->node(), Collision{b->node(), e.point, e.relativeVelocity});
        // The first side's hooks may have destroyed either collider.
        if (colliderOf(e.a) == a && colliderOf(e.b) == b)
            m_world.dispatchCollision(b->node(), Collision{a->node(), e.point, -e.relativeVelocity});
    });
}

BoxCollider* PhysicsSystem::rayCast(const Vec3& origin, const Vec3& direction, float maxDistance) const {
    const auto hit = m_physics.rayCast(origin, direction, maxDistance);
    return hit ? colliderOf(hit->body) : nullptr;
}

// The full id is compared because slots are reused: an entry for index 3, generation 1 must not
// answer for a body with index 3, generation 2. Dead or unknown bodies give null.
BoxCollider* PhysicsSystem::colliderOf(BodyId body) const {
    if (body.index >= m_owners.size() || !m_physics.isAlive(body)) return nullptr;
    const BodyOwner& owner = m_owners[body.index];
    return owner.body == body ? owner.collider : nullptr;
}

} // namespace engine
