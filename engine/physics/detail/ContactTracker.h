// Turns the contacts of each internal step into begin and end events by comparing with the step before.
#pragma once

#include "engine/physics/BodyId.h"
#include "engine/physics/ContactEvent.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace engine {

/// Keeps the sorted set of touching pairs of the last internal step. Each gather builds the new set
/// from the narrowphase manifolds and reports the pairs that appeared (begins) and vanished (ends).
/// Events pile up over the internal steps of one frame and are cleared when the next frame steps.
/// Work per gather is O(p log p) in the touching pairs, and only new pairs pay for the event details;
/// nothing is allocated once the vectors have grown to the scene's size.
class ContactTracker {
public:
    ContactTracker(float contactDistance, std::size_t expectedPairs);

    /// Forgets the events of the previous frame; called once at the start of each frame's stepping.
    void clearEvents();
    /// A destroyed body: its pairs end silently instead of being reported.
    void forget(BodyId body);
    /// Called once per internal step, after the narrowphase and before the solver, so the velocities
    /// read for the events are those of the approach.
    void gather(btDispatcher& dispatcher);
    /// A step in which nothing can touch (no dynamic body): the pairs touching before end.
    void gatherNothingTouching();

    std::span<const ContactEvent> begins() const { return m_begins; }
    std::span<const ContactEvent> ends() const { return m_ends; }
    /// Pairs touching after the last internal step.
    std::size_t touchingPairCount() const { return m_previous.size(); }

private:
    /// One touching pair, ordered so that `a` is the smaller id.
    struct Touch {
        std::uint64_t a = 0; ///< BodyId packed as index << 32 | generation, for cheap ordering
        std::uint64_t b = 0;
        const btPersistentManifold* manifold = nullptr; ///< valid during the gather that found it only
        int point = 0;                                  ///< its deepest point
        bool swapped = false;                           ///< a is the manifold's second body
    };

    void collectTouching(btDispatcher& dispatcher);
    void reportChanges();
    ContactEvent beginEvent(const Touch& touch) const;
    static ContactEvent endEvent(const Touch& touch);
    bool involvesForgotten(const Touch& touch) const;

    float m_contactDistance;
    std::vector<Touch> m_previous;          ///< touching pairs of the last step, sorted by (a, b)
    std::vector<Touch> m_current;           ///< being built for this step
    std::vector<std::uint64_t> m_forgotten; ///< packed ids destroyed since the last gather
    std::vector<ContactEvent> m_begins;
    std::vector<ContactEvent> m_ends;
};

} // namespace engine
