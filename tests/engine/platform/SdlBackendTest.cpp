// The windowed backend on the offscreen driver: queued SDL events reach Input and Screen.
#include "engine/platform/SdlBackend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace engine {
namespace {

// Queues hand-made SDL events, lets the backend poll them and checks what Input and Screen report.
// Constructing the backend already fills Screen from the window's drawable size. After that,
// pollEvents collects the queue, and Input::beginFrame has to follow before the queries see the
// new state. Quit comes last because it also makes the next poll return false.
TEST(SdlBackend, FeedsInputAndScreenFromWindowEvents) {
    WindowConfig config;
    config.width = 200;
    config.height = 100;
    config.hidden = true;
    config.msaaSamples = 0;
    auto window = Window::create(config);
    if (!window) GTEST_SKIP() << "no window on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    Input::reset();
    SdlBackend backend(*window);
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    EXPECT_NEAR(backend.frameDelta(), 1.0f / 60, 1e-6f) << "the first frame assumes the target rate";
    EXPECT_LE(backend.frameDelta(), SdlBackend::maxFrameDelta);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 0;
    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.sym = SDLK_SPACE;
    // Copied before either is pushed, so it differs from the first press only in the repeat flag.
    SDL_Event repeat = space;
    repeat.key.repeat = 1;
    SDL_Event fingerDown{};
    fingerDown.type = SDL_FINGERDOWN;
    fingerDown.tfinger.fingerId = 3;
    fingerDown.tfinger.x = 0.5f;
    fingerDown.tfinger.y = 0.5f;
    for (SDL_Event* e : {&down, &space, &repeat, &fingerDown})
        ASSERT_EQ(SDL_PushEvent(e), 1);

    EXPECT_TRUE(backend.pollEvents());
    // The auto-repeat is kept as an entry of its own beside the first press, not dropped.
    EXPECT_EQ(backend.lastEvents().keys.size(), 2u);
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    const float scale = window->pixelScale();
    // The pointer lands on the middle of the pixel: column 10 becomes 10.5, and row 0 at the top
    // becomes half a unit below the drawable's height, both times the pixel scale.
    EXPECT_NEAR(Input::mousePosition().x, 10.5f * scale, 1e-3f);
    EXPECT_NEAR(Input::mousePosition().y, window->drawableHeight() - 0.5f * scale, 1e-3f);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    // Touches come as fractions of the window, so 0.5 is exactly half the drawable with no half
    // pixel added.
    EXPECT_EQ(Input::getTouch(0).position,
              Vec2(window->drawableWidth() * 0.5f, window->drawableHeight() * 0.5f));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(backend.pollEvents());
    EXPECT_FALSE(backend.pollEvents()) << "a quit stays a quit";
    Input::reset();
}

} // namespace
} // namespace engine
