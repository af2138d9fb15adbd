// Cached-ads adapter: has / cache / show at the default location, every event logged.
#include "services/ads/PWChartboostHandler.h"

#include <algorithm>
#include <array>

#include "engine/runtime/Log.h"

namespace {
// The location behind the overloads that take none. Asking, caching and showing share this one
// constant, so a show goes to the same place the cache was filled for, and its answer is matched
// by the same string.
constexpr const char* kDefault = engine::CachedAdsSdk::kDefaultLocation;
// Returns a std::string so that the handlers can join a literal to it with +, which two plain
// character pointers would not allow.
std::string Name(engine::CachedAdsError error) {
    return engine::cachedAdsErrorName(error);
}
} // namespace

PWChartboostHandler* PWChartboostHandler::Instance() {
    // Setup runs after the pointer is stored, so a nested call to Instance() during it finds this
    // object and does not build a second one.
    if (!_instance) {
        _instance.reset(new PWChartboostHandler());
        _instance->SetupDelegates();
    }
    return _instance.get();
}

// The old instance goes first because each one keeps the network it was built with. The next
// Instance() call builds one on the new network, with callbacks that have to be set again.
void PWChartboostHandler::InstallNetwork(engine::CachedAdsSdk* network) {
    ReleaseInstance();
    s_network = network;
}

void PWChartboostHandler::ReleaseInstance() {
    _instance.reset();
}

// Takes the network installed at this moment. With none, the adapter stays inert: nothing counts
// as loaded, and caching and showing do nothing. The inbox must exist before SetupDelegates(),
// since the subscriptions share it.
PWChartboostHandler::PWChartboostHandler()
    : m_network(s_network), m_inbox(std::make_shared<engine::MainThreadInbox>()) {}

void PWChartboostHandler::SetupDelegates() {
    // Subscribing comes before automatic caching is switched on, so that loads it starts have
    // somewhere to report.
    if (m_network) m_network->setEvents(Subscriptions());
    AutoCacheAds(true);
}

void PWChartboostHandler::AutoCacheAds(bool bAuto) {
    if (m_network) m_network->setAutoCacheAds(bAuto);
}

void PWChartboostHandler::AddLog(std::string_view text) {
    engine::Log::info(text);
}

// Logs the two parts as one line. "didCacheInterstitial: " has 22 characters, so a location of up
// to 138 fits the buffer.
void PWChartboostHandler::LogJoined(std::string_view what, std::string_view location) {
    // The cache answers come in play: their lines are put together on the stack, not the heap.
    std::array<char, 160> line{};
    // Exactly 160 characters still fit, as no terminator is stored. A longer line is joined on the
    // heap, not cut short.
    if (what.size() + location.size() > line.size()) {
        AddLog(std::string(what) + std::string(location));
        return;
    }
    // The inner copy writes the first part and returns the position just past it, where the outer
    // copy puts the location.
    const auto end =
        std::copy(location.begin(), location.end(), std::copy(what.begin(), what.end(), line.begin()));
    // The length comes from `end`, which keeps the unused zeros out of the line. The view points
    // into the local array and is valid only until this method returns.
    AddLog(std::string_view(line.data(), static_cast<std::size_t>(end - line.begin())));
}

bool PWChartboostHandler::IsInterstitialLoaded(std::string_view location) const {
    return m_network && m_network->hasInterstitial(location);
}
void PWChartboostHandler::CacheInterstitial(std::string_view location) {
    // An ad that is already cached is not requested again, so callers may repeat this freely.
    if (m_network && !m_network->hasInterstitial(location)) m_network->cacheInterstitial(location);
}
void PWChartboostHandler::ShowInterstitial(std::string_view location, ShowTicket* ticket) {
    // Cleared before the early return, so without a network the caller reads 0. The policy takes
    // that as nothing asked and puts its countdown back.
    if (ticket) *ticket = 0;
    if (!m_network) return;
    // The show joins the waiting list before the network hears of it, so even an immediate answer
    // has an entry to find. Whether an ad is cached is not checked here; a refusal comes back as
    // an event.
    const ShowTicket asked = m_interstitialShows.Ask(location);
    if (ticket) *ticket = asked;
    m_network->showInterstitial(location);
}
bool PWChartboostHandler::IsRewardedVideoLoaded(std::string_view location) const {
    return m_network && m_network->hasRewardedVideo(location);
}
void PWChartboostHandler::CacheRewardedVideo(std::string_view location) {
    if (m_network && !m_network->hasRewardedVideo(location)) m_network->cacheRewardedVideo(location);
}
void PWChartboostHandler::ShowRewardedVideo(std::string_view location, ShowTicket* ticket) {
    if (ticket) *ticket = 0;
    if (!m_network) return;
    // Videos wait in their own list. Both formats can use the same location name, and with one
    // shared list a video's answer could take an interstitial's ticket.
    const ShowTicket asked = m_videoShows.Ask(location);
    if (ticket) *ticket = asked;
    m_network->showRewardedVideo(location);
}

namespace {
/// Shows that no answer will ever come for (a network that dropped them) are let go past this.
constexpr std::size_t kMaxWaitingShows = 8;
} // namespace

// New shows go to the back, so the front is the oldest; both the eviction here and the search in
// Answer() rely on that. With eight waiting, a ninth show pushes out the first, and the list never
// grows beyond eight.
ShowTicket PWChartboostHandler::PendingShows::Ask(std::string_view where) {
    if (waiting.size() >= kMaxWaitingShows) waiting.erase(waiting.begin());
    const ShowTicket ticket = NewShowTicket();
    waiting.emplace_back(std::string(where), ticket);
    return ticket;
}

// Takes the oldest show at this location off the list. With tickets 4 and 5 waiting at one
// location, the first answer returns 4, the second 5 and a third 0, which means no show was
// waiting there.
ShowTicket PWChartboostHandler::PendingShows::Answer(const std::string& where) {
    // The network answers the shows at one location in the order they were asked.
    for (auto it = waiting.begin(); it != waiting.end(); ++it)
        if (it->first == where) {
            // Copied out first because erasing destroys the entry. Returning right after also
            // keeps the loop from using the invalidated iterator.
            const ShowTicket ticket = it->second;
            waiting.erase(it);
            return ticket;
        }
    return 0;
}

ShowTicket PWChartboostHandler::ShowAnswered(PendingShows& pending, const std::string& location, bool opened,
                                             const OnShowResult& callback) {
    // The entry is gone before the callback runs, so a callback that asks for another show finds
    // the list settled. It is removed even when no callback is set.
    const ShowTicket ticket = pending.Answer(location);
    if (ticket != 0 && callback) callback(ticket, opened);
    // Lets the caller tell an answer to a show it asked for from one that matched nothing (0).
    return ticket;
}

bool PWChartboostHandler::IsInterstitialLoaded() const {
    return IsInterstitialLoaded(kDefault);
}
void PWChartboostHandler::CacheInterstitial() {
    CacheInterstitial(kDefault);
}
void PWChartboostHandler::ShowInterstitial(ShowTicket* ticket) {
    ShowInterstitial(kDefault, ticket);
}
bool PWChartboostHandler::IsRewardedVideoLoaded() const {
    return IsRewardedVideoLoaded(kDefault);
}
void PWChartboostHandler::CacheRewardedVideo() {
    CacheRewardedVideo(kDefault);
}
// Unlike the interstitial overload, this checks the cache first, and false lets the policy try the
// other network. True means only that the show was asked; whether it opened arrives later through
// m_OnVideoShowResult.
bool PWChartboostHandler::ShowRewardedVideo(ShowTicket* ticket) {
    if (ticket) *ticket = 0;
    if (!IsRewardedVideoLoaded()) return false;
    ShowRewardedVideo(kDefault, ticket);
    return true;
}

void PWChartboostHandler::Update() {
    // Runs the queued handlers on the caller's thread. The policy calls this from its own
    // update(); until then no queued event reaches the log or the callbacks.
    m_inbox->drain();
}

// Builds the event table given to the network. Apart from the should-display questions, each entry
// only copies its arguments and queues a handler, so the handlers can change the waiting lists
// without a lock.
std::shared_ptr<const engine::CachedAdsEvents> PWChartboostHandler::Subscriptions() {
    using Error = engine::CachedAdsError;
    auto e = std::make_shared<engine::CachedAdsEvents>();
    // The closures share ownership of the inbox, so an event raised after this adapter is released
    // still has a queue to land in. The handlers they queue hold a plain `this` and must run only
    // while the adapter lives.
    const std::shared_ptr<engine::MainThreadInbox> inbox = m_inbox;
    // Queues `handler(location)` for Update().
    auto at = [inbox, this](void (PWChartboostHandler::*handler)(const std::string&)) {
        return [inbox, this, handler](const std::string& location) {
            // The location is captured by value, since the handler runs later, when the string the
            // network passed by reference may be gone.
            inbox->post([this, handler, location] { (this->*handler)(location); });
        };
    };
    auto failedAt = [inbox, this](void (PWChartboostHandler::*handler)(const std::string&, Error)) {
        return [inbox, this, handler](const std::string& location, Error error) {
            inbox->post([this, handler, location, error] { (this->*handler)(location, error); });
        };
    };
    // The answers touch nothing, so they are given at once on whatever thread asks.
    auto answer = [](bool (*handler)(const std::string&)) {
        // The network needs the return value during the call, which a queued handler could not
        // give. These handlers are static, so no instance is captured.
        return [handler](const std::string& location) { return handler(location); };
    };

    e->initialized = [inbox, this](bool status) { inbox->post([this, status] { didInitialize(status); }); };
    e->interstitialLoadFailed = failedAt(&PWChartboostHandler::didFailToLoadInterstitial);
    e->interstitialShowFailed = failedAt(&PWChartboostHandler::didFailToShowInterstitial);
    e->interstitialDismissed = at(&PWChartboostHandler::didDismissInterstitial);
    e->interstitialClosed = at(&PWChartboostHandler::didCloseInterstitial);
    e->interstitialClicked = at(&PWChartboostHandler::didClickInterstitial);
    e->interstitialCached = at(&PWChartboostHandler::didCacheInterstitial);
    e->shouldDisplayInterstitial = answer(&PWChartboostHandler::shouldDisplayInterstitial);
    e->interstitialDisplayed = at(&PWChartboostHandler::didDisplayInterstitial);
    e->moreAppsLoadFailed = failedAt(&PWChartboostHandler::didFailToLoadMoreApps);
    e->moreAppsDismissed = at(&PWChartboostHandler::didDismissMoreApps);
    e->moreAppsClosed = at(&PWChartboostHandler::didCloseMoreApps);
    e->moreAppsClicked = at(&PWChartboostHandler::didClickMoreApps);
    e->moreAppsCached = at(&PWChartboostHandler::didCacheMoreApps);
    e->shouldDisplayMoreApps = answer(&PWChartboostHandler::shouldDisplayMoreApps);
    e->moreAppsDisplayed = at(&PWChartboostHandler::didDisplayMoreApps);
    // The click error has its own type, so `failedAt` does not fit and the closure is written out.
    e->clickRecordFailed = [inbox, this](const std::string& location, engine::CachedAdsClickError error) {
        inbox->post([this, location, error] { didFailToRecordClick(location, error); });
    };
    e->rewardedVideoLoadFailed = failedAt(&PWChartboostHandler::didFailToLoadRewardedVideo);
    e->rewardedVideoShowFailed = failedAt(&PWChartboostHandler::didFailToShowRewardedVideo);
    e->rewardedVideoDismissed = at(&PWChartboostHandler::didDismissRewardedVideo);
    e->rewardedVideoClosed = at(&PWChartboostHandler::didCloseRewardedVideo);
    e->rewardedVideoClicked = at(&PWChartboostHandler::didClickRewardedVideo);
    e->rewardedVideoCached = at(&PWChartboostHandler::didCacheRewardedVideo);
    e->shouldDisplayRewardedVideo = answer(&PWChartboostHandler::shouldDisplayRewardedVideo);
    e->rewardedVideoCompleted = [inbox, this](const std::string& location, int reward) {
        inbox->post([this, location, reward] { didCompleteRewardedVideo(location, reward); });
    };
    e->rewardedVideoDisplayed = at(&PWChartboostHandler::didDisplayRewardedVideo);
    e->inPlayCached = at(&PWChartboostHandler::didCacheInPlay);
    e->inPlayLoadFailed = failedAt(&PWChartboostHandler::didFailToLoadInPlay);
    e->clickPausedForConfirmation = [inbox, this] {
        inbox->post([this] { didPauseClickForConfirmation(); });
    };
    e->videoWillDisplay = at(&PWChartboostHandler::willDisplayVideo);
    return e;
}

// --- handlers ---------------------------------------------------------------------------------

void PWChartboostHandler::didInitialize(bool status) {
    AddLog(std::string("didInitialize: ") + (status ? "True" : "False"));
}
void PWChartboostHandler::didFailToLoadInterstitial(const std::string& location,
                                                    engine::CachedAdsError error) {
    AddLog("didFailToLoadInterstitial: " + Name(error) + " at location " + location);
}
void PWChartboostHandler::didFailToShowInterstitial(const std::string& location,
                                                    engine::CachedAdsError error) {
    AddLog("didFailToShowInterstitial: " + Name(error) + " at location " + location);
    // The refusal reaches the policy with its ticket, and the policy returns its countdown to
    // where it stood before that opportunity.
    ShowAnswered(m_interstitialShows, location, false, m_OnInterstitialShowResult);
}
void PWChartboostHandler::didDismissInterstitial(const std::string& location) {
    AddLog("didDismissInterstitial: " + location);
}
void PWChartboostHandler::didCloseInterstitial(const std::string& location) {
    // Only logged: the waiting show was already settled by the displayed or failed event.
    AddLog("didCloseInterstitial: " + location);
}
void PWChartboostHandler::didClickInterstitial(const std::string& location) {
    AddLog("didClickInterstitial: " + location);
}
void PWChartboostHandler::didCacheInterstitial(const std::string& location) {
    LogJoined("didCacheInterstitial: ", location);
}
bool PWChartboostHandler::shouldDisplayInterstitial(const std::string&) {
    // Vetoes no display. This runs on the network's calling thread, so any condition added here
    // must not read state that belongs to the main thread.
    return true;
}
void PWChartboostHandler::didDisplayInterstitial(const std::string& location) {
    AddLog("didDisplayInterstitial: " + location);
    // Settles the oldest interstitial waiting at this location. The policy counts an interstitial
    // as shown here, not when it asks for it.
    ShowAnswered(m_interstitialShows, location, true, m_OnInterstitialShowResult);
}
void PWChartboostHandler::didFailToLoadMoreApps(const std::string& location, engine::CachedAdsError error) {
    AddLog("didFailToLoadMoreApps: " + Name(error) + " at location: " + location);
}
void PWChartboostHandler::didDismissMoreApps(const std::string& location) {
    AddLog("didDismissMoreApps at location: " + location);
}
void PWChartboostHandler::didCloseMoreApps(const std::string& location) {
    AddLog("didCloseMoreApps at location: " + location);
}
void PWChartboostHandler::didClickMoreApps(const std::string& location) {
    AddLog("didClickMoreApps at location: " + location);
}
void PWChartboostHandler::didCacheMoreApps(const std::string& location) {
    LogJoined("didCacheMoreApps at location: ", location);
}
bool PWChartboostHandler::shouldDisplayMoreApps(const std::string&) {
    return true;
}
void PWChartboostHandler::didDisplayMoreApps(const std::string& location) {
    AddLog("didDisplayMoreApps: " + location);
}
void PWChartboostHandler::didFailToRecordClick(const std::string& location,
                                               engine::CachedAdsClickError error) {
    AddLog(std::string("didFailToRecordClick: ") + engine::cachedAdsClickErrorName(error) +
           " at location: " + location);
}
void PWChartboostHandler::didFailToLoadRewardedVideo(const std::string& location,
                                                     engine::CachedAdsError error) {
    AddLog("didFailToLoadRewardedVideo: " + Name(error) + " at location " + location);
}
void PWChartboostHandler::didFailToShowRewardedVideo(const std::string& location,
                                                     engine::CachedAdsError error) {
    AddLog("didFailToShowRewardedVideo: " + Name(error) + " at location " + location);
    // With no video waiting at this location the failure ends here, so it cannot mark some other
    // video as over.
    if (ShowAnswered(m_videoShows, location, false, m_OnVideoShowResult) == 0) return;
    // The video that was asked for is over before it began, without its reward.
    if (m_OnVideoResult) m_OnVideoResult(false, true);
}
void PWChartboostHandler::didDismissRewardedVideo(const std::string& location) {
    // Only logged; the end of a video is reported from didCloseRewardedVideo().
    AddLog("didDismissRewardedVideo: " + location);
}
void PWChartboostHandler::didCloseRewardedVideo(const std::string& location) {
    AddLog("didCloseRewardedVideo: " + location);
    // Sent whether or not the reward was earned. After a completion the policy already holds
    // SUCCESS and this only marks the video finished; without one, its WAITTING state turns to
    // FAILED.
    if (m_OnVideoResult) m_OnVideoResult(false, true);
}
void PWChartboostHandler::didClickRewardedVideo(const std::string& location) {
    AddLog("didClickRewardedVideo: " + location);
}
void PWChartboostHandler::didCacheRewardedVideo(const std::string& location) {
    LogJoined("didCacheRewardedVideo: ", location);
}
bool PWChartboostHandler::shouldDisplayRewardedVideo(const std::string&) {
    return true;
}
void PWChartboostHandler::didCompleteRewardedVideo(const std::string& location, int reward) {
    // Rewarded but not yet over: the close event reports the end. The policy keeps the first
    // result it gets while waiting, so this has to arrive before the close for the reward to
    // count. The amount is only logged.
    if (m_OnVideoResult) m_OnVideoResult(true, false);
    AddLog("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
}
void PWChartboostHandler::didDisplayRewardedVideo(const std::string& location) {
    AddLog("didDisplayRewardedVideo: " + location);
    // This only raises the policy's count of shown videos; the reward state moves through
    // m_OnVideoResult.
    ShowAnswered(m_videoShows, location, true, m_OnVideoShowResult);
}
void PWChartboostHandler::didCacheInPlay(const std::string& location) {
    LogJoined("didCacheInPlay called: ", location);
}
void PWChartboostHandler::didFailToLoadInPlay(const std::string& location, engine::CachedAdsError error) {
    AddLog("didFailToLoadInPlay: " + Name(error) + " at location: " + location);
    if (m_OnVideoResult) m_OnVideoResult(false, true);
}
void PWChartboostHandler::didPauseClickForConfirmation() {}
void PWChartboostHandler::willDisplayVideo(const std::string& location) {
    // Settles no show. didDisplayRewardedVideo() does that, and answering here as well could use
    // up the ticket of a later show at the same location.
    AddLog("willDisplayVideo: " + location);
}
