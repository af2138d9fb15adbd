// The life of one ad at a local network: empty, loading, ready, on screen.
#pragma once

#include <cstdint>
#include <mutex>

namespace engine {

/// Thread-safe: loads are requested on the main thread and completed on the event thread. Each
/// load gets a ticket so that a completion arriving after the slot moved on is recognised.
class DesktopAdSlot {
public:
    enum class State { Empty, Loading, Ready, Showing, Destroyed };

    /// Empty -> Loading. The ticket of the new load, or 0 when the slot is not empty.
    std::uint64_t beginLoad();
    /// Loading under `ticket` -> Ready (filled) or Empty. False for a stale or cancelled load.
    bool finishLoad(std::uint64_t ticket, bool filled);
    /// Ready -> Showing.
    bool beginShow();
    /// Back to Ready when the presenter turned the ad away.
    void cancelShow();
    /// Showing -> Empty (the ad is used up).
    void finishShow();
    /// Final: no load completes and nothing shows any more.
    void destroy();

    State state() const;
    bool ready() const { return state() == State::Ready; }

private:
    mutable std::mutex m_mutex;
    State m_state = State::Empty;
    std::uint64_t m_ticket = 0;
};

} // namespace engine
