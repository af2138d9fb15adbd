// How both ad-network adapters tell the ad policy whether a full-screen ad it asked for went on screen.
#pragma once

#include <cstdint>
#include <functional>

/// Names one show asked of a network, so that its answer finds it whatever else was asked, answered
/// or dropped meanwhile. 0: no show was asked.
using ShowTicket = std::uint64_t;

/// A ticket no show of this process has had. Main thread only.
inline ShowTicket NewShowTicket() {
    static ShowTicket last = 0;
    return ++last;
}

/// `ticket` is the show's. opened true: the network reports the ad on screen. false: the show was
/// refused (another ad is up, nowhere to show it, no connection) and nothing more follows for it.
using OnShowResult = std::function<void(ShowTicket ticket, bool opened)>;
