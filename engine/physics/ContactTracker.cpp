// Begin and end events from the manifolds of each internal step.
#include "engine/physics/ContactTracker.h"

#include "engine/physics/BulletConvert.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// Turns the contact manifolds of each internal step into begin and end events.
// ContactGatheringWorld calls gather just before the solver, so the velocities read are those
// before the impact. gather reduces each manifold to its deepest point, sorts and merges the
// pairs, then walks them alongside the previous step's list: pairs found only in the new list
// began, pairs found only in the old one ended. Both lists must be in this same order, by a and
// then b. Events pile up until clearEvents, forgotten bodies only until the next gather.
bool pairLess(const ContactEvent& l, const ContactEvent& r) {
    if (l.a != r.a) return l.a < r.a;
    return l.b < r.b;
}

bool samePair(const ContactEvent& l, const ContactEvent& r) { return l.a == r.a && l.b == r.b; }

// The slot index and the generation travel in Bullet's two user indices, which are signed, hence
// the casts.
BodyId bodyIdOf(const btCollisionObject& object) {
    return {static_cast<std::uint32_t>(object.getUserIndex()), static_cast<std::uint32_t>(object.getUserIndex2())};
}

// Includes the part due to spin, which is why the offset from the centre of mass is passed. An
// object that is not a rigid body counts as still.
btVector3 surfaceVelocity(const btCollisionObject& object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

/// The manifold point with the smallest distance, or -1 when none is within reach.
int deepestPoint(const btPersistentManifold& manifold, float reach) {
    int deepest = -1;
    btScalar best = reach;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btScalar distance = manifold.getContactPoint(i).getDistance();
        // Starting best at the reach filters and searches in one pass: with reach 0.005, distances
        // 0.01, 0.002 and -0.001 select index 2. On a tie the later point wins.
        if (distance <= best) {
            best = distance;
            deepest = i;
        }
    }
    return deepest;
}

ContactEvent eventFrom(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    const btCollisionObject& first = *manifold.getBody0();
    const btCollisionObject& second = *manifold.getBody1();
    const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
    ContactEvent event;
    event.a = bodyIdOf(first);
    event.b = bodyIdOf(second);
    event.userDataA = first.getUserPointer();
    event.userDataB = second.getUserPointer();
    event.point = fromBullet(where);
    // Bullet's normal lies on the second body and points towards the first.
    event.normal = fromBullet(point.m_normalWorldOnB);
    event.relativeVelocity = fromBullet(surfaceVelocity(first, where) - surfaceVelocity(second, where));
    // Puts the smaller id first. The normal and the relative velocity run from b to a, so they
    // flip with the swap; the midpoint stays the same either way.
    if (event.b < event.a) {
        std::swap(event.a, event.b);
        std::swap(event.userDataA, event.userDataB);
        event.normal = -event.normal;
        event.relativeVelocity = -event.relativeVelocity;
    }
    return event;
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

// Only queues the id; the next gather uses it to hold back events of that body and then empties
// the queue.
void ContactTracker::forget(BodyId body) { m_forgotten.push_back(body); }

void ContactTracker::gather(btDispatcher& dispatcher) {
    collectTouching(dispatcher);
    sortAndMerge();
    // isForgotten does a binary search, so the ids must be sorted before reportChanges runs.
    std::sort(m_forgotten.begin(), m_forgotten.end());
    reportChanges();
    m_forgotten.clear();
    // This step's pairs become the baseline of the next one. Swapping keeps the capacity of both
    // vectors, and collectTouching clears the stale entries left in m_current.
    m_previous.swap(m_current);
}

void ContactTracker::collectTouching(btDispatcher& dispatcher) {
    m_current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int deepest = deepestPoint(manifold, m_contactDistance);
        if (deepest >= 0) m_current.push_back(eventFrom(manifold, manifold.getContactPoint(deepest)));
    }
}

void ContactTracker::sortAndMerge() {
    // unique removes only adjacent duplicates, so equal pairs have to be brought together first.
    std::sort(m_current.begin(), m_current.end(), pairLess);
    // Shapes made of several parts can give one pair several manifolds; the pair is reported once.
    m_current.erase(std::unique(m_current.begin(), m_current.end(), samePair), m_current.end());
}

// Merges two sorted lists in one walk. With pairs (1,2) and (1,3) before and (1,3) and (2,3) now,
// (1,2) ends, (1,3) advances both sides without an event and (2,3) begins.
void ContactTracker::reportChanges() {
    auto before = m_previous.begin();
    auto now = m_current.begin();
    while (before != m_previous.end() || now != m_current.end()) {
        if (now == m_current.end() || (before != m_previous.end() && pairLess(*before, *now))) {
            if (!involvesForgotten(*before)) m_ends.push_back(*before);
            ++before;
        } else if (before == m_previous.end() || pairLess(*now, *before)) {
            if (!involvesForgotten(*now)) m_begins.push_back(*now);
            ++now;
        } else {
            ++before;
            ++now;
        }
    }
}

bool ContactTracker::isForgotten(BodyId body) const {
    return std::binary_search(m_forgotten.begin(), m_forgotten.end(), body);
}

bool ContactTracker::involvesForgotten(const ContactEvent& pair) const {
    return !m_forgotten.empty() && (isForgotten(pair.a) || isForgotten(pair.b));
}

} // namespace engine
