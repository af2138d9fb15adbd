// Helpers of whole-game tests whose game talks to a loopback server: frames paced in real time
// until something arrives (and the page buttons' helpers, which those tests tap).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/GameHostFixture.h"
#include "support/PageButtons.h"

namespace test_support {

/// Frames until `done`, in real time too: what the game waits for comes over the loopback, so real
/// time must pass between frames. False after `seconds`. `Game`: the host or a fixture around it.
template <class Game>
bool runUntilArrived(Game& game, const std::function<bool()>& done, float seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game.tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace test_support
