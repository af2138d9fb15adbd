// The game's own pages booted in a headless UI, with the ad policy on hand-driven networks.
#pragma once

#include <string>

#include "../GameUiKit.h"
#include "core/UserStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "scenes/GamePages.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "support/AdsTestSupport.h"
#include "support/TestServicesPlatform.h"
#include "ui/pages/UILoseMenu.h"

namespace pagestest {

/// Boots the UI root with every page of the game. The ad networks are the manual doubles; a
/// "IngameScene" stand-in is registered so replaying can load it. The policy and user storage
/// exist as boot and the game scene make them.
class PagesTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        adstest::AdsTest::SetUp();
        h.app.addSystem(&services.webSystem);
        h.app.addSystem(&services.pump);
        HRemoteCfg::IsPending = false;
        HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{35}}});
        h.world.registerScene(UILoseMenu::GAME_SCENE, [](engine::World& w, engine::Scene& scene) {
            w.createNode("GameStandIn", nullptr, &scene);
        });
        handler = h.boot();
        storage = h.world.createNode("Storage")->addComponent<UserStorage>();
        ads = PWAdsHandler::Instance();
        h.frames();
    }
    void TearDown() override {
        HRemoteCfg::IsPending = false;
        HRemoteCfg::Initialize({});
        adstest::AdsTest::TearDown();
    }

    template <class T> T* page() { return h.page<T>(); }
    /// Navigates as the game does and lets the page fade in.
    template <class T> T* open(int frames = 40) {
        handler->GotoMenu(typeid(T), false, false);
        h.frames(frames);
        return page<T>();
    }
    static engine::Button* button(UIPage* page, const std::string& name) {
        for (engine::Button* b : page->getComponentsInChildren<engine::Button>(true))
            if (b->node()->name() == name) return b;
        return nullptr;
    }
    /// A real tap on a button's face, through the event system and the touch arbiter.
    void tap(UIPage* page, const std::string& name) {
        engine::Button* b = button(page, name);
        ASSERT_NE(b, nullptr) << name;
        auto* rt = b->node()->getComponent<engine::RectTransform>();
        const auto c = rt->worldCorners();
        h.click((engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f);
    }
    static std::string text(const engine::Ref<engine::UiText>& label) {
        return label ? label->text() : "<none>";
    }

    /// Before the harness: the loop holds its systems, and the world goes first.
    test::TestServicesPlatform services;
    gametest::GameUiHarness h{GamePages::All()};
    UIHandler* handler = nullptr;
    UserStorage* storage = nullptr;
    PWAdsHandler* ads = nullptr;
};

} // namespace pagestest
