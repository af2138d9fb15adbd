// The "paused" overlay: drawn over everything only while the platform holds the game, and on screen
// as a veil over the frozen frame with the pause sign and the words.
#include "engine/ui/PauseOverlay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/PlayerPrefs.h"
#include "engine/host/App.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIo.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "scenes/IngameScene.h"
#include "support/GlScreenshotContext.h"

namespace engine {
namespace {

/// The headless loop with a hand on the pause.
class HoldableBackend : public HeadlessBackend {
public:
    // Switched by the test between runs, and reported to the App through paused().
    bool held = false;
    bool paused() const override { return held; }
};

// Recognises the veil by three things together: no texture, the exact veil colour and the full
// size of the screen. The bars and the words fail at least one of them.
bool isVeil(const UiQuad& q) {
    return !q.texture && q.color == PauseOverlay::kVeil &&
           q.rect.width == static_cast<float>(Screen::width()) &&
           q.rect.height == static_cast<float>(Screen::height());
}

TEST(PauseOverlay, IsTheLastThingDrawnWhileTheGameIsHeldAndNothingOtherwise) {
    World world;
    UiSystem ui(world);
    HoldableBackend backend;
    App app(world, backend);
    app.addSystem(&ui);
    app.run(1);
    // The state before any pause is checked too, so an overlay that was drawn all the time would
    // fail here.
    for (const UiQuad& q : ui.drawList().quads())
        EXPECT_FALSE(isVeil(q));

    backend.held = true;
    app.run(2);
    const auto& quads = ui.drawList().quads();
    ASSERT_GE(quads.size(), 3u);
    // One past the end stands for "not found", which the assertion after the loop tests before the
    // index is used.
    std::size_t veil = quads.size();
    for (std::size_t i = 0; i < quads.size(); ++i)
        if (isVeil(quads[i])) veil = i;
    ASSERT_LT(veil, quads.size()) << "the veil covers the screen";
    EXPECT_GE(veil, ui.drawList().guiStart()) << "after every canvas and immediate-mode draw";
    // What is left once the veil is drawn: two bars, plus two text quads if there is a font. Any
    // other number means something else was drawn over the overlay.
    const std::size_t after = quads.size() - veil - 1;
    EXPECT_TRUE(after == 2 || after == 4) << "the two bars, then the title and the hint when a font exists";
    for (std::size_t i = veil + 1; i < quads.size(); ++i) {
        const UiRect& r = quads[i].rect;
        EXPECT_GT(r.width, 0);
        // A tenth of the width is wide enough for the bars, which stand beside the centre line by
        // design, at 24 of 720 units or about 3 percent.
        EXPECT_LT(std::abs(r.center().x - Screen::width() * 0.5f), Screen::width() * 0.1f)
            << "centred, " << i;
    }

    backend.held = false;
    app.run(1);
    for (const UiQuad& q : ui.drawList().quads())
        EXPECT_FALSE(isVeil(q)) << "gone once the game goes on";
}

// Compares the colour channels one by one and leaves alpha out.
bool near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(PauseOverlayScreenshot, AVeilOverTheFrozenSceneWithThePauseSignAndTheWords) {
    test_support::GlScreenshotContext context(360, 640);
    // Needs a working GL context, which a build machine may lack, so the test skips with the
    // context's reason.
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    LogCapture log;
    MemoryPreferenceStore prefs;
    // Installed as a plain pointer. It stays in place until the inner block has ended, so the
    // world and its systems are gone before the preferences are.
    PlayerPrefs::Install(&prefs);
    {
        Time::reset();
        Input::reset();
        World world;
        HoldableBackend backend;
        PhysicsSystem physics(world);
        UiSystem ui(world);
        RenderSystem render(world, context.renderer());
        // Connects the UI's quads to the renderer, which would otherwise have no overlay to draw.
        // The list belongs to the UI system, declared earlier and so destroyed after the render
        // system.
        render.setUiDrawList(&ui.drawList());
        App app(world, backend);
        app.addSystem(&physics);
        app.addSystem(&ui);
        app.addSystem(&render);
        IngameScene::Register(world);
        world.loadScene(IngameScene::NAME);
        // Gives the scene time to load and draw before the reference picture is taken.
        app.run(120);
        Image before;
        ASSERT_TRUE(context.renderer().readPixels(before));

        backend.held = true;
        // The game is held, so the scene under the veil should be the one just captured, and the
        // two pictures can be compared pixel by pixel.
        app.run(1);
        Image held;
        ASSERT_TRUE(context.renderer().readPixels(held));
        const std::string png = (std::filesystem::path(::testing::TempDir()) / "paused_frame.png").string();
        EXPECT_TRUE(writePng(png, held)) << png;
        const int w = held.width, h = held.height;

        // A corner: the sky under the veil, blended as the veil's alpha says.
        const Rgba sky = toRgba(before.at(2, 2));
        const Rgba a = PauseOverlay::kVeil;
        // Ordinary alpha blending: the sky weighted by one minus the veil's alpha, plus the veil's
        // colour weighted by its alpha. The small tolerance below allows for rounding.
        const Rgba8 veiled = toRgba8(sky * (1.0f - a.a) + a * a.a);
        EXPECT_TRUE(near(held.at(2, 2), veiled, 4));
        // The pause sign: white bars above the centre, a gap of veil between them.
        const int signRow = h / 2 - static_cast<int>(100.0f * w / 720.0f);
        // Overlay units are scaled by the width over 720. At 360 pixels wide, 24 units are 12
        // pixels to either side, and the sign's row is 50 pixels above the middle, at 270.
        const int barOffset = static_cast<int>(24.0f * w / 720.0f);
        EXPECT_TRUE(near(held.at(w / 2 - barOffset, signRow), {243, 243, 243, 255}, 12));
        EXPECT_TRUE(near(held.at(w / 2 + barOffset, signRow), {243, 243, 243, 255}, 12));
        // Keeps the sign from passing as one solid white block: the bars must be at least 231 in
        // red, the gap between them below 200.
        EXPECT_LT(held.at(w / 2, signRow).r, 200) << "the gap between the bars";
        // The title: some white glyph pixels across the centre row.
        int white = 0;
        for (int x = 0; x < w; ++x)
            if (near(held.at(x, h / 2), {255, 255, 255, 255}, 30)) ++white;
        // Counts near-white pixels along a single row, which shows that there is text without
        // depending on the exact glyph shapes.
        EXPECT_GT(white, 10) << "\"PAUSED\" across the middle";
    }
    // The store is local to this test, so the global pointer is cleared before it goes out of
    // scope.
    PlayerPrefs::Install(nullptr);
    // The last frame ran while held, and the paused flag is process-wide; clearing it keeps later
    // tests from starting paused.
    Application::setPaused(false);
}

} // namespace
} // namespace engine
