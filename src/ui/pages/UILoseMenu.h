// The page shown when a run ends: score and best, the ads of the break, a coin reward for a video.
#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class RectTransform;
class SceneNode;
class UiText;
} // namespace engine

/// Its when-enabled hook runs on every navigation to it and refreshes the labels, the reward size
/// and the offer. The offer (m_rewardedVideoButton) is shown exactly while no video was started
/// from this showing and the ad policy has a rewarded video ready; a finished video is judged in
/// the per-frame hook, which runs only while the page is active.
class UILoseMenu : public engine::Behaviour<UILoseMenu, UIPage> {
public:
    static constexpr int DEFAULT_REWAWRDED = 35;
    static constexpr int MIN_REWARDED = 10;
    static constexpr int MAX_REWARDED = 500;
    /// The remote value with the coins paid for one completed video.
    static constexpr const char* VIDEO_REWARDED_COINS = "VIDEO_REWARDED_COINS";
    static constexpr const char* GAME_SCENE = "IngameScene";

    static inline engine::Ref<UILoseMenu> instance;

    engine::Ref<engine::RectTransform> m_rewardedVideoButton;
    bool m_bRewaredVideoShown = false;
    engine::Ref<engine::UiText> m_scoreText;
    engine::Ref<engine::UiText> m_highScoreText;
    bool m_waittingForVideo = false;
    std::int32_t m_rewardedCoins = DEFAULT_REWAWRDED;
    /// Shown when the run just ended beat the best score stored when it began.
    engine::Ref<engine::SceneNode> m_newBestMark;

    void awake() override;
    void onEnable() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

    /// Pays the reward: the coins burst out of the middle of the HUD and fly to the counter.
    void OnRewared(int nCoins);
    /// Coins and payments made for videos by this page (they land in "Coins" as they arrive).
    int CoinsPaid() const { return m_nCoinsPaid; }
    int RewardsPaid() const { return m_nRewardsPaid; }
    /// The remote value held within MIN_REWARDED..MAX_REWARDED (a huge one is the largest).
    static std::int32_t ClampReward(std::int64_t remote);

private:
    void UpdateOffer();
    void CheckVideoOutcome();
    void Reload();

    int m_nCoinsPaid = 0;
    int m_nRewardsPaid = 0;
};
