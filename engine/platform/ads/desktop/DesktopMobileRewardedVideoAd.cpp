// Local rewarded video: load by unit, present, reward a full view.
#include "engine/platform/ads/desktop/DesktopMobileRewardedVideoAd.h"

namespace engine {

DesktopMobileRewardedVideoAd::DesktopMobileRewardedVideoAd(std::weak_ptr<DesktopAdServer> server)
    : DesktopMobileAd(std::move(server), "") {}

void DesktopMobileRewardedVideoAd::load(const MobileAdRequest&, std::string_view adUnitId) {
    // The unit of a load already under way stays: the merged request is served by that load.
    if (state() == DesktopAdSlot::State::Empty) setAdUnitId(std::string(adUnitId));
    startLoad();
}

void DesktopMobileRewardedVideoAd::show() {
    MobileAdReward reward;
    if (const std::shared_ptr<DesktopAdServer> network = server()) {
        const DesktopAdNetworkSettings settings = network->settings();
        reward = MobileAdReward{settings.rewardType, settings.rewardAmount};
    }
    startShow(
        AdFormat::RewardedVideo,
        [](const MobileAdEvents& e) {
            if (e.opening) e.opening();
            if (e.started) e.started();
        },
        [reward](const AdOutcome& outcome) -> Raise {
            return
                [reward, watched = outcome.watchedToEnd, clicked = outcome.clicked](const MobileAdEvents& e) {
                    if (watched && e.rewarded) e.rewarded(reward);
                    if (clicked && e.leftApplication) e.leftApplication();
                    if (e.closed) e.closed();
                };
        });
}

} // namespace engine
