// AppInfo: the store link and the sticky installed check, through the promotion handler's rules.
#include "promo/AppInfo.h"

#include "promo/PWCrossPromotionHandler.h"

namespace PW {

std::string AppInfo::GetStoreLink() const {
    return PWCrossPromotionHandler::GetStoreLink(m_bundleID);
}

bool AppInfo::IsAppInstalled() {
    if (!m_installed) m_installed = PWCrossPromotionHandler::IsAppInstalled(m_bundleID);
    return m_installed;
}

} // namespace PW
