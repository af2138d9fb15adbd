// The presenter the ad networks are built with: hands each ad to the live full-screen ad page.
#pragma once

#include "engine/platform/ads/AdPresenter.h"

/// Made before the networks and kept until they are gone (the page itself comes and goes with the
/// UI root). Without a page an ad is turned away, as a screen that cannot show it would.
class AdPageRelay : public engine::AdPresenter {
public:
    bool present(const engine::AdShowRequest& request, Done done) override;
    bool presenting() const override;
};
