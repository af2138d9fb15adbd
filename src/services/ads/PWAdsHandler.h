// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include "core/Singleton.h"

/// The ad policy; this stand-in requests nothing.
class PWAdsHandler : public Singleton<PWAdsHandler> {
public:
    void ShowBanner() {}
    void RequestInterstitial() {}
    void RequestRewaredVideo() {}
};
