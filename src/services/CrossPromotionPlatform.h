// The cross-promotion's part of the services' platform: where the maker's list lives, the web
// service, the picture cache folder and the installed-app check.
#pragma once

#include <filesystem>
#include <string>

#include "engine/net/WebRequestOptions.h"

namespace engine {
class InstalledApps;
class WebRequests;
} // namespace engine

namespace PW {

/// Installed as ServicesPlatform::promotion; the services it points to are not owned and must
/// outlive their use (until the next Install). With no host (or no web service) nothing is
/// requested and the promotion never shows; with no cache folder pictures are fetched on every
/// launch.
struct CrossPromotionPlatform {
    /// "http://host:port" (scheme and authority, perhaps a path prefix); the list and the pictures
    /// are below it.
    std::string host;
    engine::WebRequests* web = nullptr;
    std::filesystem::path cacheDir;
    /// None: no app counts as installed.
    const engine::InstalledApps* installedApps = nullptr;
    /// Limits of one attempt at the list and at a picture (their url is set per request).
    engine::WebRequestOptions listRequest = ListDefaults();
    engine::WebRequestOptions pictureRequest = PictureDefaults();

    static engine::WebRequestOptions ListDefaults();
    static engine::WebRequestOptions PictureDefaults();
};

} // namespace PW
