// PWCrossPromotionHandler: the list, then the pictures, then the apps the pages rotate through.
#include "promo/PWCrossPromotionHandler.h"

#include "engine/platform/InstalledApps.h"
#include "engine/platform/UrlOpener.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "promo/AppListReader.h"
#include "promo/PWDownloadImage.h"
#include "promo/PWDownloadText.h"
#include "promo/PromoName.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "services/AppInfo.h"
#include "services/ServicesPlatform.h"

namespace PW {

namespace {

/// The host without the slashes it may end in.
std::string hostBase() {
    std::string host = ServicesPlatform::Current().promotion.host;
    // The paths appended to the host begin with a slash, so one left here would be doubled.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

} // namespace

// An empty result stands for no configured host. StartDownload tests for it before requesting
// anything.
std::string PWCrossPromotionHandler::URL() {
    const std::string host = hostBase();
    return host.empty() ? std::string() : host + URL_PATH + "?" + URL_QUERY;
}

std::string PWCrossPromotionHandler::URL_ROOT() {
    const std::string host = hostBase();
    return host.empty() ? std::string() : host + URL_ROOT_PATH + "?" + URL_QUERY;
}

// The name is encoded before it replaces {0}, so its characters cannot alter the path or the query
// around it.
std::string PWCrossPromotionHandler::PictureURL(const std::string& appName) {
    const std::string root = URL_ROOT();
    return root.empty() ? root : Info::AppInfo::Fill(root, PromoName::PercentEncode(appName));
}

// Downloaders that are already assigned are kept; missing ones are made as child nodes of this
// one.
void PWCrossPromotionHandler::awake() {
    engine::World* w = world();
    if (!m_textDownloader && w) {
        engine::SceneNode* child = w->createNode("TextDownloader", node());
        m_textDownloader = child->addComponent<PWDownloadText>();
    }
    if (!m_imageDownloader && w) {
        engine::SceneNode* child = w->createNode("ImageDownloader", node());
        m_imageDownloader = child->addComponent<PWDownloadImage>();
    }
    m_finished = false;
}

void PWCrossPromotionHandler::start() {
    startCoroutine(StartDownload());
}

// Waits for the list, then starts the pictures as a coroutine of their own without waiting for
// them. m_finished therefore means only that the list is settled, whether it came, failed or was
// never requested; m_picturesComing covers the pictures.
engine::Routine PWCrossPromotionHandler::StartDownload() {
    const std::string url = URL();
    const CrossPromotionPlatform& platform = ServicesPlatform::Current().promotion;
    if (url.empty() || !platform.web) {
        engine::Log::info("PWCrossPromotionHandler: no promotion host is configured");
    } else if (PWDownloadText* text = m_textDownloader.get()) {
        engine::Routine list = text->DownLoad(url);
        co_await std::move(list);
        // The downloader may have gone with its node while the list was coming.
        text = m_textDownloader.get();
        if (text && text->IsSuccess()) {
            GetAppList(text->m_text);
            // Pictures are not fetched for a list that switches the promotion off.
            if (m_shouldShow) startCoroutine(DownloadImages());
        }
    }
    m_finished = true;
}

// Clearing m_finished makes IsAvailable and IsAllAppInstalled answer false until the walk over the
// pictures ends. The walk begun by StartDownload does not hold them back like this.
void PWCrossPromotionHandler::StartDownloadImages() {
    m_finished = false;
    startCoroutine(DownloadImages());
}

// Fetches one picture at a time, because the downloader keeps a single result and a single
// texture. An app joins m_apps only with its picture in hand, so one whose download fails is left
// out and the walk goes on to the next.
engine::Routine PWCrossPromotionHandler::DownloadImages() {
    m_picturesComing = true;
    // By index: the list may grow while a picture is awaited.
    for (std::size_t i = 0; i < m_tempList.size(); ++i) {
        // A copy, not a reference: the list may reallocate while the picture is awaited.
        const AppURLInfo entry = m_tempList[i];
        if (entry.appName == AppListReader::OWN_NAME) continue;
        const UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get();
        // A picture the banner already holds is reused, which saves the request.
        if (banner && banner->IsTextureLoaded(entry.appName)) {
            AddApp(entry, banner->GetTextureLoaded(entry.appName));
            continue;
        }
        PWDownloadImage* images = m_imageDownloader.get();
        // Leaving by break, not by a return, still reaches the two flags after the loop; otherwise
        // IsFetching would stay true.
        if (!images) break;
        engine::Routine picture =
            images->DownLoad(PictureURL(entry.appName), CACHE_PREFIX + entry.appName, true);
        co_await std::move(picture);
        // Looked up again because the downloader may have been destroyed during the wait.
        images = m_imageDownloader.get();
        if (!images) break;
        if (images->IsSuccess()) {
            images->m_texture->name = entry.appName;
            AddApp(entry, images->m_texture);
            engine::Log::info(entry.appName + " loaded");
        }
    }
    m_picturesComing = false;
    m_finished = true;
}

void PWCrossPromotionHandler::AddApp(const AppURLInfo& entry,
                                     std::shared_ptr<const engine::UiTexture> image) {
    // The app is added before the banner is told, so the banner already finds it in m_apps.
    m_apps.push_back(std::make_shared<AppInfo>(entry.appName, entry.bundleID, std::move(image)));
    // A page that asked for the promotion before any app was ready shows it now.
    if (UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get()) banner->OnAppAdded();
}

bool PWCrossPromotionHandler::GetAppList(const std::string& text) {
    return AppListReader::Read(text, m_tempList, m_shouldShow, m_remainingCounter);
}

bool PWCrossPromotionHandler::IsAvailable() const {
    return m_finished && m_shouldShow && !m_apps.empty();
}

// Stops at the first app that is not installed, so the ones after it are not asked about. With no
// apps the loop has nothing to reject and the answer is true.
bool PWCrossPromotionHandler::IsAllAppInstalled() {
    if (!m_finished) return false;
    for (const auto& app : m_apps)
        if (app && !app->IsAppInstalled()) return false;
    return true;
}

std::shared_ptr<AppInfo> PWCrossPromotionHandler::GetApp(int appCounter) const {
    if (m_apps.empty()) return nullptr;
    // The count is made signed so that a negative counter keeps its sign in the remainder. With 3
    // apps, 7 gives 1, while -1 gives -1 and is raised to 2, the last app.
    const auto n = static_cast<long long>(m_apps.size());
    long long i = static_cast<long long>(appCounter) % n;
    if (i < 0) i += n;
    return m_apps[static_cast<std::size_t>(i)];
}

// The empty answer for a refused identifier is what makes OpenStoreLink do nothing.
std::string PWCrossPromotionHandler::GetStoreLink(const std::string& bundleID) {
    if (!PromoName::IsSafe(bundleID)) return {};
    return Info::AppInfo::Fill(Info::AppInfo::STORE_DETAILS_TEMPLATE, PromoName::PercentEncode(bundleID));
}

bool PWCrossPromotionHandler::IsAppInstalled(const std::string& bundleID) {
    engine::Log::info(" ********LaunchOtherApp ");
    if (!PromoName::IsSafe(bundleID)) return false;
    const engine::InstalledApps* apps = ServicesPlatform::Current().promotion.installedApps;
    // Without a way to ask the device the app counts as not installed, so it can still be
    // promoted.
    return apps && apps->isInstalled(bundleID);
}

void PWCrossPromotionHandler::OpenStoreLink(const AppInfo* app) {
    // No app is treated like an app without a link: both end at the empty check.
    const std::string link = app ? app->GetStoreLink() : std::string();
    if (link.empty()) return;
    if (engine::UrlOpener* opener = ServicesPlatform::Current().urls)
        opener->open(link);
    else
        engine::Log::warning("No URL opener on this platform");
}

} // namespace PW
