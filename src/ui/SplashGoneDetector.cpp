// SplashGoneDetector: the per-frame pixel watch.
#include "ui/SplashGoneDetector.h"

#include "engine/runtime/Screen.h"
#include "engine/runtime/ScreenReadback.h"

void SplashGoneDetector::start() {
    tex = std::make_unique<engine::UiTexture>(1, 1, engine::Rgba8{0, 0, 0, 255});
    tex->name = "splash probe";
    startCoroutine(Poll());
}

engine::Routine SplashGoneDetector::Poll() {
    for (;;) {
        // The previous frame is complete by the time routines run in this one.
        co_await engine::nextFrame();
        engine::Rgba8 pixel{0, 0, 0, 255};
        if (!engine::ScreenReadback::readPixel(engine::Screen::width() / 2, 0, pixel)) continue;
        tex->setPixel(0, 0, {pixel.r, pixel.g, pixel.b, 255});
        tex->markChanged();
        if (pixel.r == 255) {
            onSplashScreenHidden.invoke();
            co_return;
        }
    }
}
