// Adapter of the cached-ads network for the ad policy: interstitials and videos at "Default".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/ads/CachedAdsSdk.h"
#include "engine/runtime/MainThreadInbox.h"
#include "services/ads/OnShowResult.h"
#include "services/ads/OnVideoResult.h"

/// A plain object with one lazily made instance, used on the main thread only. The network's
/// events are queued and handled in Update(), which the ad policy calls once per frame; only the
/// should-display questions, which touch no state, are answered at once on the network's thread.
/// The network answers each show at a location, in order, with its display or a show failure;
/// each answer goes to the show-result callback with the ticket of the show it answers (a refused
/// video also goes, as a finished unrewarded video, to m_OnVideoResult). Load failures are only
/// logged: a cache that found nothing while a show plays says nothing about that show.
class PWChartboostHandler {
public:
    /// The instance, made (and subscribed) on first use on the installed network.
    static PWChartboostHandler* Instance();
    /// The network later instances use (not owned; it must outlive them). Drops the current
    /// instance. nullptr: no network, nothing is ever cached.
    static void InstallNetwork(engine::CachedAdsSdk* network);
    static void ReleaseInstance();
    static bool HasInstance() { return _instance != nullptr; }

    ~PWChartboostHandler() = default;
    PWChartboostHandler(const PWChartboostHandler&) = delete;
    PWChartboostHandler& operator=(const PWChartboostHandler&) = delete;

    OnVideoResult m_OnVideoResult;
    OnShowResult m_OnInterstitialShowResult;
    OnShowResult m_OnVideoShowResult;

    void SetupDelegates();
    void AutoCacheAds(bool bAuto);
    void AddLog(std::string_view text);

    bool IsInterstitialLoaded(std::string_view location) const;
    void CacheInterstitial(std::string_view location);
    /// `ticket`, when given, receives the show's ticket (0: no network, nothing was asked).
    void ShowInterstitial(std::string_view location, ShowTicket* ticket = nullptr);
    bool IsRewardedVideoLoaded(std::string_view location) const;
    void CacheRewardedVideo(std::string_view location);
    void ShowRewardedVideo(std::string_view location, ShowTicket* ticket = nullptr);

    // The same at the network's default location.
    bool IsInterstitialLoaded() const;
    void CacheInterstitial();
    void ShowInterstitial(ShowTicket* ticket = nullptr);
    bool IsRewardedVideoLoaded() const;
    void CacheRewardedVideo();
    /// Shows only when a video is cached; false without asking the network otherwise.
    bool ShowRewardedVideo(ShowTicket* ticket = nullptr);

    /// Once per frame: handles the events that arrived since the last frame.
    void Update();

    // Event handlers; they run inside Update(), except the should-display questions, which are
    // answered at once on whatever thread asks (they touch nothing).
    void didInitialize(bool status);
    void didFailToLoadInterstitial(const std::string& location, engine::CachedAdsError error);
    void didFailToShowInterstitial(const std::string& location, engine::CachedAdsError error);
    void didDismissInterstitial(const std::string& location);
    void didCloseInterstitial(const std::string& location);
    void didClickInterstitial(const std::string& location);
    void didCacheInterstitial(const std::string& location);
    static bool shouldDisplayInterstitial(const std::string& location);
    void didDisplayInterstitial(const std::string& location);
    void didFailToLoadMoreApps(const std::string& location, engine::CachedAdsError error);
    void didDismissMoreApps(const std::string& location);
    void didCloseMoreApps(const std::string& location);
    void didClickMoreApps(const std::string& location);
    void didCacheMoreApps(const std::string& location);
    static bool shouldDisplayMoreApps(const std::string& location);
    void didDisplayMoreApps(const std::string& location);
    void didFailToRecordClick(const std::string& location, engine::CachedAdsClickError error);
    void didFailToLoadRewardedVideo(const std::string& location, engine::CachedAdsError error);
    void didFailToShowRewardedVideo(const std::string& location, engine::CachedAdsError error);
    void didDismissRewardedVideo(const std::string& location);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    void didCacheRewardedVideo(const std::string& location);
    static bool shouldDisplayRewardedVideo(const std::string& location);
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didDisplayRewardedVideo(const std::string& location);
    void didCacheInPlay(const std::string& location);
    void didFailToLoadInPlay(const std::string& location, engine::CachedAdsError error);
    void didPauseClickForConfirmation();
    void willDisplayVideo(const std::string& location);

private:
    /// Shows asked for and not answered yet, oldest first, with their locations.
    struct PendingShows {
        std::vector<std::pair<std::string, ShowTicket>> waiting;
        ShowTicket Ask(std::string_view where);
        /// The ticket of the oldest show waiting at `where` (no longer waiting), or 0.
        ShowTicket Answer(const std::string& where);
    };

    PWChartboostHandler();
    /// Logs `what` followed by `location`.
    void LogJoined(std::string_view what, std::string_view location);
    std::shared_ptr<const engine::CachedAdsEvents> Subscriptions();
    /// The answer for `location` to the show it belongs to; that show's ticket, or 0 for none.
    ShowTicket ShowAnswered(PendingShows& pending, const std::string& location, bool opened,
                            const OnShowResult& callback);

    static inline std::unique_ptr<PWChartboostHandler> _instance;
    static inline engine::CachedAdsSdk* s_network = nullptr;

    engine::CachedAdsSdk* m_network;
    PendingShows m_interstitialShows;
    PendingShows m_videoShows;
    /// Shared with the subscriptions, so late events land in an inbox nobody drains.
    std::shared_ptr<engine::MainThreadInbox> m_inbox;
};
