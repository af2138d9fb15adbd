// Whole-game tests' hands on a page's named buttons: where one is on the screen, and a tap on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Types.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHostFixture.h"
#include "ui/UIPage.h"

namespace test_support {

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

/// A tap on a named button of a page where it is on screen now; whether the page has it.
inline bool tapButton(GameHostFixture& game, UIPage& page, const std::string& name) {
    for (engine::Button* b : page.getComponentsInChildren<engine::Button>(true)) {
        if (b->node()->name() != name || !b->node()->activeInHierarchy()) continue;
        const auto c = b->node()->getComponent<engine::RectTransform>()->worldCorners();
        game.tapAt((engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f);
        return true;
    }
    return false;
}

} // namespace test_support
