// Adapter of the mobile-ads network for the ad policy: one banner, one interstitial, the video.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/platform/ads/MobileAdsSdk.h"
#include "engine/runtime/MainThreadInbox.h"
#include "services/ads/AdStatus.h"
#include "services/ads/OnShowResult.h"
#include "services/ads/OnVideoResult.h"

/// A plain object with one lazily made instance, used on the main thread only. The network's
/// events may arrive on any thread: they are queued and take effect in Update(), which the ad
/// policy calls once per frame, so statuses and the callbacks only ever change there. Every show
/// of a loaded interstitial or video is answered once through its show-result callback (opened,
/// or refused) with that show's ticket: an answer is paired with a show of the ad object that
/// raised it (each object answers its own shows in order), so the answer of a replaced
/// interstitial never passes for one of its successor. A refused video also reports itself over,
/// unrewarded, through m_OnVideoResult.
class PWGoogleAdsHandler {
public:
    /// The instance, made on first use on the installed network.
    static PWGoogleAdsHandler* Instance();
    /// The network later instances are built on (not owned; it must outlive them). Drops the
    /// current instance, so the next Instance() starts on the new network. nullptr: no network,
    /// every format stays empty.
    static void InstallNetwork(engine::MobileAdsSdk* network);
    /// Drops the instance (shutdown, tests).
    static void ReleaseInstance();
    static bool HasInstance() { return _instance != nullptr; }

    ~PWGoogleAdsHandler();
    PWGoogleAdsHandler(const PWGoogleAdsHandler&) = delete;
    PWGoogleAdsHandler& operator=(const PWGoogleAdsHandler&) = delete;

    OnVideoResult m_OnVideoResult;
    OnShowResult m_OnInterstitialShowResult;
    OnShowResult m_OnVideoShowResult;
    std::shared_ptr<engine::MobileBannerAd> bannerView;
    std::shared_ptr<engine::MobileInterstitialAd> interstitial;
    std::shared_ptr<engine::MobileRewardedVideoAd> rewardBasedVideo;
    float deltaTime = 0.0f; ///< smoothed frame time for the overlay's frame rate
    static inline std::string outputMessage;
    static void OutputMessage(std::string_view message) { outputMessage = std::string(message); }
    AdStatus m_bannerStatus = AdStatus::Invalid;
    AdStatus m_interstitialStatus = AdStatus::Invalid;
    AdStatus m_videoStatus = AdStatus::Invalid;
    static inline bool NoVideo = false;

    engine::MobileAdRequest CreateAdRequest() const;
    void RequestBanner();
    /// The banner a screen of `screen` pixels gets: MobileAdSizing::fittingSize (the full-width
    /// smart banner on phone widths, the standard one, centred, on wider screens).
    static engine::MobileAdSize BannerSizeFor(engine::Vec2 screen);
    void RequestInterstitial();
    bool RequestRewardBasedVideo();
    /// Whether a format in this state is worth a new load (never while loading, loaded or on screen).
    bool ShouldGetNewAd(AdStatus nStatus) const;

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void DestroyInterstitial();
    bool IsInterstitialLoaded() const;
    /// `ticket`, when given, receives the show's ticket (0 when nothing was shown).
    bool ShowInterstitial(bool bRequestNew, ShowTicket* ticket = nullptr);
    bool IsRewardBasedVideoLoaded() const;
    bool ShowRewardBasedVideo(bool bRequestNew, ShowTicket* ticket = nullptr);

    /// Once per frame: applies the events that arrived since the last frame, then smooths the
    /// frame time.
    void Update(float frameTime);
    /// The debug overlay, drawn through the installed AdsDebugGui.
    void OnGUI();

    // Event handlers; they run inside Update().
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialFailedToShow(const std::string& message);
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoFailedToShow(const std::string& message);
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const engine::MobileAdReward& reward);
    void HandleRewardBasedVideoLeftApplication();

private:
    /// A show not answered yet: the ad object it was asked of, and its ticket.
    struct WaitingShow {
        std::uint64_t ad;
        ShowTicket ticket;
    };

    PWGoogleAdsHandler();
    std::shared_ptr<const engine::MobileAdEvents> BannerEvents();
    std::shared_ptr<const engine::MobileAdEvents> InterstitialEvents(std::uint64_t ad);
    std::shared_ptr<const engine::MobileAdEvents> VideoEvents();
    ShowTicket AskShow(std::vector<WaitingShow>& waiting, std::uint64_t ad);
    /// The answer of ad object `ad` to its oldest waiting show; that show's ticket, or 0.
    ShowTicket AnswerShow(std::vector<WaitingShow>& waiting, std::uint64_t ad, bool opened,
                          const OnShowResult& callback);

    static inline std::unique_ptr<PWGoogleAdsHandler> _instance;
    static inline engine::MobileAdsSdk* s_network = nullptr;

    engine::MobileAdsSdk* m_network;
    std::uint64_t m_interstitialAd = 0; ///< which interstitial object is the current one
    std::vector<WaitingShow> m_interstitialShows;
    std::vector<WaitingShow> m_videoShows;
    /// Shared with the network's subscribers, so events raised after this adapter is gone land in
    /// an inbox nobody drains instead of in freed memory.
    std::shared_ptr<engine::MainThreadInbox> m_inbox;
};
