// The ad policy: the one way the game shows ads, how often, and from which network.
#pragma once

#include <cstdint>
#include <vector>

#include "core/PrefKeys.h"
#include "core/Singleton.h"
#include "services/ads/OnShowResult.h"
#include "services/ads/VIDEO_AD_STATUS.h"

/// Paces interstitials over opportunities, picks the network for each show with the other as
/// fall-back, and keeps the state of the rewarded video the lose page polls. Main thread only:
/// the adapters hand their networks' events over in update(), so OnPWVideoResult runs there.
/// Class-level settings and counters belong to one world, like the singleton's statics: a new
/// world starts from the defaults.
///
/// A show counts only once its network reports the ad on screen. One the network refuses (another
/// ad is up, nowhere to show it, no connection) gives its opportunity back: the countdown returns
/// to where it stood before that opportunity, as if no ad had been ready. The two interstitial
/// limits are kept within LIMIT_FLOOR..LIMIT_CEILING whatever the store or a remote fetch says, so
/// the countdown's plain int arithmetic never overflows. Every value below the floor already meant
/// "an interstitial at every opportunity", so the floor changes no pacing; a gap of more than
/// LIMIT_CEILING opportunities is as good as none. Within these limits the gap's wide arithmetic
/// gives what 32-bit arithmetic gives for any launch count below two million. A minimum above the
/// maximum raises the maximum to it (the pair then means a fixed gap of the minimum), so pacing
/// never depends on which bound the gap's clamp tests first.
class PWAdsHandler : public Singleton<PWAdsHandler> {
public:
    // Class-level settings; read them through the getters (they start afresh with each world).
    static inline int INTERSITIAL_TIME_MAX = 5;
    static inline int INTERSITIAL_TIME_MIN = 3;
    static inline int SHOW_CHARTBOOST = 0;
    static inline int SHOW_CHARBOOST_REWARDED_VIDEO = 1;
    static inline bool TestAd = true;

    static constexpr const char* FiBAdsCfg_I_MAX = PrefKeys::ADS_I_MAX;
    static constexpr const char* FiBAdsCfg_I_MIN = PrefKeys::ADS_I_MIN;
    static constexpr const char* FiBAdsCfg_SHOW_CB_I = PrefKeys::ADS_CB_I;
    static constexpr const char* FiBAdsCfg_SHOW_CB_RV = PrefKeys::ADS_CB_RV;
    static constexpr int LIMIT_FLOOR = 0;
    static constexpr int LIMIT_CEILING = 1000;

    bool ShowTestUI = false;
    bool NoBanner = false;
    bool NoVideo = false;
    bool NoInterstitial = false;
    bool IgnoreInterstitial = false;
    int m_ignoreInterstitial;
    bool m_showVideoAddFinished = false;
    bool m_showingVideoAdd = false;
    VIDEO_AD_STATUS m_videoResult = VIDEO_AD_STATUS::INVALID;

    PWAdsHandler();

    void awake() override;
    void update() override;
    void onGui() override;

    void InitAd();
    static void UpdateAdsCfg();
    static int GetIMax();
    static int GetIMin();
    static int GetShowCBI();
    static int GetShowCBRewardedVideo();
    static void SetIMax(int v);
    static void SetIMin(int v);
    static void SetShowCBI(int v);
    static void SetShowCBRewardedVideo(int v);
    bool ShouldShowCBI() const { return GetShowCBI() != 0; }
    bool ShouldShowCBRewardedVideo() const { return GetShowCBRewardedVideo() != 0; }

    void ShowBanner();
    void HideBanner();

    void RequestInterstitial();
    bool IsInterstitialLoaded() const;
    /// Counts an opportunity down; true when this one may show an interstitial.
    bool ShouldShowInsterstitial();
    void ShowInterstitial(bool bRequestNew, bool mustShow);

    void RequestRewaredVideo();
    bool IsRewardBasedVideoLoaded() const;
    void ShowRewardBasedVideo(bool bRequestNew);
    void OnPWVideoResult(bool success, bool finished);
    /// Network callbacks: a full-screen ad this policy (or the debug overlay) asked for went on
    /// screen, or was refused.
    /// `ticket` names the show the answer is for.
    void OnPWInterstitialShowResult(ShowTicket ticket, bool opened);
    void OnPWVideoShowResult(ShowTicket ticket, bool opened);
    bool IsRewaredVideoShown() const { return m_videoResult == VIDEO_AD_STATUS::SUCCESS; }
    bool IsRewaredVideoShowing() const { return m_videoResult == VIDEO_AD_STATUS::WAITTING; }
    bool IsRewaredVideoFinished() const { return m_showingVideoAdd && m_showVideoAddFinished; }
    void ResetRewardedVideoFlags();

    /// Ads the networks reported on screen in this world (for the run's summary; still readable
    /// once the world is gone).
    static int InterstitialsShown();
    static int RewardedVideosShown();

    /// A stored or fetched interstitial limit as the policy uses it.
    static int ClampLimit(int v);

private:
    static void ResetClassStateIfNewWorld();
    static void Store(const char* key, int v);
    static inline std::uint64_t s_classWorld = 0;
    static inline int s_interstitialsShown = 0;
    static inline int s_rewardedVideosShown = 0;
    /// An interstitial asked of a network and not yet answered: its show and the countdown before
    /// its opportunity. An answer finds its own show by the ticket, so a show the network dropped
    /// without a word leaves an entry nobody pairs with (the oldest go once there are too many).
    struct PendingInterstitial {
        ShowTicket ticket;
        int countdownBefore;
    };
    std::vector<PendingInterstitial> m_pendingInterstitials;
};
