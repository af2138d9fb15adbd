// The maker's other apps: downloads their list and one picture each, and answers which of them can
// be promoted (those not installed on this device).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "promo/AppInfo.h"
#include "promo/AppURLInfo.h"

namespace PW {

class PWDownloadImage;
class PWDownloadText;

/// Made on first use (or placed in a scene) and kept for the process. Before its first frame it
/// fetches the list from the host of the installed ServicesPlatform::promotion, then the pictures one after
/// the other; with no host configured nothing is requested and no app ever becomes available.
/// There is no second attempt after a failed list. Main thread only.
class PWCrossPromotionHandler : public Singleton<PWCrossPromotionHandler> {
public:
    /// Below the configured host.
    static constexpr const char* URL_PATH = "/site/zuvizovevirare/applist_android.txt";
    static constexpr const char* URL_ROOT_PATH = "/site/zuvizovevirare/{0}.png";
    static constexpr const char* URL_QUERY = "attredirects=0&d=1";
    /// Cache file names are this followed by the app's short name.
    static constexpr const char* CACHE_PREFIX = "crosspromotion_";
    static constexpr int DEFAULT_REMAINING = 5;

    engine::Ref<PWDownloadText> m_textDownloader;
    engine::Ref<PWDownloadImage> m_imageDownloader;
    std::vector<AppURLInfo> m_tempList;
    std::vector<std::shared_ptr<AppInfo>> m_apps;
    bool m_finished = false;
    bool m_shouldShow = true;
    int m_remainingCounter = DEFAULT_REMAINING;

    /// The list's address; empty when no host is configured.
    static std::string URL();
    /// The picture address template ("{0}" is the short name); empty when no host is configured.
    static std::string URL_ROOT();
    /// `appName`'s picture address, the name percent-encoded.
    static std::string PictureURL(const std::string& appName);

    void awake() override;
    void start() override;

    engine::Routine StartDownload();
    void StartDownloadImages();
    engine::Routine DownloadImages();
    /// Reads the list (see AppListReader); whether it named more than one app.
    bool GetAppList(const std::string& text);

    /// The list has come (or failed), the list allows showing (no SHOW 0), and an app is ready.
    bool IsAvailable() const;
    /// False while the list is loading; then whether every app is installed (true for none).
    bool IsAllAppInstalled();
    /// The app at `appCounter` modulo the app count; none when there is no app.
    std::shared_ptr<AppInfo> GetApp(int appCounter) const;
    int GetAppCount() const { return static_cast<int>(m_apps.size()); }
    /// The list or a picture is still being fetched.
    bool IsFetching() const { return !m_finished || m_picturesComing; }

    /// The store page of `bundleID`; empty for an identifier that is not a plain name.
    static std::string GetStoreLink(const std::string& bundleID);
    /// Asks the device; false for an identifier that is not a plain name.
    static bool IsAppInstalled(const std::string& bundleID);
    /// Opens `app`'s store page through the platform's URL opener (nothing for none).
    static void OpenStoreLink(const AppInfo* app);

private:
    bool m_picturesComing = false;
    void AddApp(const AppURLInfo& entry, std::shared_ptr<const engine::UiTexture> image);
};

} // namespace PW
