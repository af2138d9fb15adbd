// Begin and end events from the manifolds of each internal step.
#include "engine/physics/detail/ContactTracker.h"

#include "engine/physics/detail/BulletConvert.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// Widening the index before the shift matters, since shifting a 32-bit value by 32 is undefined.
// With the index in the high half, ids sort by index first and generation second: index 2,
// generation 3 packs to 0x0000000200000003.
std::uint64_t pack(BodyId id) {
    return std::uint64_t(id.index) << 32 | id.generation;
}
BodyId unpack(std::uint64_t packed) {
    return {static_cast<std::uint32_t>(packed >> 32), static_cast<std::uint32_t>(packed)};
}

// Relies on the body's two Bullet user indices holding the BodyId's index and generation; the
// casts keep their bits unchanged.
std::uint64_t packedIdOf(const btCollisionObject& object) {
    return pack({static_cast<std::uint32_t>(object.getUserIndex()),
                 static_cast<std::uint32_t>(object.getUserIndex2())});
}

// Includes the part that spin adds at the point. Bullet wants the offset from the centre of mass,
// hence the subtraction; an object that is not a rigid body counts as standing still.
btVector3 surfaceVelocity(const btCollisionObject& object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

/// The manifold point with the smallest distance, or -1 when none is within reach.
int deepestPoint(const btPersistentManifold& manifold, float reach) {
    int deepest = -1;
    // Starting at reach makes the limit inclusive. Penetration is a negative distance, so with
    // reach 0.02 the distances 0.03, -0.01 and 0.01 pick index 1.
    btScalar best = reach;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btScalar distance = manifold.getContactPoint(i).getDistance();
        if (distance <= best) {
            best = distance;
            deepest = i;
        }
    }
    return deepest;
}

} // namespace

ContactTracker::ContactTracker(float contactDistance, std::size_t expectedPairs)
    : m_contactDistance(contactDistance) {
    m_previous.reserve(expectedPairs);
    m_current.reserve(expectedPairs);
    m_begins.reserve(expectedPairs);
    m_ends.reserve(expectedPairs);
    m_forgotten.reserve(64);
}

void ContactTracker::clearEvents() {
    m_begins.clear();
    m_ends.clear();
}

// Only queues the id; the next gather silences its pairs and then empties the list.
void ContactTracker::forget(BodyId body) {
    m_forgotten.push_back(pack(body));
}

// The order matters: the forgotten ids must be sorted before reportChanges searches them and may
// be cleared only after it. The swap comes last, making this step's set the next one's baseline
// and leaving the old vector's memory for reuse.
void ContactTracker::gather(btDispatcher& dispatcher) {
    collectTouching(dispatcher);
    std::sort(m_forgotten.begin(), m_forgotten.end());
    reportChanges();
    m_forgotten.clear();
    m_previous.swap(m_current);
}

// An empty current set makes reportChanges end every previous pair, apart from those of forgotten
// bodies.
void ContactTracker::gatherNothingTouching() {
    m_current.clear();
    std::sort(m_forgotten.begin(), m_forgotten.end());
    reportChanges();
    m_forgotten.clear();
    m_previous.swap(m_current);
}

void ContactTracker::collectTouching(btDispatcher& dispatcher) {
    m_current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int deepest = deepestPoint(manifold, m_contactDistance);
        if (deepest < 0) continue;
        Touch touch;
        touch.a = packedIdOf(*manifold.getBody0());
        touch.b = packedIdOf(*manifold.getBody1());
        touch.manifold = &manifold;
        touch.point = deepest;
        // One order per pair lets it match itself across steps whichever way round Bullet stores
        // it; the flag lets beginEvent find the manifold's own order again.
        if (touch.b < touch.a) {
            std::swap(touch.a, touch.b);
            touch.swapped = true;
        }
        m_current.push_back(touch);
    }
    const auto less = [](const Touch& l, const Touch& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; };
    const auto same = [](const Touch& l, const Touch& r) { return l.a == r.a && l.b == r.b; };
    // Sorting brings duplicates side by side, as std::unique needs, and gives reportChanges the
    // order its merge depends on.
    std::sort(m_current.begin(), m_current.end(), less);
    // A pair can have two manifolds in one step (a predicted one for a fast body); it is one contact.
    m_current.erase(std::unique(m_current.begin(), m_current.end(), same), m_current.end());
}

void ContactTracker::reportChanges() {
    auto before = m_previous.begin();
    auto now = m_current.begin();
    // Walks both sorted sets together. With before {(1,2), (1,5)} and now {(1,2), (3,4)}, the
    // shared (1,2) is skipped, (1,5) is smaller than (3,4) and ends, then (3,4) begins.
    while (before != m_previous.end() || now != m_current.end()) {
        // The end checks come first so that neither iterator is dereferenced past its set; the
        // loop condition guarantees that at least one still has an entry.
        const bool onlyBefore =
            now == m_current.end() ||
            (before != m_previous.end() && (before->a != now->a ? before->a < now->a : before->b < now->b));
        const bool onlyNow =
            !onlyBefore && (before == m_previous.end() || before->a != now->a || before->b != now->b);
        if (onlyBefore) {
            // An end event uses only the ids, because the manifold pointer kept from the earlier
            // step may no longer be valid.
            if (!involvesForgotten(*before)) m_ends.push_back(endEvent(*before));
            ++before;
        } else if (onlyNow) {
            if (!involvesForgotten(*now)) m_begins.push_back(beginEvent(*now));
            ++now;
        } else {
            ++before;
            ++now;
        }
    }
}

ContactEvent ContactTracker::beginEvent(const Touch& touch) const {
    const btPersistentManifold& manifold = *touch.manifold;
    const btManifoldPoint& point = manifold.getContactPoint(touch.point);
    const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
    // Bullet's normal lies on the manifold's second body and points towards its first.
    const btVector3 normal = touch.swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
    // Undoes the swap so that bodyA is the body named by event.a.
    const btCollisionObject& bodyA = touch.swapped ? *manifold.getBody1() : *manifold.getBody0();
    const btCollisionObject& bodyB = touch.swapped ? *manifold.getBody0() : *manifold.getBody1();
    ContactEvent event = endEvent(touch);
    event.point = fromBullet(where);
    event.normal = fromBullet(normal);
    // Velocity of a as seen from b. The normal points from b towards a, so an approach gives a
    // negative dot product: a falling at 3 onto a resting b has normal (0,1,0), velocity (0,-3,0)
    // and product -3.
    event.relativeVelocity = fromBullet(surfaceVelocity(bodyA, where) - surfaceVelocity(bodyB, where));
    return event;
}

ContactEvent ContactTracker::endEvent(const Touch& touch) {
    ContactEvent event;
    event.a = unpack(touch.a);
    event.b = unpack(touch.b);
    return event;
}

// The binary searches need m_forgotten sorted, which both gather variants see to before reporting.
bool ContactTracker::involvesForgotten(const Touch& touch) const {
    if (m_forgotten.empty()) return false;
    return std::binary_search(m_forgotten.begin(), m_forgotten.end(), touch.a) ||
           std::binary_search(m_forgotten.begin(), m_forgotten.end(), touch.b);
}

} // namespace engine
