// The app-services manager the game scene carries: adds the video reward and starts the fetch.
#pragma once

#include "services/FiBManager.h"

class GFiBManager : public engine::Behaviour<GFiBManager, FiBManager> {
public:
    /// The remote key of the coins paid for one rewarded video.
    static constexpr const char* VIDEO_REWARDED_COINS = "VIDEO_REWARDED_COINS";
    static constexpr int DEFAULT_VIDEO_REWARDED_COINS = 35;

    void start() override;
    void PreSetupFirebase() override;
    void OnMessageReceivedListener(const std::string&, const engine::PushMessage&) override {}
};
