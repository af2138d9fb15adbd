// Local interstitial: load, present, report the end.
#include "engine/platform/ads/desktop/DesktopMobileInterstitialAd.h"

namespace engine {

// Loads through the shared ad base and shows by giving it two steps, one that raises opening and
// one that turns the outcome into the closing events.
void DesktopMobileInterstitialAd::load(const MobileAdRequest&) {
    startLoad();
}

void DesktopMobileInterstitialAd::show() {
    startShow(
        AdFormat::Interstitial,
        [](const MobileAdEvents& e) {
            if (e.opening) e.opening();
        },
        [](const AdOutcome& outcome) -> Raise {
            // Copies the click flag, because the returned function can outlive the outcome
            // reference.
            return [clicked = outcome.clicked](const MobileAdEvents& e) {
                if (clicked && e.leftApplication) e.leftApplication();
                if (e.closed) e.closed();
            };
        });
}

} // namespace engine
