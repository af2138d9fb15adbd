// Ad policy: interstitial pacing, network choice with fall-back, rewarded-video state.
#include "services/ads/PWAdsHandler.h"

#include <algorithm>

#include "core/PlayerPrefs.h"
#include "core/UserStorage.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"

// Decides when an interstitial may appear and which of two ad networks shows it, and tracks the
// outcome of a rewarded video. InitAd connects both network adapters to this policy, and update()
// then delivers their events each frame. Limits, network preferences and shown counters are shared
// by the class and return to their defaults when a world with a new id is seen, which is why the
// entry points that read them call this reset first. Each interstitial request saves the countdown
// it started from, so that a refusal can put it back.
void PWAdsHandler::ResetClassStateIfNewWorld() {
    // With no world (after a run) the last run's values stay readable, e.g. for its summary.
    const engine::World* world = engine::World::current();
    if (!world || world->id() == s_classWorld) return;
    s_classWorld = world->id();
    // Plain defaults; stored settings come back only when UpdateAdsCfg next runs.
    INTERSITIAL_TIME_MAX = 5;
    INTERSITIAL_TIME_MIN = 3;
    SHOW_CHARTBOOST = 0;
    SHOW_CHARBOOST_REWARDED_VIDEO = 1;
    TestAd = true;
    s_interstitialsShown = 0;
    s_rewardedVideosShown = 0;
}

namespace {
/// More interstitials than this waiting for their network's answer means one never answered.
constexpr std::size_t kMaxPendingInterstitials = 8;
} // namespace

PWAdsHandler::PWAdsHandler() {
    ResetClassStateIfNewWorld();
    // Taken after the reset, so it starts from this world's limit. UpdateAdsCfg may change the
    // limit later without touching a countdown already running.
    m_ignoreInterstitial = INTERSITIAL_TIME_MAX;
    m_pendingInterstitials.reserve(kMaxPendingInterstitials);
}

void PWAdsHandler::awake() {
    InitAd();
    UpdateAdsCfg();
}

void PWAdsHandler::update() {
    // The desktop's debug key for the test overlay.
    if (engine::Input::getKeyDown(engine::Key::F3)) ShowTestUI = !ShowTestUI;
    if (!bInitializedData) return;
    // The hand-over point: events the networks raised on their threads take effect here.
    PWGoogleAdsHandler::Instance()->Update(engine::Time::deltaTime());
    PWChartboostHandler::Instance()->Update();
}

void PWAdsHandler::onGui() {
    if (ShowTestUI) PWGoogleAdsHandler::Instance()->OnGUI();
}

void PWAdsHandler::InitAd() {
    ResetClassStateIfNewWorld();
    if (bInitializedData) return;
    TestAd = false;
    // The callbacks hold the policy weakly: a destroyed policy simply hears nothing.
    const engine::Ref<PWAdsHandler> self(this);
    const OnVideoResult callback = [self](bool sussces, bool finished) {
        if (PWAdsHandler* policy = self.get()) policy->OnPWVideoResult(sussces, finished);
    };
    const OnShowResult interstitialShown = [self](ShowTicket ticket, bool opened) {
        if (PWAdsHandler* policy = self.get()) policy->OnPWInterstitialShowResult(ticket, opened);
    };
    const OnShowResult videoShown = [self](ShowTicket ticket, bool opened) {
        if (PWAdsHandler* policy = self.get()) policy->OnPWVideoShowResult(ticket, opened);
    };
    PWGoogleAdsHandler* google = PWGoogleAdsHandler::Instance();
    engine::Log::info("Initialize Google Ads");
    google->m_OnVideoResult = callback;
    google->m_OnInterstitialShowResult = interstitialShown;
    google->m_OnVideoShowResult = videoShown;
    PWChartboostHandler* chartboost = PWChartboostHandler::Instance();
    engine::Log::info("Initialize Chartboost");
    chartboost->m_OnVideoResult = callback;
    chartboost->m_OnInterstitialShowResult = interstitialShown;
    chartboost->m_OnVideoShowResult = videoShown;
    bInitializedData = true;
}

// --- settings ---------------------------------------------------------------------------------

void PWAdsHandler::UpdateAdsCfg() {
    ResetClassStateIfNewWorld();
    // Clamped as they are read too: the store may hold what an older version or a hand wrote.
    INTERSITIAL_TIME_MAX = ClampLimit(PlayerPrefs::GetInt(FiBAdsCfg_I_MAX, INTERSITIAL_TIME_MAX));
    INTERSITIAL_TIME_MIN = ClampLimit(PlayerPrefs::GetInt(FiBAdsCfg_I_MIN, INTERSITIAL_TIME_MIN));
    // A minimum above the maximum holds: the gap is never shorter than the minimum asked for.
    INTERSITIAL_TIME_MAX = std::max(INTERSITIAL_TIME_MAX, INTERSITIAL_TIME_MIN);
    SHOW_CHARTBOOST = PlayerPrefs::GetInt(FiBAdsCfg_SHOW_CB_I, SHOW_CHARTBOOST);
    SHOW_CHARBOOST_REWARDED_VIDEO = PlayerPrefs::GetInt(FiBAdsCfg_SHOW_CB_RV, SHOW_CHARBOOST_REWARDED_VIDEO);
}

int PWAdsHandler::GetIMax() {
    ResetClassStateIfNewWorld();
    return INTERSITIAL_TIME_MAX;
}
int PWAdsHandler::GetIMin() {
    ResetClassStateIfNewWorld();
    return INTERSITIAL_TIME_MIN;
}
int PWAdsHandler::GetShowCBI() {
    ResetClassStateIfNewWorld();
    return SHOW_CHARTBOOST;
}
int PWAdsHandler::GetShowCBRewardedVideo() {
    ResetClassStateIfNewWorld();
    return SHOW_CHARBOOST_REWARDED_VIDEO;
}

// Writes one key and then reloads all four settings, so the getters answer with the new value
// straight away.
void PWAdsHandler::Store(const char* key, int v) {
    ResetClassStateIfNewWorld();
    PlayerPrefs::SetInt(key, v);
    UpdateAdsCfg();
}
int PWAdsHandler::ClampLimit(int v) {
    return std::clamp(v, LIMIT_FLOOR, LIMIT_CEILING);
}

void PWAdsHandler::SetIMax(int v) {
    Store(FiBAdsCfg_I_MAX, ClampLimit(v));
}
void PWAdsHandler::SetIMin(int v) {
    Store(FiBAdsCfg_I_MIN, ClampLimit(v));
}
void PWAdsHandler::SetShowCBI(int v) {
    Store(FiBAdsCfg_SHOW_CB_I, v);
}
void PWAdsHandler::SetShowCBRewardedVideo(int v) {
    Store(FiBAdsCfg_SHOW_CB_RV, v);
}

int PWAdsHandler::InterstitialsShown() {
    ResetClassStateIfNewWorld();
    return s_interstitialsShown;
}
int PWAdsHandler::RewardedVideosShown() {
    ResetClassStateIfNewWorld();
    return s_rewardedVideosShown;
}

// --- banner -----------------------------------------------------------------------------------

void PWAdsHandler::ShowBanner() {
    if (bInitializedData && !NoBanner) PWGoogleAdsHandler::Instance()->ShowBanner();
}

void PWAdsHandler::HideBanner() {
    if (bInitializedData && !NoBanner) PWGoogleAdsHandler::Instance()->HideBanner();
}

// --- interstitial -----------------------------------------------------------------------------

void PWAdsHandler::RequestInterstitial() {
    if (!bInitializedData || NoInterstitial) return;
    PWGoogleAdsHandler* google = PWGoogleAdsHandler::Instance();
    // Each network without a cached ad is asked separately, so one can stand in when the other has
    // nothing to show.
    if (!google->IsInterstitialLoaded()) google->RequestInterstitial();
    PWChartboostHandler* chartboost = PWChartboostHandler::Instance();
    if (!chartboost->IsInterstitialLoaded()) chartboost->CacheInterstitial();
}

bool PWAdsHandler::IsInterstitialLoaded() const {
    if (!bInitializedData || NoInterstitial) return false;
    return PWGoogleAdsHandler::Instance()->IsInterstitialLoaded() ||
           PWChartboostHandler::Instance()->IsInterstitialLoaded();
}

// Counts one opportunity and says whether an ad is due. A true answer also starts the next
// countdown, so this is not a mere query; ShowInterstitial saves the old value beforehand.
bool PWAdsHandler::ShouldShowInsterstitial() {
    if (!bInitializedData || NoInterstitial) return false;
    // The limits are clamped, so the countdown stays within -1..LIMIT_CEILING.
    --m_ignoreInterstitial;
    // With a countdown of 3, the first two calls end here and the third goes on.
    if (m_ignoreInterstitial > 0) return false;
    // Wide arithmetic: the launch counter times the limits' span can pass 32 bits over a long
    // launch history; the gap is then the formula's true value, not a wrapped one.
    const long long imax = GetIMax();
    const long long imin = GetIMin();
    long long gap = imax;
    engine::World* world = engine::World::current();
    const UserStorage* storage = world ? world->findObjectOfType<UserStorage>() : nullptr;
    // With limits 5 and 3, a run count of 0 keeps the gap at 5, 1 gives 5 - 1 * 2 = 3, and 2 gives
    // 1, which is raised to 3 below. Without a world or storage the gap is the maximum.
    if (storage && storage->m_nRunApp != 0)
        gap = imax - static_cast<long long>(storage->m_nRunApp) * (imax - imin);
    // The minimum is tested first and wins if the limits are crossed: maximum 3 and minimum 5 give
    // 5. std::clamp would be undefined for such bounds.
    if (gap < imin)
        gap = imin;
    else if (gap > imax)
        gap = imax;
    m_ignoreInterstitial = static_cast<int>(gap); // within [min, max] or equal to one of them: fits
    return true;
}

void PWAdsHandler::ShowInterstitial(bool bRequestNew, bool mustShow) {
    if (IgnoreInterstitial) {
        IgnoreInterstitial = false;
        return;
    }
    PWGoogleAdsHandler* google = PWGoogleAdsHandler::Instance();
    PWChartboostHandler* chartboost = PWChartboostHandler::Instance();
    if (!google->IsInterstitialLoaded() && !chartboost->IsInterstitialLoaded()) return;
    const int countdownBefore = m_ignoreInterstitial;
    if (!ShouldShowInsterstitial() && !mustShow) return;

    ShowTicket ticket = 0;
    // The second network when it is the choice and has one ready; else the first, and when that
    // cannot show and the second was not the choice, the second after all (it answers every show,
    // even with nothing cached).
    const bool second = ShouldShowCBI() && chartboost->IsInterstitialLoaded();
    if (second || (!google->ShowInterstitial(bRequestNew, &ticket) && !ShouldShowCBI()))
        chartboost->ShowInterstitial(&ticket);
    if (ticket == 0) {
        m_ignoreInterstitial = countdownBefore; // nothing was asked of a network
        return;
    }
    if (m_pendingInterstitials.size() >= kMaxPendingInterstitials)
        m_pendingInterstitials.erase(m_pendingInterstitials.begin());
    m_pendingInterstitials.push_back({ticket, countdownBefore});
}

void PWAdsHandler::OnPWInterstitialShowResult(ShowTicket ticket, bool opened) {
    if (opened) ++s_interstitialsShown;
    // Shows the debug overlay asked for are answered too; only the policy's own have a countdown.
    const auto it = std::find_if(m_pendingInterstitials.begin(), m_pendingInterstitials.end(),
                                 [ticket](const PendingInterstitial& p) { return p.ticket == ticket; });
    if (it == m_pendingInterstitials.end()) return;
    const int countdownBefore = it->countdownBefore;
    m_pendingInterstitials.erase(it);
    if (!opened) m_ignoreInterstitial = countdownBefore;
}

// --- rewarded video ---------------------------------------------------------------------------

void PWAdsHandler::RequestRewaredVideo() {
    if (!bInitializedData || NoVideo) return;
    PWGoogleAdsHandler* google = PWGoogleAdsHandler::Instance();
    if (!google->IsRewardBasedVideoLoaded()) google->RequestRewardBasedVideo();
    PWChartboostHandler* chartboost = PWChartboostHandler::Instance();
    if (!chartboost->IsRewardedVideoLoaded()) chartboost->CacheRewardedVideo();
}

bool PWAdsHandler::IsRewardBasedVideoLoaded() const {
    if (!bInitializedData || NoVideo) return false;
    return PWGoogleAdsHandler::Instance()->IsRewardBasedVideoLoaded() ||
           PWChartboostHandler::Instance()->IsRewardedVideoLoaded();
}

void PWAdsHandler::ShowRewardBasedVideo(bool bRequestNew) {
    if (!bInitializedData) return;
    PWChartboostHandler* chartboost = PWChartboostHandler::Instance();
    // Up to three tries, ending at the first that starts: Chartboost if preferred, then Google,
    // then Chartboost whatever the preference. The && keeps the first try from running when it is
    // not preferred.
    bool started = ShouldShowCBRewardedVideo() && chartboost->ShowRewardedVideo();
    if (!started) started = PWGoogleAdsHandler::Instance()->ShowRewardBasedVideo(bRequestNew);
    if (!started) started = chartboost->ShowRewardedVideo();
    // Nothing started, so the flags of an earlier video stay as they were.
    if (!started) return;
    m_showingVideoAdd = true;
    m_showVideoAddFinished = false;
    // Opens the result for exactly one verdict from OnPWVideoResult.
    m_videoResult = VIDEO_AD_STATUS::WAITTING;
}

void PWAdsHandler::OnPWVideoShowResult(ShowTicket, bool opened) {
    // A refused video needs nothing here: it also reports itself over, unrewarded.
    if (opened) ++s_rewardedVideosShown;
}

void PWAdsHandler::OnPWVideoResult(bool success, bool finished) {
    // Only the first report after a start decides. (true, false) sets SUCCESS, and the closing
    // (false, true) then changes just the finished flag; if (false, true) comes first, the result
    // is FAILED.
    if (m_videoResult == VIDEO_AD_STATUS::WAITTING)
        m_videoResult = success ? VIDEO_AD_STATUS::SUCCESS : VIDEO_AD_STATUS::FAILED;
    m_showVideoAddFinished = finished;
}

void PWAdsHandler::ResetRewardedVideoFlags() {
    m_showingVideoAdd = false;
    m_showVideoAddFinished = false;
    // Outside WAITTING, a late report can no longer change the result, so a reward already handled
    // is not signalled twice.
    m_videoResult = VIDEO_AD_STATUS::INVALID;
}
