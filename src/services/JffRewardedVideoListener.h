// A scene component a rewarded-video network could report an earned reward to; none does.
#pragma once

#include "engine/scene/Component.h"

/// The game scene carries one. The networks report rewarded views to the ad policy instead, and the
/// lose page pays the remote reward, so a report here changes nothing.
class JffRewardedVideoListener : public engine::Behaviour<JffRewardedVideoListener> {
public:
    /// Does nothing: `nReward` is the network's own amount, which the game never pays.
    void OnRewarded(int nReward);
};
