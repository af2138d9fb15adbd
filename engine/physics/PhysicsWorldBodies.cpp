// PhysicsWorld: creating, changing, reading and destroying bodies.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/BodySlot.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactGatheringWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The thinnest box side, half of it: thinner slivers are rounded up so Bullet's box stays well formed.
constexpr float kSmallestHalfExtent = 0.0005f;

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Works axis by axis, so one bad side does not disturb the other two. For example, (0.5, -1,
// 0.0002) becomes (0.5, 0.0005, 0.0005).
Vec3 checkedHalfExtents(const Vec3& halfExtents) {
    Vec3 checked = halfExtents;
    bool bad = false;
    for (int axis = 0; axis < 3; ++axis) {
        // The negated comparison also catches NaN, which fails every ordering test; infinity needs
        // the second check.
        if (!(checked[axis] > 0.0f) || !std::isfinite(checked[axis])) {
            bad = true;
            checked[axis] = kSmallestHalfExtent;
        }
        // A positive but too thin side is raised here without setting bad, so it causes no
        // warning.
        checked[axis] = std::max(checked[axis], kSmallestHalfExtent);
    }
    if (bad)
        Log::warning("PhysicsWorld: box half extents must be positive; replaced by the smallest box side");
    return checked;
}

// The fallback to the origin matters to createBody, which must always produce a body. setPose and
// setKinematicTarget refuse a non-finite position before they convert anything.
Vec3 checkedPosition(const Vec3& position) {
    if (isFinite(position)) return position;
    Log::warning("PhysicsWorld: body position must be finite; using the origin");
    return Vec3(0.0f);
}

// A NaN component makes the length NaN, which fails the first test, so one check covers zero, NaN
// and infinite input. A quaternion of length 2 is divided by 2 and keeps its rotation.
Quat checkedRotation(const Quat& rotation) {
    const float length = glm::length(rotation);
    if (length > 0.0f && std::isfinite(length)) return rotation / length;
    Log::warning("PhysicsWorld: body rotation must be a finite, non-zero quaternion; using none");
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float checkedMass(const BodyDesc& desc) {
    if (desc.mass > 0.0f && std::isfinite(desc.mass)) return desc.mass;
    // Only a dynamic body uses its mass now; others keep 1 kg in case they turn dynamic later.
    if (desc.kind == BodyKind::Dynamic)
        Log::warning("PhysicsWorld: a dynamic body needs a positive mass; using 1");
    return 1.0f;
}

// Applied before the range limits in createBody because std::clamp returns NaN unchanged and
// std::max lets infinity through.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Zero is skipped on wrap-around: after 4294967295 the sum overflows to 0 and the slot continues
// at 1.
std::uint32_t nextGeneration(std::uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

float smallest(const btVector3& v) {
    return static_cast<float>(v[v.minAxis()]);
}

} // namespace

// An id matches only while its slot is occupied and the generation is unchanged, so an old id
// fails even after its index has been reused. The pointer leads into m_slots and must not be held
// across createBody, which can grow that vector and move the slots.
BodySlot* PhysicsWorld::liveSlot(BodyId id) {
    if (id.index >= m_slots.size()) return nullptr;
    BodySlot& slot = m_slots[id.index];
    return slot.live() && slot.generation == id.generation ? &slot : nullptr;
}

const BodySlot* PhysicsWorld::liveSlot(BodyId id) const {
    // The cast lets both overloads share one lookup; the non-const one modifies nothing itself.
    return const_cast<PhysicsWorld*>(this)->liveSlot(id);
}

BodySlot* PhysicsWorld::liveSlotOfKind(BodyId id, BodyKind kind) {
    BodySlot* slot = liveSlot(id);
    return slot && slot->kind == kind ? slot : nullptr;
}

bool PhysicsWorld::isAlive(BodyId id) const {
    return liveSlot(id) != nullptr;
}

// Reuses the most recently freed index first and grows m_slots only when none is free. Growth may
// move the slots, but bodies and shapes are separate heap objects, so the addresses Bullet holds
// stay valid.
std::uint32_t PhysicsWorld::takeFreeSlot() {
    if (m_freeSlots.empty()) {
        m_slots.emplace_back();
        return static_cast<std::uint32_t>(m_slots.size() - 1);
    }
    const std::uint32_t index = m_freeSlots.back();
    m_freeSlots.pop_back();
    return index;
}

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    const std::uint32_t index = takeFreeSlot();
    BodySlot& slot = m_slots[index];
    slot.halfExtents = checkedHalfExtents(desc.halfExtents);
    slot.shape = std::make_unique<btBoxShape>(toBullet(slot.halfExtents));
    // The body starts with zero mass and no motion state, so its pose lives in the body itself.
    // applyKind gives it its real mass, inertia and flags below.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, slot.shape.get());
    info.m_startWorldTransform = toBullet(checkedPosition(desc.position), checkedRotation(desc.rotation));
    info.m_friction = std::max(0.0f, finiteOr(desc.friction, BodyDesc{}.friction));
    info.m_restitution = std::max(0.0f, finiteOr(desc.restitution, BodyDesc{}.restitution));
    info.m_linearDamping = std::clamp(finiteOr(desc.linearDamping, BodyDesc{}.linearDamping), 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(finiteOr(desc.angularDamping, BodyDesc{}.angularDamping), 0.0f, 1.0f);
    slot.body = std::make_unique<btRigidBody>(info);
    // Index and generation are stored on the body so that a Bullet collision object can be traced
    // back to its BodyId. They cannot fall out of date, because the generation changes only in
    // destroyBody, which also deletes the body.
    slot.body->setUserIndex(static_cast<int>(index));
    slot.body->setUserIndex2(static_cast<int>(slot.generation));
    // Bullet still detects contacts for such a body but does not push anything apart because of
    // them.
    if (desc.isTrigger)
        slot.body->setCollisionFlags(slot.body->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
    slot.mass = checkedMass(desc);
    slot.filter = desc.filter;
    // The kind must be settled before insertion: Bullet's addRigidBody reads the static and
    // kinematic flags to choose default filters and to decide whether gravity applies.
    applyKind(slot, desc.kind);
    addToWorld(slot);
    ++m_bodyCount;
    if (slot.kind == BodyKind::Dynamic) ++m_dynamicBodies;
    if (slot.filter) ++m_filteredBodies;
    return {index, slot.generation};
}

bool PhysicsWorld::destroyBody(BodyId id) {
    BodySlot* slot = liveSlot(id);
    if (!slot) return false;
    // The world keeps raw pointers to the body, so it has to let go before the body is freed. The
    // body in turn points at its shape, hence the body is reset first and the shape second.
    m_world->removeRigidBody(slot->body.get());
    if (slot->kind == BodyKind::Dynamic) --m_dynamicBodies;
    if (slot->filter) --m_filteredBodies;
    slot->body.reset();
    slot->shape.reset();
    slot->hasTarget = false;
    // This makes every copy of the id stale. The contact tracker is still given the old id, the
    // one this body was known by.
    slot->generation = nextGeneration(slot->generation);
    m_contacts->forget(id);
    m_freeSlots.push_back(id.index);
    --m_bodyCount;
    return true;
}

void PhysicsWorld::addToWorld(BodySlot& slot) {
    if (slot.filter)
        m_world->addRigidBody(slot.body.get(), slot.filter->group, slot.filter->mask);
    else
        m_world->addRigidBody(slot.body.get());
    // With both poses equal, blending between steps has no earlier position to start from, so the
    // body does not appear to slide in.
    slot.previous = slot.body->getWorldTransform();
}

// Both callers run this while the body is outside the world and insert it afterwards, since Bullet
// sorts bodies by these flags on insertion.
void PhysicsWorld::applyKind(BodySlot& slot, BodyKind kind) {
    btRigidBody& body = *slot.body;
    // Everything except the two kind flags is carried over, so a trigger remains a trigger when
    // its kind changes.
    const int otherFlags = body.getCollisionFlags() &
                           ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    slot.kind = kind;
    slot.hasTarget = false;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // setMassProps sets or clears the static flag by the mass, so the flags are written after it.
    if (kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        slot.shape->calculateLocalInertia(slot.mass, inertia);
        body.setMassProps(slot.mass, inertia);
        body.setCollisionFlags(otherFlags);
        // Forced, because Bullet's plain setActivationState does not replace DISABLE_DEACTIVATION,
        // which a formerly kinematic body carries. The timer is cleared so the body does not begin
        // partway towards sleep.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(otherFlags |
                               (kind == BodyKind::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                            : btCollisionObject::CF_STATIC_OBJECT));
        // An owner moves its kinematic body any frame; Bullet must not put it, or what rests on it, to sleep.
        body.forceActivationState(kind == BodyKind::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    body.setInterpolationWorldTransform(body.getWorldTransform());
    applyMotionSettings(slot);
}

void PhysicsWorld::applyMotionSettings(BodySlot& slot) {
    // A fast dynamic sliver could pass through a thin box between two steps; beyond its own half
    // thickness per step Bullet sweeps a sphere that fits inside it and stops it at the first hit.
    const float thinnest =
        slot.kind == BodyKind::Dynamic ? smallest(slot.shape->getHalfExtentsWithMargin()) : 0.0f;
    // A threshold of zero turns the sweep off, as for static and kinematic bodies. A dynamic box
    // with half extents (0.5, 0.1, 0.3) gets a threshold of 0.1 and a sphere radius of 0.09. The
    // values come from the current shape, so this must run again after the shape is replaced.
    slot.body->setCcdMotionThreshold(thinnest);
    slot.body->setCcdSweptSphereRadius(thinnest * 0.9f);
}

std::optional<BodyKind> PhysicsWorld::kind(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    if (!slot) return std::nullopt;
    return slot->kind;
}

bool PhysicsWorld::setKind(BodyId id, BodyKind kind) {
    BodySlot* slot = liveSlot(id);
    if (!slot) return false;
    // Asking for the present kind is a success that changes nothing, so velocity, contacts and a
    // pending target survive.
    if (slot->kind == kind) return true;
    m_world->removeRigidBody(slot->body.get());
    // The count must be adjusted before applyKind overwrites the old kind. Dynamic to static
    // subtracts one, static to dynamic adds one, and static to kinematic leaves it alone.
    if (slot->kind == BodyKind::Dynamic) --m_dynamicBodies;
    if (kind == BodyKind::Dynamic) ++m_dynamicBodies;
    applyKind(*slot, kind);
    addToWorld(*slot);
    return true;
}

bool PhysicsWorld::setKinematicTarget(BodyId id, const Vec3& position, const Quat& rotation) {
    BodySlot* slot = liveSlotOfKind(id, BodyKind::Kinematic);
    if (!slot || !isFinite(position)) return false;
    // While hasTarget is set the index is already listed, so a repeated call just overwrites the
    // destination.
    if (!slot->hasTarget) m_movingKinematics.push_back(id.index);
    slot->hasTarget = true;
    slot->kinematicTo = toBullet(position, checkedRotation(rotation));
    return true;
}

bool PhysicsWorld::setPose(BodyId id, const Vec3& position, const Quat& rotation) {
    BodySlot* slot = liveSlot(id);
    if (!slot || !isFinite(position)) return false;
    btRigidBody& body = *slot->body;
    const btTransform pose = toBullet(position, checkedRotation(rotation));
    body.setWorldTransform(pose);
    // Without this Bullet would read the teleport as a kinematic body's velocity, or blend across it.
    body.setInterpolationWorldTransform(pose);
    // Overwriting the earlier pose keeps interpolation from drawing a slide between the two
    // places, and dropping the target keeps an older kinematic move from pulling the body away
    // again.
    slot->previous = pose;
    slot->hasTarget = false;
    // Refreshes the broadphase bounds now, instead of leaving them at the old place until the next
    // step.
    m_world->updateSingleAabb(&body);
    if (slot->kind == BodyKind::Dynamic) body.activate(true);
    return true;
}

std::optional<BodyPose> PhysicsWorld::pose(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    if (!slot) return std::nullopt;
    const btTransform& transform = slot->body->getWorldTransform();
    return BodyPose{fromBullet(transform.getOrigin()), fromBullet(transform.getRotation())};
}

bool PhysicsWorld::setBoxHalfExtents(BodyId id, const Vec3& halfExtents) {
    BodySlot* slot = liveSlot(id);
    if (!slot) return false;
    const Vec3 checked = checkedHalfExtents(halfExtents);
    // The same box again: keep the shape, the pairs and the contacts (owners sync every frame).
    if (slot->halfExtents == checked) {
        if (slot->kind == BodyKind::Dynamic) slot->body->activate(true);
        return true;
    }
    auto shape = std::make_unique<btBoxShape>(toBullet(checked));
    slot->halfExtents = checked;
    // Taking the body out drops every pair and manifold that still points at the old shape.
    m_world->removeRigidBody(slot->body.get());
    // The body is pointed at the new shape before the assignment below frees the old one.
    slot->body->setCollisionShape(shape.get());
    slot->shape = std::move(shape);
    if (slot->kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        slot->shape->calculateLocalInertia(slot->mass, inertia);
        slot->body->setMassProps(slot->mass, inertia);
        slot->body->updateInertiaTensor();
    }
    applyMotionSettings(*slot);
    // addToWorld overwrites the earlier pose, but a resize does not move the body, so the saved
    // one is put back and blending continues smoothly.
    const btTransform previous = slot->previous;
    addToWorld(*slot);
    slot->previous = previous;
    if (slot->kind == BodyKind::Dynamic) slot->body->activate(true);
    return true;
}

std::optional<Vec3> PhysicsWorld::boxHalfExtents(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    if (!slot) return std::nullopt;
    return fromBullet(slot->shape->getHalfExtentsWithMargin());
}

bool PhysicsWorld::setLinearVelocity(BodyId id, const Vec3& velocity) {
    BodySlot* slot = liveSlotOfKind(id, BodyKind::Dynamic);
    if (!slot || !isFinite(velocity)) return false;
    slot->body->setLinearVelocity(toBullet(velocity));
    // Setting a velocity does not wake a body in Bullet, and a sleeping body is not moved, so the
    // setters and impulses activate it explicitly.
    slot->body->activate(true);
    return true;
}

std::optional<Vec3> PhysicsWorld::linearVelocity(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    if (!slot) return std::nullopt;
    return fromBullet(slot->body->getLinearVelocity());
}

bool PhysicsWorld::setAngularVelocity(BodyId id, const Vec3& radiansPerSecond) {
    BodySlot* slot = liveSlotOfKind(id, BodyKind::Dynamic);
    if (!slot || !isFinite(radiansPerSecond)) return false;
    slot->body->setAngularVelocity(toBullet(radiansPerSecond));
    slot->body->activate(true);
    return true;
}

std::optional<Vec3> PhysicsWorld::angularVelocity(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    if (!slot) return std::nullopt;
    return fromBullet(slot->body->getAngularVelocity());
}

bool PhysicsWorld::applyImpulse(BodyId id, const Vec3& impulse) {
    BodySlot* slot = liveSlotOfKind(id, BodyKind::Dynamic);
    if (!slot || !isFinite(impulse)) return false;
    slot->body->applyCentralImpulse(toBullet(impulse));
    slot->body->activate(true);
    return true;
}

bool PhysicsWorld::applyImpulse(BodyId id, const Vec3& impulse, const Vec3& worldPoint) {
    BodySlot* slot = liveSlotOfKind(id, BodyKind::Dynamic);
    if (!slot || !isFinite(impulse) || !isFinite(worldPoint)) return false;
    // Bullet expects the point as an offset from the centre of mass. With the centre at (0, 2, 0),
    // the world point (1, 2, 0) becomes (1, 0, 0), and an impulse of (0, 0, 3) there adds an
    // angular impulse of (0, -3, 0).
    slot->body->applyImpulse(toBullet(impulse), toBullet(worldPoint) - slot->body->getCenterOfMassPosition());
    slot->body->activate(true);
    return true;
}

// The result tells whether the id is live, not whether anything was asleep: static and kinematic
// bodies return true untouched.
bool PhysicsWorld::wake(BodyId id) {
    BodySlot* slot = liveSlot(id);
    if (!slot) return false;
    if (slot->kind == BodyKind::Dynamic) slot->body->activate(true);
    return true;
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    return slot && slot->kind == BodyKind::Dynamic && !slot->body->isActive();
}

} // namespace engine
