// The whole game with its canvases kept between frames: what is drawn is always what a full build
// gives, through runs, lose pages, adverts and screen changes; the score draws from shared glyphs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "engine/host/EngineLoop.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "support/GameHostFixture.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHudMenu.h"

namespace {

CommandLine autoplay() {
    CommandLine options = test_support::headlessOptions();
    options.autoplay = true;
    options.autoplayError = 1.0f; // short runs: many lose pages, adverts, videos
    options.seed = 5;
    return options;
}

TEST(RetainedUiScenario, WhatIsDrawnIsAlwaysWhatAFullBuildGives) {
    test_support::GameHostFixture g(autoplay());
    g.host().addBotsIfAsked();
    engine::UiSystem& ui = g.host().loop().ui();
    ui.setCheckRetained(true);
    std::set<std::string> pages;
    for (int frame = 0; frame < 5000 && ui.retainedMismatch().empty(); ++frame) {
        g.tick();
        if (const UIHandler* handler = UIHandler::InstanceT())
            for (const auto& page : handler->m_menus)
                if (page && page->node()->activeInHierarchy()) pages.insert(page->node()->name());
        if (frame == 2500) engine::Screen::setSize(1280, 720); // a window turned on its side
    }
    EXPECT_EQ(ui.retainedMismatch(), "");
    EXPECT_GE(pages.size(), 3u) << "home, HUD and lose pages at least were drawn";
    engine::Screen::setSize(720, 1280);
}

TEST(RetainedUiScenario, TheScoreAndTheCoinCounterDrawFromSharedGlyphs) {
    test_support::GameHostFixture g;
    ASSERT_TRUE(g.playUntilHome());
    auto* hud = g.handler().GetMenu<UIHudMenu>();
    ASSERT_NE(hud, nullptr);
    engine::UiText* score = hud->m_scoreText.get();
    engine::UiText* coins = g.stack().m_coinText.get();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(score->glyphAtlas());
    EXPECT_TRUE(coins->glyphAtlas());
    g.tapAt({360, 400}); // the run starts
    for (int i = 0; i < 12 && !g.stack().Dead(); ++i) {
        g.tapAt({360, 400});
        g.run(40);
    }
    EXPECT_GT(g.stack().Score(), 0);
    EXPECT_EQ(score->rasterCount(), 0) << "no string was rasterised for the score";
    EXPECT_EQ(coins->rasterCount(), 0);
    EXPECT_EQ(score->rasterTexture(), nullptr);
    EXPECT_GT(score->nativeSize().x, 0) << "its glyphs were placed";
}

} // namespace
