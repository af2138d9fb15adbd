// The screen side of full-screen ads: the networks hand an ad to it and learn how it ended.
#pragma once

#include <functional>

#include "engine/platform/ads/AdOutcome.h"
#include "engine/platform/ads/AdShowRequest.h"

namespace engine {

/// Implemented by the full-screen ad page of the UI and by the headless presenter. Main thread
/// only. A presenter shows one ad at a time, marked as an advertisement, with its countdown and a
/// close button, and calls `done` exactly once, on the main thread, when the ad leaves the screen.
/// A tap on an interstitial follows its link and ends it; a tap on a rewarded video follows the
/// link while the video goes on, so it can still be watched to the end. It must outlive the
/// networks that present through it.
class AdPresenter {
public:
    using Done = std::function<void(const AdOutcome&)>;

    virtual ~AdPresenter() = default;
    /// False (and `done` is dropped uncalled) when another ad is on screen or there is nowhere to
    /// show it.
    virtual bool present(const AdShowRequest& request, Done done) = 0;
    virtual bool presenting() const = 0;
};

} // namespace engine
