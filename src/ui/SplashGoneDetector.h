// Watches one screen pixel to tell when the platform's start-up splash has given way to the game.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTexture.h"

/// Reads the bottom row's middle pixel of the last frame once per frame; when its red channel is
/// full the listeners run once and the watch ends. Without a screen reader (headless) it keeps
/// watching and never fires.
class SplashGoneDetector : public engine::Behaviour<SplashGoneDetector> {
public:
    engine::UiEvent<> onSplashScreenHidden;
    std::unique_ptr<engine::UiTexture> tex;

    SplashGoneDetector() = default;
    SplashGoneDetector(const SplashGoneDetector& other)
        : Behaviour(other), onSplashScreenHidden(other.onSplashScreenHidden) {}

    void start() override;

private:
    engine::Routine Poll();
};
