// Building blocks for UI tests: a headless world with the UI system, and UI nodes in one line.
#pragma once

#include <memory>
#include <string>

#include "engine/host/App.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

/// A fresh world, UI system and headless loop at the 720 x 1280 portrait default.
struct UiHarness {
    UiHarness() {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(720, 1280);
        engine::Screen::setSafeAreaInsets({});
        engine::Log::setEnabled(true);
        app.addSystem(&ui);
    }
    ~UiHarness() {
        engine::Input::reset();
        engine::Screen::setSize(720, 1280);
        engine::Screen::setSafeAreaInsets({});
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            app.tick();
    }
    /// A press and a release at a screen point (lower-left origin), over two frames.
    void click(engine::Vec2 p) {
        engine::Input::injectPointerDown(p);
        frames();
        engine::Input::injectPointerUp(p);
        frames();
    }

    engine::World world;
    engine::UiSystem ui{world};
    engine::HeadlessBackend backend;
    engine::App app{world, backend};
};

/// An overlay canvas filling the screen.
inline engine::SceneNode* makeCanvas(engine::World& world, const std::string& name, int sortingOrder = 0,
                                     engine::SceneNode* parent = nullptr) {
    engine::SceneNode* n = world.createNode(name, parent);
    n->addComponent<engine::RectTransform>();
    n->addComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return n;
}

/// A UI element of `size` whose pivot sits `anchoredPosition` from its parent's centre.
inline engine::SceneNode* makeRect(engine::World& world, const std::string& name, engine::SceneNode* parent,
                                   engine::Vec2 anchoredPosition, engine::Vec2 size) {
    engine::SceneNode* n = world.createNode(name, parent);
    auto* rt = n->addComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(anchoredPosition);
    return n;
}

} // namespace uitest
