// Resumes waiting routines; a routine awaiting a child drives that child from its own entry.
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {
namespace {

Routine::Handle childOf(Routine::Handle h) {
    const RoutineWait& w = h.promise().wait;
    if (w.kind != RoutineWait::Kind::Child || !w.child) return {};
    return Routine::Handle::from_address(w.child.address());
}

void destroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle child = childOf(h);
        h.destroy();
        h = child;
    }
}

bool waitIsOver(const RoutineWait& w, double now) {
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::Seconds:
        return now >= w.deadline;
    case RoutineWait::Kind::Until:
        return !w.condition || w.condition();
    case RoutineWait::Kind::Child:
        return false;
    }
    return true;
}

// Advances h by at most one resumption of each routine in its chain; true once h has finished.
bool advance(Routine::Handle h, double now) {
    if (Routine::Handle child = childOf(h)) {
        if (!advance(child, now)) return false;
        child.destroy();
        h.promise().wait = RoutineWait{};
        h.resume();
        return h.done();
    }
    if (!waitIsOver(h.promise().wait, now)) return false;
    h.resume();
    return h.done();
}

} // namespace

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    m_entries.push_back({owner ? owner->cell() : nullptr, h});
}

bool RoutineScheduler::ownerGone(const Entry& e) const {
    if (!e.owner) return false;
    auto* owner = static_cast<Component*>(e.owner->object);
    // Like the engine: routines stop with their component and when its node is deactivated.
    return !owner || owner->isDestroyPending() || !owner->node() || !owner->node()->activeInHierarchy();
}

void RoutineScheduler::resumeDue(double now) {
    m_resuming = true;
    // Routines started while resuming are appended and first resumed on the next frame.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_entries[i].handle) continue;
        if (m_entries[i].stopRequested || ownerGone(m_entries[i])) {
            destroyChain(m_entries[i].handle);
            m_entries[i].handle = {};
            continue;
        }
        Routine::Handle h = m_entries[i].handle;
        const bool finished = advance(h, now);
        // The routine may have started others (the vector may have grown) or stopped itself.
        Entry& e = m_entries[i];
        if (finished) {
            h.destroy();
            e.handle = {};
        } else if (e.stopRequested) {
            destroyChain(h);
            e.handle = {};
        }
    }
    m_resuming = false;
    dropFinished();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (Entry& e : m_entries) {
        if (!e.handle || !e.owner || e.owner->object != owner) continue;
        if (m_resuming) {
            e.stopRequested = true; // it may be the routine running right now
        } else {
            destroyChain(e.handle);
            e.handle = {};
        }
    }
    if (!m_resuming) dropFinished();
}

void RoutineScheduler::clear() {
    for (Entry& e : m_entries)
        if (e.handle) destroyChain(e.handle);
    m_entries.clear();
}

void RoutineScheduler::dropFinished() {
    std::erase_if(m_entries, [](const Entry& e) { return !e.handle; });
}

} // namespace engine
