// Fades, the held scene switch through a real background load, the loading meter, boot and the logo flow.
#include <gtest/gtest.h>

#include <cmath>

#include "GameUiKit.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/ScreenReadback.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Slider.h"
#include "scenes/LoadingScene.h"
#include "scenes/LogoScene.h"
#include "ui/FadeOutScreen.h"
#include "ui/GameLoader.h"
#include "ui/GameManager.h"
#include "ui/LoadingGame.h"
#include "ui/PWLogoHandler.h"
#include "ui/SplashGoneDetector.h"

using namespace engine;

namespace {

/// Stands in for the game scene (written elsewhere): counts how often one was started.
struct IngameMarker : Behaviour<IngameMarker> {
    // Static, so the count outlives each test's world; SetUp has to zero it or one test would see
    // the starts of another.
    static inline int starts = 0;
    void start() override { ++starts; }
};

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        IngameMarker::starts = 0;
        h.world.registerScene("IngameScene", [](World& w, Scene& s) {
            w.createNode("Game", nullptr, &s)->addComponent<IngameMarker>();
        });
        h.world.registerScene("OtherScene", [](World& w, Scene& s) { w.createNode("Other", nullptr, &s); });
        h.world.registerScene("StartScene", [](World& w, Scene& s) { w.createNode("Start", nullptr, &s); });
        // Gives every test an active scene to leave. Its "Start" node shows after a switch whether
        // the old scene is gone.
        h.world.loadSceneNow("StartScene");
    }
    // Booting switches the global log off; without this it would stay silent for the tests that
    // follow.
    void TearDown() override { Log::setEnabled(true); }
    std::string scene() { return UiScenes::ActiveSceneName(h.world); }

    gametest::GameUiHarness h;
};

TEST_F(SceneFlowTest, FadeInFromBlackTakesFourTenthsOfASecond) {
    FadeOutScreen* fade = FadeOutScreen::Instance();
    ASSERT_NE(fade, nullptr);
    fade->Reset(1);
    // Direction -1 clears and 1 darkens. Speed 1 crosses the whole range in 0.4 s, which is 1/24
    // per frame at 60 frames a second. After 23 frames 0.0417 is left, just over the 0.04 checked
    // below, and the 24th frame reaches zero.
    EXPECT_FLOAT_EQ(fade->BeginFade(-1, 1), 0.4f);
    h.frames(23);
    EXPECT_GT(fade->m_fAlpha, 0.04f);
    EXPECT_FALSE(fade->IsFinished(-1));
    // The overlay is the last quad, over the whole screen, black at the current opacity.
    ASSERT_FALSE(h.ui.drawList().quads().empty());
    const UiQuad& overlay = h.ui.drawList().quads().back();
    EXPECT_EQ(overlay.rect, (UiRect{0, 0, 720, 1280}));
    EXPECT_EQ(overlay.texture, h.ui.textures().find(FadeOutScreen::kTexturePath));
    EXPECT_NEAR(overlay.color.a, fade->m_fAlpha, 1e-6f);
    h.frames();
    EXPECT_TRUE(fade->IsFinished(-1));
    EXPECT_EQ(h.ui.drawList().size(), 0u) << "a clear overlay draws nothing";
}

TEST_F(SceneFlowTest, FinishedThresholds) {
    FadeOutScreen* fade = FadeOutScreen::Instance();
    struct Case {
        int dir;
        float alpha;
        bool finished;
    };
    // Both limits are inclusive: clearing is finished at 0.001 or less, darkening at 0.999 or
    // more. Direction 2 is tried at full black only.
    for (const Case c : {Case{-1, 0.001f, true}, Case{-1, 0.0011f, false}, Case{1, 0.999f, true},
                         Case{1, 0.998f, false}, Case{2, 1.0f, true}}) {
        fade->Reset(c.alpha);
        EXPECT_EQ(fade->IsFinished(c.dir), c.finished) << c.dir << " at " << c.alpha;
    }
    fade->BeginFade(1, 1);
    EXPECT_TRUE(fade->IsDir(1));
    EXPECT_FALSE(fade->IsDir(-1));
}

TEST_F(SceneFlowTest, FasterFadeDarkensTwiceAsFast) {
    FadeOutScreen* fade = FadeOutScreen::Instance();
    fade->Reset(0);
    EXPECT_FLOAT_EQ(fade->BeginFade(1, 2), 0.2f);
    // Speed 2 moves the opacity by 5 a second, so six frames of 1/60 s add 0.5 and twelve reach
    // black.
    h.frames(6);
    EXPECT_NEAR(fade->m_fAlpha, 0.5f, 1e-4f);
    h.frames(6);
    EXPECT_TRUE(fade->IsFinished(1));
}

TEST_F(SceneFlowTest, OverlayDrawsAboveOtherImmediateModeDraws) {
    struct OtherGui : Behaviour<OtherGui> {
        void onGui() override {
            Gui::setColor({1, 0, 0, 1});
            Gui::drawTexture({0, 0, 10, 10}, nullptr);
        }
    };
    // The overlay must be partly opaque when the list is read: a clear one draws nothing, and the
    // count of two quads below would fail.
    FadeOutScreen::Instance()->Reset(0.5f);
    FadeOutScreen::Instance()->BeginFade(1, 0);
    // Added when the overlay already exists, so creation order alone would draw the red quad last;
    // the depth has to put it first.
    h.world.createNode("Other")->addComponent<OtherGui>();
    h.frames(2);
    ASSERT_EQ(h.ui.drawList().size(), 2u);
    EXPECT_EQ(h.ui.drawList()[0].color, Rgba(1, 0, 0, 1));
    EXPECT_EQ(h.ui.drawList()[1].rect.width, 720) << "depth -1000: on top";
}

TEST_F(SceneFlowTest, LoadSceneSwitchesOnlyOnceTheScreenIsBlackThenFadesIn) {
    h.world.setBackgroundLoadFrames(10);
    FadeOutScreen* fade = FadeOutScreen::Instance();
    fade->Reset(0);
    EXPECT_FLOAT_EQ(fade->LoadScene("IngameScene"), 0.4f);
    ASSERT_TRUE(fade->m_async);
    // The loaded scene is held back until the overlay allows it in, which is what ties the switch
    // to a black screen.
    EXPECT_FALSE(fade->m_async->allowSceneActivation());

    int frame = 0, reached90 = -1, switched = -1;
    float alphaBeforeSwitch = 0;
    while (frame < 200 && switched < 0) {
        // Read before the frame runs, because the frame that switches also takes the first
        // clearing step. Read afterwards, the opacity would be about 0.958 and could not show that
        // the screen was black at the switch.
        const float alpha = fade->m_fAlpha;
        h.frames();
        ++frame;
        // The overlay drops its load when the switch happens, hence the null check before asking
        // for progress. A held load counts as ready at 0.9.
        if (reached90 < 0 && fade->m_async && fade->m_async->progress() >= 0.9f) reached90 = frame;
        if (reached90 < 0) {
            ASSERT_EQ(fade->m_nFadeDir, -1) << "clearing while loading, frame " << frame;
            ASSERT_FLOAT_EQ(fade->m_fAlpha, 0);
        }
        if (scene() == "IngameScene") {
            switched = frame;
            alphaBeforeSwitch = alpha;
        } else {
            ASSERT_EQ(IngameMarker::starts, 0);
        }
    }
    ASSERT_GT(switched, 0);
    EXPECT_EQ(reached90, 10) << "the background load takes its ten frames";
    EXPECT_GE(alphaBeforeSwitch, 0.999f) << "the new scene comes in only behind a black screen";
    // Darkening takes 24 steps of 1/24 from a clear screen, and the switch comes about one frame
    // later: 10 + 25 = frame 35.
    EXPECT_NEAR(switched - reached90, 25, 1) << "0.4 s of darkening, then the switch";
    EXPECT_EQ(IngameMarker::starts, 1);
    EXPECT_EQ(fade->m_async, nullptr);
    EXPECT_EQ(fade->m_nFadeDir, -1);
    EXPECT_EQ(FadeOutScreen::Instance(), fade) << "the overlay survives the load";
    EXPECT_EQ(h.world.findNode("Start"), nullptr);
    EXPECT_NEAR(fade->m_fAlpha, 1 - 2.5f / 60, 1e-6f) << "the switch frame's pass already cleared one step";
    // With the step taken in the switch frame this makes 23 of 24, leaving about 0.04; the next
    // frame clears the rest.
    h.frames(22);
    EXPECT_GT(fade->m_fAlpha, 0) << "fading in from black";
    h.frames();
    EXPECT_TRUE(fade->IsFinished(-1));
}

TEST_F(SceneFlowTest, OnlyTheNewestLoadIsWatchedAndAnEmptyNameCancels) {
    h.world.setBackgroundLoadFrames(3);
    FadeOutScreen* fade = FadeOutScreen::Instance();
    fade->Reset(0);
    fade->LoadScene("IngameScene");
    const auto first = fade->m_async;
    fade->LoadScene("OtherScene");
    EXPECT_NE(fade->m_async, first);
    // Well past what the newer load needs: 3 frames of loading and 24 of darkening.
    h.frames(60);
    EXPECT_EQ(scene(), "OtherScene");
    EXPECT_EQ(IngameMarker::starts, 0);
    // The replaced load was never allowed to activate, so it stays unfinished and its scene never
    // starts.
    EXPECT_FALSE(first->isDone());

    // Sets the direction to 1 first, so that the -1 seen below can only come from the LoadScene
    // call after it.
    fade->BeginFade(1, 1);
    fade->LoadScene("IngameScene");
    EXPECT_FLOAT_EQ(fade->LoadScene(""), 0);
    EXPECT_EQ(fade->m_async, nullptr);
    EXPECT_EQ(fade->m_nFadeDir, -1) << "the earlier LoadScene set it; the empty one leaves it";
    EXPECT_FLOAT_EQ(fade->LoadScene("NoSuchScene"), 0);
}

TEST_F(SceneFlowTest, LoadingMeterIsBoundedPerFrameAndLetsTheSceneInAfterItsMinimumTime) {
    // With the load out of the way, only the loader's own minimum time decides when the switch
    // comes.
    h.world.setBackgroundLoadFrames(1); // an instant load
    ASSERT_TRUE(h.world.loadSceneNow(LoadingScene::kName));
    auto* loader = h.world.findObjectOfType<LoadingGame>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->m_meter);
    float last = 0;
    int switched = -1;
    for (int frame = 1; frame <= 120 && switched < 0; ++frame) {
        // The switch takes the loading scene down together with its slider. The scene name is
        // therefore checked after the frame and before the slider is read, and the loop ends
        // without touching it.
        const Slider* meter = loader->m_meter.get();
        h.frames();
        if (scene() == "IngameScene") {
            switched = frame;
            break;
        }
        const float value = meter->value();
        ASSERT_LE(std::fabs(value - last), 0.075f + 1e-6f) << "frame " << frame;
        last = value;
    }
    // The target reaches 0.99 once 0.921 of the 1.25 s have passed (frame 70); the switch follows.
    EXPECT_EQ(switched, 71);
    EXPECT_GT(last, 0.8f);
    EXPECT_EQ(IngameMarker::starts, 1);
}

TEST_F(SceneFlowTest, BootCreatesOneUiRootAsksForSixtyFramesAndSwitchesLoggingOff) {
    int services = 0;
    PWGameLoader::onCreateServices = [&] { ++services; };
    // Starts from another value, so the 60 below must come from the boot.
    Application::setTargetFrameRate(-1);
    h.world.registerScene("BootScene", [](World& w, Scene& s) {
        auto* loader = w.createNode("Boot", nullptr, &s)->addComponent<GameLoader>();
        loader->UIPrefab = w.loadResource(UiRootTemplate::kPath)->getComponent<UIHandler>();
    });
    h.world.loadSceneNow("BootScene");
    // No frame has run yet: the boot does all of this while the scene is being loaded.
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Log::enabled());
    EXPECT_EQ(services, 1);
    UIHandler* root = UIHandler::InstanceT();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->node()->scene(), &h.world.persistentScene());
    h.frames();
    h.world.loadSceneNow("BootScene"); // every scene boots; the root is made only once
    h.frames();
    EXPECT_EQ(UIHandler::InstanceT(), root);
    EXPECT_EQ(h.world.persistentScene().rootCount(), 1u);
    EXPECT_EQ(services, 2);
    // The hook is static and its lambda refers to a local counter, so it must be cleared before
    // the test returns.
    PWGameLoader::onCreateServices = nullptr;
}

TEST_F(SceneFlowTest, LogoSceneFadesInHoldsAndFadesIntoTheGameScene) {
    ASSERT_TRUE(h.world.loadSceneNow(LogoScene::kName));
    h.frames();
    EXPECT_EQ(scene(), "LogoScene");
    EXPECT_GT(h.ui.drawList().size(), 10u) << "the title card is drawn";
    // The game scene is loaded at once (10 frames); the logo still fades in, holds and fades out.
    int frame = 1, firstClear = -1, lastClear = -1;
    while (scene() != "IngameScene" && frame < 300) {
        h.frames();
        ++frame;
        if (scene() == "LogoScene" && FadeOutScreen::Instance()->IsFinished(-1)) {
            if (firstClear < 0) firstClear = frame;
            lastClear = frame;
        }
    }
    EXPECT_EQ(scene(), "IngameScene");
    // Roughly 24 frames of fading in, 42 of holding and 24 of fading out. The ten-frame load ends
    // during the fade in and adds nothing.
    EXPECT_NEAR(frame, 90, 3) << "about 1.5 s in all";
    EXPECT_NEAR(firstClear, 24, 2) << "at full brightness after the 0.4 s fade";
    EXPECT_GE(lastClear - firstClear, 35) << "held at full brightness for well over half a second";
    ASSERT_NE(UIHandler::InstanceT(), nullptr) << "booted by the logo scene, kept across the load";
    EXPECT_EQ(UiScenes::CurrentPageName(), "") << "no page navigated to yet";
    EXPECT_FLOAT_EQ(FadeOutScreen::Instance()->m_fAlpha, 1 - 2.5f / 60)
        << "the game scene fades in from black";
}

TEST_F(SceneFlowTest, ASlowLoadKeepsTheLogoUpAndShowsItsProgress) {
    h.world.setBackgroundLoadFrames(240); // four seconds
    ASSERT_TRUE(h.world.loadSceneNow(LogoScene::kName));
    SceneNode* meterNode = nullptr;
    for (const auto& root : h.world.activeScene().roots())
        if (SceneNode* m = root->findChild("Meter")) meterNode = m;
    ASSERT_NE(meterNode, nullptr);
    Slider* meter = meterNode->getComponent<Slider>();
    // Fade in and hold last until about frame 66, so frame 60 is still inside the hold and frame
    // 120 well past it.
    h.frames(60);
    EXPECT_FALSE(meterNode->activeSelf()) << "no meter while the logo holds anyway";
    h.frames(60);
    EXPECT_EQ(scene(), "LogoScene");
    EXPECT_TRUE(meterNode->activeSelf()) << "the load outlasts the hold";
    // The meter follows the share of the load that is done, about half after 120 of 240 frames;
    // the tolerance allows for roughly five frames.
    EXPECT_NEAR(meter->value(), 121.0f / 240, 0.02f);
    EXPECT_TRUE(FadeOutScreen::Instance()->IsFinished(-1)) << "the logo stays at full brightness";
    int frame = 120;
    while (scene() != "IngameScene" && frame < 600) {
        h.frames();
        ++frame;
    }
    // The fade to black starts only when the load is ready, so the two times add up instead of
    // overlapping.
    EXPECT_NEAR(frame, 240 + 24, 4) << "the load, then the 0.4 s fade to black";
}

TEST_F(SceneFlowTest, LogoSceneWithoutAGameSceneStaysPut) {
    // A world of its own, because the fixture's has the game scene registered. The app keeps a
    // pointer to the UI system, which is declared first and so outlives it.
    World world;
    UiSystem ui(world);
    UiScenes::Register(world, ui);
    HeadlessBackend backend;
    App app(world, backend);
    app.addSystem(&ui);
    world.loadSceneNow(LogoScene::kName);
    // Longer than the 90 or so frames after which the logo would normally have given way.
    app.run(120);
    EXPECT_EQ(world.activeScene().name(), "LogoScene");
}

TEST_F(SceneFlowTest, LogoHandlerRoutineLoadsAtOnceAfterItsDelay) {
    auto* logo = h.world.createNode("Logo")->addComponent<PWLogoHandler>();
    logo->m_nextScene = "OtherScene";
    h.frames(); // its start also asks the fade for a background load: cancel that one
    // Left running, that load could bring a scene in by itself, and the time measured below would
    // not be the routine's.
    FadeOutScreen::Instance()->LoadScene("");
    logo->startCoroutine(logo->LoadLevelByFade());
    const float started = Time::time();
    while (scene() != "OtherScene" && Time::time() < 5)
        h.frames();
    EXPECT_EQ(scene(), "OtherScene");
    // The routine's 2.15 s delay plus one frame for the load, give or take a frame and a half.
    EXPECT_NEAR(Time::time() - started, 2.15f + 1.0f / 60, 1.5f / 60);
}

TEST_F(SceneFlowTest, SplashDetectorFiresOnceWhenTheWatchedPixelTurnsRed) {
    int reads = 0;
    Vec2 where{-1};
    ScreenReadback::install([&](int x, int y, Rgba8& out) {
        ++reads;
        where = {static_cast<float>(x), static_cast<float>(y)};
        // The first four reads return a nearly white pixel. Its red of 254 must not count as a
        // hit, since green and blue are high too; the fifth read is plainly red.
        out = reads >= 5 ? Rgba8{255, 10, 10, 255} : Rgba8{254, 255, 255, 255};
        return true;
    });
    auto* detector = h.world.createNode("Splash")->addComponent<SplashGoneDetector>();
    int fired = 0;
    detector->onSplashScreenHidden.addListener([&] { ++fired; });
    h.frames(10);
    // The installed reader is global and refers to locals of this test, so it is removed before
    // they go out of scope.
    ScreenReadback::install(nullptr);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(reads, 5) << "the watch stops once it fired";
    EXPECT_EQ(where, Vec2(360, 0)) << "the middle of the bottom row";
    EXPECT_EQ(detector->tex->pixel(0, 0), (Rgba8{255, 10, 10, 255}));
}

TEST_F(SceneFlowTest, GameManagerPublishesItselfWhileItLives) {
    SceneNode* n = h.world.createNode("Manager");
    auto* manager = n->addComponent<GameManager>();
    // Already published when addComponent returns, without a frame having run.
    EXPECT_EQ(PWGameManager::I(), manager);
    h.world.destroy(n);
    h.frames();
    EXPECT_EQ(PWGameManager::I(), nullptr);
}

} // namespace
