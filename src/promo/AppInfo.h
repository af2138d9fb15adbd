// One promotable app: its short name, bundle identifier, picture and whether it is installed here.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/UiTexture.h"

namespace PW {

/// Shared between the promotion handler's list and the pages that show it, so the installed mark
/// one of them finds is seen by all.
class AppInfo {
public:
    AppInfo() = default;
    AppInfo(std::string name, std::string bundleID, std::shared_ptr<const engine::UiTexture> image)
        : m_name(std::move(name)), m_bundleID(std::move(bundleID)), m_image(std::move(image)) {}

    /// The app's short name from the list; also the picture's name.
    std::string m_name;
    std::string m_bundleID;
    std::shared_ptr<const engine::UiTexture> m_image;
    /// Found installed on this device; once set it stays set.
    bool m_installed = false;

    const std::string& GetBundleID() const { return m_bundleID; }
    std::string GetStoreLink() const;
    /// The mark when set, otherwise the device is asked and the answer kept.
    bool IsAppInstalled();
};

} // namespace PW
