// Rigid-body world over Bullet: box bodies behind generational ids, fixed-step stepping, contact events,
// rays.
#pragma once

#include "engine/math/Types.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/BodyPose.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayHit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;

namespace engine {

class ContactGatheringWorld;
class ContactTracker;
class PresizedImpulseSolver;
class PresizedPairCache;
struct BodySlot;

/// The physics of one scene. Owners create box bodies, get BodyIds back and talk to their bodies only
/// through those ids; an id whose body has been destroyed is ignored by every call (false, none or
/// nullptr), so an owner that outlives its body cannot reach freed memory or another owner's body.
///
/// Each frame the game calls step(frameDt) once. The world advances in whole internal steps of
/// settings().fixedStep, carrying the remainder to the next frame, so a given sequence of frames
/// simulates the same way at any frame rate. Contacts are gathered during the steps and read after
/// step returns, through contactBegins()/contactEnds() or forEachContactBegin/End; they stay valid
/// until the next step. Bodies may be created and destroyed freely between steps, including from
/// inside an event callback.
///
/// Not thread-safe: all calls come from the main thread.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = PhysicsSettings{});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return m_settings; }
    Vec3 gravity() const { return m_settings.gravity; }
    /// Applies to every dynamic body at once and wakes them, so sleeping bodies feel the change.
    void setGravity(const Vec3& gravity);

    /// Advances the world by frameDt seconds of game time (see the class comment). A zero, negative or
    /// non-finite frameDt runs no step but still clears the previous frame's events.
    void step(float frameDt);
    /// Internal steps run since the world was created (including the steps of frames in which no
    /// body was dynamic, which move the kinematic bodies without stepping Bullet).
    std::uint64_t stepCount() const { return m_stepCount; }
    /// Wall time Bullet's own stepping took in the last step() (its internal steps, without the
    /// kinematic moves and contact bookkeeping around them), in microseconds: the floor that the
    /// frame figures compare the whole frame with.
    float lastBulletMicros() const { return m_lastBulletMicros; }
    /// The last step() only coasted: no body was dynamic, Bullet's broadphase alone followed the
    /// kinematic moves.
    bool lastStepCoasted() const { return m_lastCoasted; }

    /// Makes a box body. Bad values are logged and replaced: a non-positive or non-finite half extent
    /// by the smallest box side (1 mm), a dynamic body's non-positive mass by 1 kg, a non-finite pose by
    /// the origin, an unnormalised rotation by its normalised form. Dynamic bodies start at rest, may
    /// fall asleep once resting, and sweep against tunnelling through thin boxes when they move fast.
    /// Kinematic bodies never sleep.
    BodyId createBody(const BodyDesc& desc);
    /// Removes the body at once; its id and any copy of it go stale. Its current contacts end without
    /// end events. Returns false for a stale id.
    bool destroyBody(BodyId id);
    bool isAlive(BodyId id) const;
    std::size_t bodyCount() const { return m_bodyCount; }

    std::optional<BodyKind> kind(BodyId id) const;
    /// Turns the body into another kind, keeping its pose and box; it starts the new kind at rest.
    bool setKind(BodyId id, BodyKind kind);

    /// Where a kinematic body should be at the end of the next internal steps. The body travels there
    /// evenly over the steps of the coming frame, so the bodies it meets are pushed with its real
    /// velocity rather than jumped through. False for other kinds (use setPose).
    bool setKinematicTarget(BodyId id, const Vec3& position, const Quat& rotation);
    /// Teleports the body, with no velocity implied, and wakes it.
    bool setPose(BodyId id, const Vec3& position, const Quat& rotation);
    /// The pose the last internal step left the body in.
    std::optional<BodyPose> pose(BodyId id) const;
    /// The pose blended between the last two internal steps by the time carried over to the next frame:
    /// smooth motion when frames and steps differ in length, at the cost of showing up to one step late.
    /// Static bodies report their pose.
    std::optional<BodyPose> interpolatedPose(BodyId id) const;

    /// Changes the box (same clamping as createBody); a dynamic body's inertia follows and it wakes.
    bool setBoxHalfExtents(BodyId id, const Vec3& halfExtents);
    std::optional<Vec3> boxHalfExtents(BodyId id) const;

    /// Velocities are those of the body's centre; dynamic bodies only for the setters. A kinematic
    /// body reports the velocity it moved with in the last internal step.
    bool setLinearVelocity(BodyId id, const Vec3& velocity);
    std::optional<Vec3> linearVelocity(BodyId id) const;
    bool setAngularVelocity(BodyId id, const Vec3& radiansPerSecond);
    std::optional<Vec3> angularVelocity(BodyId id) const;
    /// Adds an impulse (N s) at the centre, or at a world point (which also spins the body). Dynamic only.
    bool applyImpulse(BodyId id, const Vec3& impulse);
    bool applyImpulse(BodyId id, const Vec3& impulse, const Vec3& worldPoint);
    /// Wakes a sleeping dynamic body (others are always awake or never move).
    bool wake(BodyId id);
    /// True while a dynamic body rests asleep; false for other kinds and stale ids.
    bool isSleeping(BodyId id) const;

    /// The nearest body whose box the ray enters within maxDistance, among bodies whose collision group
    /// shares a bit with groupMask. Triggers are hit too; a box the ray starts inside is not. None for a
    /// zero direction or a non-positive distance; an unlimited distance is cut to 10 km.
    std::optional<RayHit> rayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  std::int32_t groupMask = -1) const;

    /// Pairs that began or stopped touching during the last step (all its internal steps, in order).
    std::span<const ContactEvent> contactBegins() const;
    std::span<const ContactEvent> contactEnds() const;
    /// Pairs touching now.
    std::size_t touchingPairCount() const;

    /// Calls callback(const ContactEvent&) for each begin of the last step. The callback may create and
    /// destroy bodies (later events may then carry stale ids, which every call ignores) but must not step.
    template <class Callback> void forEachContactBegin(Callback&& callback) {
        DispatchScope scope(*this);
        for (const ContactEvent& event : contactBegins())
            callback(event);
    }
    template <class Callback> void forEachContactEnd(Callback&& callback) {
        DispatchScope scope(*this);
        for (const ContactEvent& event : contactEnds())
            callback(event);
    }

private:
    /// Marks event delivery, during which stepping would pull the events from under the loop.
    class DispatchScope {
    public:
        explicit DispatchScope(PhysicsWorld& world) : m_world(world), m_outer(world.m_dispatching) {
            m_world.m_dispatching = true;
        }
        ~DispatchScope() { m_world.m_dispatching = m_outer; }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        PhysicsWorld& m_world;
        bool m_outer;
    };

    BodySlot* liveSlot(BodyId id);
    const BodySlot* liveSlot(BodyId id) const;
    BodySlot* liveSlotOfKind(BodyId id, BodyKind kind);
    std::uint32_t takeFreeSlot();
    void addToWorld(BodySlot& slot);
    void applyKind(BodySlot& slot, BodyKind kind);
    void applyMotionSettings(BodySlot& slot);

    int takeDueSteps();
    void beginKinematicMoves();
    void moveKinematicBodies(int step, int steps);
    void finishKinematicMoves();
    void rememberPreviousPoses();
    /// `steps` internal steps of a world with no dynamic body: the kinematic bodies move and the
    /// broadphase follows them; Bullet's dynamics do not step.
    void coast(int steps);

    PhysicsSettings m_settings;
    std::unique_ptr<ContactTracker> m_contacts;
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<PresizedPairCache> m_pairs; ///< the broadphase's; outlives it
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<PresizedImpulseSolver> m_solver;
    std::unique_ptr<ContactGatheringWorld> m_world;
    std::vector<BodySlot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<std::uint32_t> m_movingKinematics; ///< slots given a target since the last step
    std::size_t m_bodyCount = 0;
    std::size_t m_dynamicBodies = 0;
    std::size_t m_filteredBodies = 0; ///< live bodies with collision filters of their own

    double m_accumulator = 0.0; ///< game time not yet simulated, in seconds
    std::uint64_t m_stepCount = 0;
    float m_lastBulletMicros = 0;
    bool m_lastCoasted = false;
    bool m_dispatching = false;
};

} // namespace engine
