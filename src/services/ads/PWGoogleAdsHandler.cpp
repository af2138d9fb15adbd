// Mobile-ads adapter: requests, shows, statuses from the network's events, debug overlay.
#include "services/ads/PWGoogleAdsHandler.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "services/ads/Admob.h"
#include "services/ads/AdsDebugGui.h"
#include "services/ads/PWAdsHandler.h"

namespace {

// Marks a format that is switched off by its ad unit: each request function compares its unit with
// this marker and gives up before asking the network for a load.
bool IsUnused(std::string_view unit) {
    return unit == Info::Admob::UNUSED;
}

// The switch has no default, so a compiler can warn when AD_POS gains a position that is not
// mapped here.
engine::MobileAdPosition ToNetwork(AD_POS pos) {
    switch (pos) {
    case AD_POS::Top:
        return engine::MobileAdPosition::Top;
    case AD_POS::Bottom:
        return engine::MobileAdPosition::Bottom;
    case AD_POS::TopLeft:
        return engine::MobileAdPosition::TopLeft;
    case AD_POS::TopRight:
        return engine::MobileAdPosition::TopRight;
    case AD_POS::BottomLeft:
        return engine::MobileAdPosition::BottomLeft;
    case AD_POS::BottomRight:
        return engine::MobileAdPosition::BottomRight;
    case AD_POS::Center:
        return engine::MobileAdPosition::Center;
    }
    // Reached only by a value outside the listed positions, which then lands at the bottom of the
    // screen.
    return engine::MobileAdPosition::Bottom;
}

/// The network's amount in its plain text form: 10 as "10", 2.5 as "2.5".
std::string AmountText(double amount) {
    char buf[32];
    // Up to 15 significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3, and %g drops
    // trailing zeros. The longest result, with sign and exponent, fits well within 32 characters.
    std::snprintf(buf, sizeof buf, "%.15g", amount);
    return buf;
}

} // namespace

PWGoogleAdsHandler* PWGoogleAdsHandler::Instance() {
    // Uses new because the constructor is private and std::make_unique could not reach it. Nothing
    // guards this check against a second thread.
    if (!_instance) _instance.reset(new PWGoogleAdsHandler());
    return _instance.get();
}

void PWGoogleAdsHandler::InstallNetwork(engine::MobileAdsSdk* network) {
    // An instance copies s_network when it is built, so changing the pointer alone would leave the
    // current one on its old network. It is dropped while that network is still installed.
    ReleaseInstance();
    s_network = network;
}

void PWGoogleAdsHandler::ReleaseInstance() {
    _instance.reset();
}

// Initializes the network, subscribes to the video, then starts one load per format. Events raised
// meanwhile wait in the inbox, so no handler runs before the first Update().
PWGoogleAdsHandler::PWGoogleAdsHandler()
    : m_network(s_network), m_inbox(std::make_shared<engine::MainThreadInbox>()) {
    if (m_network) {
        m_network->initialize(Info::Admob::APP_ID);
        rewardBasedVideo = m_network->rewardedVideo();
        // Subscribed before RequestRewardBasedVideo() below, so the events of the very first load
        // are not missed.
        if (rewardBasedVideo) rewardBasedVideo->setEvents(VideoEvents());
    }
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
    // The first banner loads out of sight and appears once ShowBanner() is called. Without a
    // network, or with the banner unit unused, there is no view to hide.
    if (bannerView) bannerView->hide();
}

PWGoogleAdsHandler::~PWGoogleAdsHandler() {
    // The shared video object outlives this adapter: stop it posting into our inbox.
    if (rewardBasedVideo) rewardBasedVideo->setEvents(nullptr);
}

engine::MobileAdRequest PWGoogleAdsHandler::CreateAdRequest() const {
    return engine::MobileAdRequest::Builder().addTestDevice(engine::MobileAdRequest::kSimulator).build();
}

engine::MobileAdSize PWGoogleAdsHandler::BannerSizeFor(engine::Vec2 screen) {
    return engine::MobileAdSizing::fittingSize(screen);
}

void PWGoogleAdsHandler::RequestBanner() {
    // The test flag is read at every request, so a change applies to the next banner and leaves
    // the current one alone.
    const std::string unit =
        PWAdsHandler::TestAd ? Info::Admob::TEST_BANNER_AD_UNIT_ID : Info::Admob::BANNER_AD_UNIT_ID;
    // Logged before the checks and again after the load. A single line for a request therefore
    // means it stopped in between: unit unused, no network, or no banner created.
    engine::Log::info("RequestBanner " + unit);
    if (IsUnused(unit) || !m_network) return;
    // The previous banner is let go, not destroyed: the network removes a banner nobody holds.
    bannerView = m_network->createBanner(
        unit,
        BannerSizeFor(engine::MobileAdSizing::safeSize(
            {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
            engine::Screen::safeAreaInsets())),
        ToNetwork(Info::Admob::m_bannerPos));
    // By now the old banner has already been released, so a failed creation leaves no banner at
    // all, with the status unchanged.
    if (!bannerView) return;
    // Events are attached before the load starts, so even an immediate answer finds its
    // subscriber.
    bannerView->setEvents(BannerEvents());
    bannerView->load(CreateAdRequest());
    // Setting this after load() cannot overwrite a result: an event raised inside load() is only
    // queued, and its handler runs in a later Update().
    m_bannerStatus = AdStatus::Requesting;
    engine::Log::info("RequestBanner " + unit);
}

// Keeps an interstitial that is ready, but replaces one that is still loading. Callers that want
// to spare a running load ask ShouldGetNewAd() first, as ShowInterstitial() does.
void PWGoogleAdsHandler::RequestInterstitial() {
    if (interstitial && interstitial->isLoaded()) return;
    const std::string unit = PWAdsHandler::TestAd ? Info::Admob::TEST_INTERSTITIAL_AD_UNIT_ID
                                                  : Info::Admob::INTERSTITIAL_AD_UNIT_ID;
    engine::Log::info("RequestInterstitial " + unit);
    if (IsUnused(unit) || !m_network) return;
    interstitial = m_network->createInterstitial(unit);
    if (!interstitial) return;
    // Each new object gets the next number, starting at 1, and its subscriptions carry that
    // number. If object 1 answers after object 2 has replaced it, the answer is still matched to a
    // show of object 1.
    interstitial->setEvents(InterstitialEvents(++m_interstitialAd));
    interstitial->load(CreateAdRequest());
    m_interstitialStatus = AdStatus::Requesting;
    engine::Log::info("RequestInterstitial " + unit);
}

// Reloads the one shared video object instead of creating a new one, so the unit is passed with
// the load. True means a load was started. Without a network the object is null, which the first
// check covers.
bool PWGoogleAdsHandler::RequestRewardBasedVideo() {
    if (NoVideo || !rewardBasedVideo || rewardBasedVideo->isLoaded() || !ShouldGetNewAd(m_videoStatus))
        return false;
    const std::string unit = PWAdsHandler::TestAd ? Info::Admob::TEST_REWAREDVIDEO_AD_UNIT_ID
                                                  : Info::Admob::REWAREDVIDEO_AD_UNIT_ID;
    if (IsUnused(unit)) return false;
    // The video's status stays as it is until the network's first event.
    rewardBasedVideo->load(CreateAdRequest(), unit);
    engine::Log::info("RequestRewardBasedVideo " + unit);
    return true;
}

// Decides by the last event handled, and logs that state on every call. Shown, set by the reward,
// still blocks a load because the video may be on screen; the closed event lifts that.
bool PWGoogleAdsHandler::ShouldGetNewAd(AdStatus nStatus) const {
    engine::Log::info(AdStatusName(nStatus));
    switch (nStatus) {
    case AdStatus::Invalid:
    case AdStatus::FailedToLoad:
    case AdStatus::Closed:
    case AdStatus::LeavingApplication:
        return true;
    case AdStatus::Requesting:
    case AdStatus::Loaded:
    case AdStatus::Opened:
    case AdStatus::Started:
    case AdStatus::Shown:
        return false;
    }
    return false;
}

void PWGoogleAdsHandler::ShowBanner() {
    if (!bannerView) return;
    // The position is read again at every show instead of relying on the one given when the banner
    // was created.
    bannerView->setPosition(ToNetwork(Info::Admob::m_bannerPos));
    bannerView->show();
}

void PWGoogleAdsHandler::HideBanner() {
    if (bannerView) bannerView->hide();
}

void PWGoogleAdsHandler::DestroyBanner() {
    if (bannerView) bannerView->destroy();
}

void PWGoogleAdsHandler::DestroyInterstitial() {
    if (interstitial) interstitial->destroy();
}

bool PWGoogleAdsHandler::IsInterstitialLoaded() const {
    return interstitial && interstitial->isLoaded();
}

namespace {
/// Shows that no answer will ever come for (an object destroyed before it answered) are let go past this.
constexpr std::size_t kMaxWaitingShows = 8;
/// The one rewarded-video object of the process.
constexpr std::uint64_t kVideoAd = 0;
} // namespace

ShowTicket PWGoogleAdsHandler::AskShow(std::vector<WaitingShow>& waiting, std::uint64_t ad) {
    // Makes room before adding, so the list never holds more than eight: a ninth show pushes out
    // the oldest, whose ticket then gets no callback.
    if (waiting.size() >= kMaxWaitingShows) waiting.erase(waiting.begin());
    const ShowTicket ticket = NewShowTicket();
    waiting.push_back({ad, ticket});
    return ticket;
}

ShowTicket PWGoogleAdsHandler::AnswerShow(std::vector<WaitingShow>& waiting, std::uint64_t ad, bool opened,
                                          const OnShowResult& callback) {
    // Shows are appended in order, so the first match is the oldest one of that object. With shows
    // of objects 1 and 2 waiting, an answer from 2 skips the first entry and leaves it waiting.
    for (auto it = waiting.begin(); it != waiting.end(); ++it)
        if (it->ad == ad) {
            // Copied out because the erase below invalidates the iterator.
            const ShowTicket ticket = it->ticket;
            // Removed before the callback runs, so a callback that starts another show may append
            // to this list. The loop returns straight afterwards and never uses the old iterator
            // again.
            waiting.erase(it);
            if (callback) callback(ticket, opened);
            return ticket;
        }
    // No show of this object was waiting, so the callback was not called. Real tickets must differ
    // from 0 for callers to tell the two apart.
    return 0;
}

bool PWGoogleAdsHandler::ShowInterstitial(bool bRequestNew, ShowTicket* ticket) {
    // Cleared first, so every path that shows nothing leaves the caller with 0.
    if (ticket) *ticket = 0;
    if (!interstitial) return false;
    if (interstitial->isLoaded()) {
        // Recorded before show(), so the entry and the caller's ticket are in place whenever the
        // answer is handled. The true returned below means only that the show was asked for; the
        // callback tells whether it opened.
        const ShowTicket asked = AskShow(m_interstitialShows, m_interstitialAd);
        if (ticket) *ticket = asked;
        interstitial->show();
        return true;
    }
    // A new load serves a later call; this one still returns false. For example, after Closed a
    // load starts, while in Requesting the running load is left alone.
    if (bRequestNew && ShouldGetNewAd(m_interstitialStatus)) RequestInterstitial();
    engine::Log::info("Interstitial is not ready yet");
    return false;
}

bool PWGoogleAdsHandler::IsRewardBasedVideoLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

bool PWGoogleAdsHandler::ShowRewardBasedVideo(bool bRequestNew, ShowTicket* ticket) {
    if (ticket) *ticket = 0;
    engine::Log::info("Start show Reward based video");
    if (!rewardBasedVideo) return false;
    if (rewardBasedVideo->isLoaded()) {
        const ShowTicket asked = AskShow(m_videoShows, kVideoAd);
        if (ticket) *ticket = asked;
        rewardBasedVideo->show();
        // Written as soon as show() returns. The end of the video is reported separately by the
        // closed event.
        engine::Log::info("Finished Reward based video");
        return true;
    }
    // RequestRewardBasedVideo() repeats the status check and adds its own, such as NoVideo, so
    // this may still start nothing.
    if (bRequestNew && ShouldGetNewAd(m_videoStatus)) RequestRewardBasedVideo();
    engine::Log::info("Reward based video ad is not ready yet");
    engine::Log::info("Finished Reward based video");
    return false;
}

void PWGoogleAdsHandler::Update(float frameTime) {
    m_inbox->drain();
    // Moves a tenth of the way towards the newest frame time. From 0, frames of 0.016 s give
    // 0.0016, then 0.00304, so the displayed rate starts near 625 fps and settles towards 62.5.
    deltaTime += (frameTime - deltaTime) * 0.1f;
}

void PWGoogleAdsHandler::OnGUI() {
    AdsDebugGui& gui = AdsDebugGui::Current();
    const float W = gui.ScreenWidth();
    const float H = gui.ScreenHeight();

    AdsDebugTextStyle fpsStyle;
    fpsStyle.alignment = AdsDebugTextStyle::Alignment::LowerRight;
    // Sizes follow the screen and are cut to whole numbers: a height of 720 gives 43.2, so 43.
    fpsStyle.fontSize = static_cast<int>(H * 0.06f);
    fpsStyle.color = engine::Rgba(0.0f, 0.0f, 0.5f, 1.0f);
    // No frame measured yet reads as 0 fps rather than infinity.
    const double fps = deltaTime > 0.0f ? 1.0 / deltaTime : 0.0;
    char fpsText[32];
    // Rounded first so that halves go up: 62.5 shows as 63, where formatting alone may round to
    // the even 62.
    std::snprintf(fpsText, sizeof fpsText, "%.0f fps", std::round(fps));
    gui.Label({0, 0, W, H}, fpsText, fpsStyle);

    gui.SetButtonFontSize(static_cast<int>(W * 0.035f));
    // Two columns span 10-45% and 55-90% of the width. Rows start every 17.5% of the height and
    // are 15% tall, so the last one ends at 90%, above the message line at 92.5%.
    const float bw = W * 0.35f;
    const float bh = H * 0.15f;
    const float left = W * 0.1f;
    const float right = W * 0.55f;
    if (gui.Button({left, H * 0.05f, bw, bh}, "Request\nBanner")) RequestBanner();
    if (gui.Button({left, H * 0.225f, bw, bh}, "Destroy\nBanner")) DestroyBanner();
    if (gui.Button({left, H * 0.4f, bw, bh}, "Request\nInterstitial")) RequestInterstitial();
    // Passing false keeps this button from starting a load; loading has its own button above.
    if (gui.Button({left, H * 0.575f, bw, bh}, "Show\nInterstitial")) ShowInterstitial(false);
    if (gui.Button({left, H * 0.75f, bw, bh}, "Destroy\nInterstitial")) DestroyInterstitial();
    if (gui.Button({right, H * 0.4f, bw, bh}, "Request\nRewarded Video")) RequestRewardBasedVideo();
    if (gui.Button({right, H * 0.575f, bw, bh}, "Show\nRewarded Video")) ShowRewardBasedVideo(false);
    gui.Label({right, H * 0.925f, bw, H * 0.05f}, outputMessage);
}

// --- subscriptions: every event is queued for Update() --------------------------------------

std::shared_ptr<const engine::MobileAdEvents> PWGoogleAdsHandler::BannerEvents() {
    auto events = std::make_shared<engine::MobileAdEvents>();
    // Each subscription holds its own share of the inbox, so posting stays valid on any thread and
    // after the adapter is gone. The captured this is used only inside queued work, which Update()
    // runs.
    const std::shared_ptr<engine::MainThreadInbox> inbox = m_inbox;
    events->loaded = [inbox, this] { inbox->post([this] { HandleAdLoaded(); }); };
    events->failedToLoad = [inbox, this](const std::string& m) {
        // The message is copied into the queued work, since the network's reference need not last
        // until the next Update().
        inbox->post([this, m] { HandleAdFailedToLoad(m); });
    };
    events->opening = [inbox, this] { inbox->post([this] { HandleAdOpened(); }); };
    events->closed = [inbox, this] { inbox->post([this] { HandleAdClosed(); }); };
    events->leftApplication = [inbox, this] { inbox->post([this] { HandleAdLeftApplication(); }); };
    return events;
}

std::shared_ptr<const engine::MobileAdEvents> PWGoogleAdsHandler::InterstitialEvents(std::uint64_t ad) {
    auto events = std::make_shared<engine::MobileAdEvents>();
    const std::shared_ptr<engine::MainThreadInbox> inbox = m_inbox;
    events->loaded = [inbox, this] { inbox->post([this] { HandleInterstitialLoaded(); }); };
    events->failedToLoad = [inbox, this](const std::string& m) {
        inbox->post([this, m] { HandleInterstitialFailedToLoad(m); });
    };
    // Opening answers the show as a success. The handler runs first, so the status already reads
    // Opened when the callback is called.
    events->opening = [inbox, this, ad] {
        inbox->post([this, ad] {
            HandleInterstitialOpened();
            AnswerShow(m_interstitialShows, ad, true, m_OnInterstitialShowResult);
        });
    };
    // A refusal answers the show with false. Closing and leaving the application answer nothing,
    // as the show was settled by one of these two events.
    events->failedToShow = [inbox, this, ad](const std::string& m) {
        inbox->post([this, ad, m] {
            HandleInterstitialFailedToShow(m);
            AnswerShow(m_interstitialShows, ad, false, m_OnInterstitialShowResult);
        });
    };
    events->closed = [inbox, this] { inbox->post([this] { HandleInterstitialClosed(); }); };
    events->leftApplication = [inbox, this] { inbox->post([this] { HandleInterstitialLeftApplication(); }); };
    return events;
}

std::shared_ptr<const engine::MobileAdEvents> PWGoogleAdsHandler::VideoEvents() {
    auto events = std::make_shared<engine::MobileAdEvents>();
    const std::shared_ptr<engine::MainThreadInbox> inbox = m_inbox;
    events->loaded = [inbox, this] { inbox->post([this] { HandleRewardBasedVideoLoaded(); }); };
    events->failedToLoad = [inbox, this](const std::string& m) {
        inbox->post([this, m] { HandleRewardBasedVideoFailedToLoad(m); });
    };
    // With a single video object every waiting show carries the same number, so answers are
    // matched purely by order, oldest first.
    events->opening = [inbox, this] {
        inbox->post([this] {
            HandleRewardBasedVideoOpened();
            AnswerShow(m_videoShows, kVideoAd, true, m_OnVideoShowResult);
        });
    };
    // The show-result callback comes first, then the video result. When no show was waiting the
    // ticket is 0 and the video result is skipped, so nobody hears of an end to a video they did
    // not ask for.
    events->failedToShow = [inbox, this](const std::string& m) {
        inbox->post([this, m] {
            HandleRewardBasedVideoFailedToShow(m);
            // Reported as a video that is over without its reward, so whoever waits stops waiting.
            if (AnswerShow(m_videoShows, kVideoAd, false, m_OnVideoShowResult) != 0 && m_OnVideoResult)
                m_OnVideoResult(false, true);
        });
    };
    events->started = [inbox, this] { inbox->post([this] { HandleRewardBasedVideoStarted(); }); };
    events->rewarded = [inbox, this](const engine::MobileAdReward& r) {
        inbox->post([this, r] { HandleRewardBasedVideoRewarded(r); });
    };
    events->closed = [inbox, this] { inbox->post([this] { HandleRewardBasedVideoClosed(); }); };
    events->leftApplication = [inbox, this] {
        inbox->post([this] { HandleRewardBasedVideoLeftApplication(); });
    };
    return events;
}

// --- handlers ---------------------------------------------------------------------------------

void PWGoogleAdsHandler::HandleAdLoaded() {
    engine::Log::info("HandleAdLoaded event received");
    // The requests in this class do not consult the banner's status; it only records the last
    // event or request.
    m_bannerStatus = AdStatus::Loaded;
}
void PWGoogleAdsHandler::HandleAdFailedToLoad(const std::string& message) {
    engine::Log::info("HandleFailedToReceiveAd event received with message: " + message);
    m_bannerStatus = AdStatus::FailedToLoad;
}
void PWGoogleAdsHandler::HandleAdOpened() {
    engine::Log::info("HandleAdOpened event received");
    m_bannerStatus = AdStatus::Opened;
}
void PWGoogleAdsHandler::HandleAdClosed() {
    engine::Log::info("HandleAdClosed event received");
    m_bannerStatus = AdStatus::Closed;
}
void PWGoogleAdsHandler::HandleAdLeftApplication() {
    engine::Log::info("HandleAdLeftApplication event received");
    m_bannerStatus = AdStatus::LeavingApplication;
}

void PWGoogleAdsHandler::HandleInterstitialLoaded() {
    engine::Log::info("HandleInterstitialLoaded event received");
    m_interstitialStatus = AdStatus::Loaded;
}
void PWGoogleAdsHandler::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::Log::info("HandleInterstitialFailedToLoad event received with message: " + message);
    // No retry starts here. This state lets the next ShowInterstitial(true) or a direct request
    // load again.
    m_interstitialStatus = AdStatus::FailedToLoad;
}
void PWGoogleAdsHandler::HandleInterstitialOpened() {
    engine::Log::info("HandleInterstitialOpened event received");
    m_interstitialStatus = AdStatus::Opened;
}
void PWGoogleAdsHandler::HandleInterstitialFailedToShow(const std::string& message) {
    // The ad stays loaded and its status as it was: the next opportunity may show it.
    engine::Log::info("HandleInterstitialFailedToShow event received with message: " + message);
}
void PWGoogleAdsHandler::HandleInterstitialClosed() {
    engine::Log::info("HandleInterstitialClosed event received");
    m_interstitialStatus = AdStatus::Closed;
}
void PWGoogleAdsHandler::HandleInterstitialLeftApplication() {
    engine::Log::info("HandleInterstitialLeftApplication event received");
    m_interstitialStatus = AdStatus::LeavingApplication;
}

void PWGoogleAdsHandler::HandleRewardBasedVideoLoaded() {
    engine::Log::info("HandleRewardBasedVideoLoaded event received");
    m_videoStatus = AdStatus::Loaded;
}
void PWGoogleAdsHandler::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    m_videoStatus = AdStatus::FailedToLoad;
}
void PWGoogleAdsHandler::HandleRewardBasedVideoOpened() {
    engine::Log::info("HandleRewardBasedVideoOpened event received");
    m_videoStatus = AdStatus::Opened;
}
void PWGoogleAdsHandler::HandleRewardBasedVideoFailedToShow(const std::string& message) {
    // The status is left untouched, and the queued work that calls this handler goes on to report
    // the refusal.
    engine::Log::info("HandleRewardBasedVideoFailedToShow event received with message: " + message);
}
void PWGoogleAdsHandler::HandleRewardBasedVideoStarted() {
    engine::Log::info("HandleRewardBasedVideoStarted event received");
    m_videoStatus = AdStatus::Started;
}
void PWGoogleAdsHandler::HandleRewardBasedVideoClosed() {
    engine::Log::info("HandleRewardBasedVideoClosed event received");
    // Set before the callback, so a callback that requests the next video passes ShouldGetNewAd().
    m_videoStatus = AdStatus::Closed;
    // Sent on every close, rewarded or not. A video watched to its reward thus gives two calls,
    // (true, false) for the reward and (false, true) for the close, so the second must not be read
    // as a lost reward.
    if (m_OnVideoResult) m_OnVideoResult(false, true);
}
void PWGoogleAdsHandler::HandleRewardBasedVideoRewarded(const engine::MobileAdReward& reward) {
    engine::Log::info("HandleRewardBasedVideoRewarded event received for " + AmountText(reward.amount) + " " +
                      reward.type);
    // A video requested from within the callback below is turned down, because Shown still counts
    // as busy.
    m_videoStatus = AdStatus::Shown;
    if (m_OnVideoResult) m_OnVideoResult(true, false);
}
void PWGoogleAdsHandler::HandleRewardBasedVideoLeftApplication() {
    engine::Log::info("HandleRewardBasedVideoLeftApplication event received");
    // Changes only the status, which allows a new load; the video result still comes from the
    // reward and closed events.
    m_videoStatus = AdStatus::LeavingApplication;
}
