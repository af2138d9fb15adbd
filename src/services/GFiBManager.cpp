// GFiBManager: the ad policy exists before the defaults are read back, and the fetch starts at once.
#include "services/GFiBManager.h"

#include "services/ads/PWAdsHandler.h"

void GFiBManager::start() {
    if (instance().get() != this) return; // a second manager, on its way out
    StartUp();
    // Requested right after the dependency check, without waiting for a fix.
    HRemoteCfg::FetchData();
}

void GFiBManager::PreSetupFirebase() {
    FiBManager::PreSetupFirebase();
    PWAdsHandler::Initialize();
    AddDefaultRemoteCfg(VIDEO_REWARDED_COINS, std::int64_t{DEFAULT_VIDEO_REWARDED_COINS});
}
