// How a presented full-screen ad ended.
#pragma once

namespace engine {

/// Reported once per presented ad, when it leaves the screen.
struct AdOutcome {
    bool watchedToEnd = false; ///< the countdown ran out before the ad closed (earns a reward)
    bool clicked = false;      ///< the viewer followed the ad's link (leaves the app on a phone)
    float secondsWatched = 0.0f;
};

} // namespace engine
