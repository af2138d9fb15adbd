// Helpers of whole-game tests whose game talks to a loopback server: frames paced in real time
// until something arrives, and where a page's named button is on the screen.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/math/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHostFixture.h"
#include "ui/UIPage.h"

namespace test_support {

/// Frames until `done`, in real time too: what the game waits for comes over the loopback, so real
/// time must pass between frames. False after `seconds`.
inline bool runUntilArrived(GameHostFixture& game, const std::function<bool()>& done, float seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game.tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

/// The middle of a named button of `page` on the screen (lower-left origin).
inline engine::Vec2 buttonCentre(const UIPage& page, const std::string& name) {
    for (engine::Button* b : page.getComponentsInChildren<engine::Button>(true))
        if (b->node()->name() == name) {
            const auto c = b->node()->getComponent<engine::RectTransform>()->worldCorners();
            return (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f;
        }
    ADD_FAILURE() << "no button " << name;
    return {0, 0};
}

} // namespace test_support
