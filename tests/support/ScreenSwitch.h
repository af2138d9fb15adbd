// A presenter for network tests that can lose its screen: forwards to another one unless switched off.
#pragma once

#include "engine/platform/ads/AdPresenter.h"

namespace adstest {

/// With `off` set it has nowhere to show an ad and turns every one away, as the UI's relay does
/// when there is no ad page.
class ScreenSwitch : public engine::AdPresenter {
public:
    explicit ScreenSwitch(engine::AdPresenter& screen) : m_screen(screen) {}
    bool present(const engine::AdShowRequest& request, Done done) override {
        return !off && m_screen.present(request, std::move(done));
    }
    bool presenting() const override { return !off && m_screen.presenting(); }
    bool off = false;

private:
    engine::AdPresenter& m_screen;
};

} // namespace adstest
