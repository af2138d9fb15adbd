// PhysicsWorld: the Bullet objects, fixed-step stepping, kinematic moves, gravity and ray casts.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletArena.h"
#include "engine/physics/detail/BodySlot.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactGatheringWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PresizedDispatcher.h"
#include "engine/physics/detail/PresizedImpulseSolver.h"
#include "engine/physics/detail/PresizedPairCache.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

/// A frame within this fraction of a whole step counts as reaching it, so frames of exactly one
/// step in float arithmetic run one step each instead of zero and two in turn.
constexpr double kStepTolerance = 1e-4;
/// Rays longer than this are cut to it: Bullet's ray test needs a finite end point.
constexpr float kLongestRay = 1.0e4f;

PhysicsSettings checkedSettings(PhysicsSettings settings) {
    if (!(settings.fixedStep > 0.0f) || !std::isfinite(settings.fixedStep)) {
        Log::warning("PhysicsWorld: fixed step must be positive; using 1/60 s");
        settings.fixedStep = 1.0f / 60.0f;
    }
    if (settings.maxSubSteps < 1) {
        Log::warning("PhysicsWorld: at least one sub-step per frame is needed; using 1");
        settings.maxSubSteps = 1;
    }
    if (!std::isfinite(settings.contactDistance)) settings.contactDistance = 0.005f;
    return settings;
}

/// The first thing a world does, before it makes any Bullet object: Bullet allocates from the arena
/// from now on. Then the settings are checked.
PhysicsSettings arenaInstalledAndChecked(const PhysicsSettings& settings) {
    BulletArena::install();
    return checkedSettings(settings);
}

btTransform blend(const btTransform& from, const btTransform& to, btScalar t) {
    btTransform result;
    result.setOrigin(from.getOrigin().lerp(to.getOrigin(), t));
    result.setRotation(from.getRotation().slerp(to.getRotation(), t));
    return result;
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Bullet's own pools of contact manifolds and pair algorithms, sized like the rest (its default of
/// 4096 each is about 4 MB); a pool that runs out takes more from the heap.
btDefaultCollisionConstructionInfo poolSizes(const PhysicsSettings& settings) {
    btDefaultCollisionConstructionInfo info;
    const int pairs = static_cast<int>(std::max<std::size_t>(settings.expectedContactPairs, 16));
    info.m_defaultMaxPersistentManifoldPoolSize = pairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = pairs;
    return info;
}

/// Bullet's tree broadphase on `pairs`, with room for its ray tests' stack: the first fast body's
/// swept test against the tree (continuous collision) would make it in the middle of a step.
std::unique_ptr<btDbvtBroadphase> presizedBroadphase(btOverlappingPairCache& pairs) {
    auto broadphase = std::make_unique<btDbvtBroadphase>(&pairs);
    for (int i = 0; i < broadphase->m_rayTestStacks.size(); ++i)
        broadphase->m_rayTestStacks[i].reserve(btDbvt::DOUBLE_STACKSIZE);
    return broadphase;
}

} // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : m_settings(arenaInstalledAndChecked(settings)),
      m_contacts(
          std::make_unique<ContactTracker>(m_settings.contactDistance, m_settings.expectedContactPairs)),
      m_configuration(std::make_unique<btDefaultCollisionConfiguration>(poolSizes(m_settings))),
      m_dispatcher(
          std::make_unique<PresizedDispatcher>(m_configuration.get(), m_settings.expectedContactPairs)),
      m_pairs(std::make_unique<PresizedPairCache>(m_settings.expectedContactPairs)),
      m_broadphase(presizedBroadphase(*m_pairs)),
      m_solver(std::make_unique<PresizedImpulseSolver>(m_settings.expectedBodies,
                                                       m_settings.expectedContactPairs)),
      m_world(std::make_unique<ContactGatheringWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                      m_configuration.get(), *m_contacts)) {
    m_world->setGravity(toBullet(m_settings.gravity));
    // Bullet refreshes the bounds of sleeping and static bodies every step unless told not to; every
    // call here that moves such a body refreshes its bounds itself.
    m_world->setForceUpdateAllAabbs(false);
    m_slots.reserve(m_settings.expectedBodies);
    m_freeSlots.reserve(m_settings.expectedBodies);
    m_movingKinematics.reserve(m_settings.expectedBodies);
}

PhysicsWorld::~PhysicsWorld() {
    for (BodySlot& slot : m_slots)
        if (slot.live()) m_world->removeRigidBody(slot.body.get());
    // Bodies and shapes go with m_slots, after the world that referred to them is gone.
    m_world.reset();
}

std::span<const ContactEvent> PhysicsWorld::contactBegins() const {
    return m_contacts->begins();
}

std::span<const ContactEvent> PhysicsWorld::contactEnds() const {
    return m_contacts->ends();
}

std::size_t PhysicsWorld::touchingPairCount() const {
    return m_contacts->touchingPairCount();
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    if (!isFinite(gravity)) {
        Log::warning("PhysicsWorld: gravity must be finite; unchanged");
        return;
    }
    m_settings.gravity = gravity;
    m_world->setGravity(toBullet(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake up under the old gravity.
    for (BodySlot& slot : m_slots) {
        if (!slot.live() || slot.kind != BodyKind::Dynamic) continue;
        slot.body->setGravity(toBullet(gravity));
        slot.body->activate(true);
    }
}

void PhysicsWorld::step(float frameDt) {
    if (m_dispatching) {
        Log::error("PhysicsWorld::step called from a contact callback; ignored");
        return;
    }
    m_contacts->clearEvents();
    m_lastBulletMicros = 0;
    m_lastCoasted = false;
    if (!(frameDt > 0.0f) || !std::isfinite(frameDt)) return;
    m_accumulator += frameDt;
    const int steps = takeDueSteps();
    if (steps == 0) return;
    if (m_dynamicBodies == 0 && m_filteredBodies == 0) {
        m_lastCoasted = true;
        coast(steps);
        return;
    }
    beginKinematicMoves();
    for (int s = 1; s <= steps; ++s) {
        moveKinematicBodies(s, steps);
        if (s == steps) rememberPreviousPoses();
        const auto begin = std::chrono::steady_clock::now();
        [[maybe_unused]] const int ran =
            m_world->stepSimulation(m_settings.fixedStep, 1, m_settings.fixedStep);
        m_lastBulletMicros +=
            std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - begin).count();
        assert(ran == 1 && "a step of exactly the fixed length runs one internal step");
        ++m_stepCount;
    }
    finishKinematicMoves();
}

int PhysicsWorld::takeDueSteps() {
    const double fixed = m_settings.fixedStep;
    double due = std::floor(m_accumulator / fixed + kStepTolerance);
    if (due > m_settings.maxSubSteps) {
        due = m_settings.maxSubSteps;
        m_accumulator = due * fixed;
    }
    m_accumulator = std::max(0.0, m_accumulator - due * fixed);
    return static_cast<int>(due);
}

void PhysicsWorld::beginKinematicMoves() {
    for (std::uint32_t index : m_movingKinematics) {
        BodySlot& slot = m_slots[index];
        if (slot.live() && slot.hasTarget) slot.kinematicFrom = slot.body->getWorldTransform();
    }
}

void PhysicsWorld::moveKinematicBodies(int step, int steps) {
    // Bullet derives a kinematic body's velocity from how far it moved in the step, so each step
    // takes an even share of the way; a jump in the first step would push far too hard, then not at all.
    const btScalar t = btScalar(step) / btScalar(steps);
    for (std::uint32_t index : m_movingKinematics) {
        BodySlot& slot = m_slots[index];
        if (!slot.live() || !slot.hasTarget) continue;
        slot.body->setWorldTransform(step == steps ? slot.kinematicTo
                                                   : blend(slot.kinematicFrom, slot.kinematicTo, t));
    }
}

void PhysicsWorld::finishKinematicMoves() {
    for (std::uint32_t index : m_movingKinematics)
        m_slots[index].hasTarget = false;
    m_movingKinematics.clear();
}

void PhysicsWorld::coast(int steps) {
    // With nothing simulated there is nothing for Bullet to do: no body falls, and kinematic and
    // static boxes never collide with each other (unless filters say otherwise: then it steps). The kinematic
    // boxes are left where and as a step would leave them (their pose, the pose Bullet derives their next
    // velocity from, the velocity of their last share of the way), so that a body simulated in a later frame
    // meets them as if every step had run.
    for (BodySlot& slot : m_slots) {
        if (!slot.live() || slot.kind != BodyKind::Kinematic) continue;
        btRigidBody& body = *slot.body;
        if (!slot.hasTarget) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
            body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        const btTransform from = body.getWorldTransform();
        const btTransform lastShare =
            steps > 1 ? blend(from, slot.kinematicTo, btScalar(steps - 1) / btScalar(steps)) : from;
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(lastShare, slot.kinematicTo, m_settings.fixedStep, linear,
                                           angular);
        body.setWorldTransform(slot.kinematicTo);
        body.setInterpolationWorldTransform(slot.kinematicTo);
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.setInterpolationLinearVelocity(linear);
        body.setInterpolationAngularVelocity(angular);
        slot.previous = slot.kinematicTo;
    }
    finishKinematicMoves();
    // The broadphase still sees every move: its tree and the order in which it finds pairs grow
    // from that history, and the order of the pairs is the order of the contacts the solver works
    // through once bodies fall again, so a world that coasted simulates exactly as one that stepped.
    const auto begin = std::chrono::steady_clock::now();
    m_world->coastStep();
    m_lastBulletMicros =
        std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - begin).count();
    m_stepCount += static_cast<std::uint64_t>(steps);
}

void PhysicsWorld::rememberPreviousPoses() {
    for (BodySlot& slot : m_slots)
        if (slot.live() && slot.kind != BodyKind::Static) slot.previous = slot.body->getWorldTransform();
}

std::optional<BodyPose> PhysicsWorld::interpolatedPose(BodyId id) const {
    const BodySlot* slot = liveSlot(id);
    if (!slot) return std::nullopt;
    if (slot->kind == BodyKind::Static) return pose(id);
    const double fixed = m_settings.fixedStep;
    const btScalar alpha = static_cast<btScalar>(std::clamp(m_accumulator / fixed, 0.0, 1.0));
    const btTransform blended = blend(slot->previous, slot->body->getWorldTransform(), alpha);
    return BodyPose{fromBullet(blended.getOrigin()), fromBullet(blended.getRotation())};
}

std::optional<RayHit> PhysicsWorld::rayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::int32_t groupMask) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f) || !isFinite(origin))
        return std::nullopt;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + direction * (reach / length));
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    // The ray belongs to every group, so only its mask decides what it can hit.
    closest.m_collisionFilterGroup = -1;
    closest.m_collisionFilterMask = groupMask;
    m_world->rayTest(from, to, closest);
    if (!closest.hasHit()) return std::nullopt;
    const btCollisionObject& object = *closest.m_collisionObject;
    RayHit hit;
    hit.body = {static_cast<std::uint32_t>(object.getUserIndex()),
                static_cast<std::uint32_t>(object.getUserIndex2())};
    hit.point = fromBullet(closest.m_hitPointWorld);
    hit.normal = fromBullet(closest.m_hitNormalWorld.normalized());
    hit.distance = static_cast<float>(closest.m_closestHitFraction) * reach;
    return hit;
}

} // namespace engine
