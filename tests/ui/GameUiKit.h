// Test pages that record their hooks, and a harness with the UI content registered and a UI root booted.
#pragma once

#include <string>
#include <vector>

#include "../engine/ui/UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "input/RadiusRaycaster.h"
#include "scenes/UiRootTemplate.h"
#include "scenes/UiScenes.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"
#include "ui/UIPage.h"

namespace gametest {

/// Counts its when-enabled hook and records the buttons it was told about.
template <class Self> struct RecordingPage : engine::Behaviour<Self, UIPage> {
    int enables = 0;
    std::vector<std::string> clicks;
    void onEnable() override { ++enables; }
    void OnButtonClicked(engine::Button* button) override {
        clicks.push_back(button->node()->name());
        UIPage::OnButtonClicked(button);
    }
};

struct HomePage : RecordingPage<HomePage> {};
struct HudPage : RecordingPage<HudPage> {};
struct LosePage : RecordingPage<LosePage> {};
/// Derived from a page kind: lookups by HomePage must not find it.
struct HomePageVariant : engine::Behaviour<HomePageVariant, HomePage> {};
/// Never registered.
struct OrphanPage : RecordingPage<OrphanPage> {};

/// Home: a play button and a sliding panel; HUD: no backdrop; Lose: modal with two buttons.
inline void buildHome(engine::World& w, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<HomePage>(w, folder, "HomePage", 0);
    UiBuilder b(w, nullptr);
    b.Button(page->node(), "PlayButton", "PLAY", {0, -200}, {300, 110}, {0.3f, 0.8f, 0.4f, 1});
    engine::SceneNode* bar = b.Rect(page->node(), "Bar", {100, 50}, {200, 60});
    bar->addComponent<UIMovHelper>();
    b.Rect(bar, "markerOut", {300, 0}, {1, 1});
}
inline void buildHud(engine::World& w, engine::SceneNode& folder) {
    PageTemplate::Create<HudPage>(w, folder, "HudPage", 0);
}
inline void buildLose(engine::World& w, engine::SceneNode& folder) {
    auto* page = PageTemplate::Create<LosePage>(w, folder, "LosePage", 0.6f);
    UiBuilder b(w, nullptr);
    b.Button(page->node(), "RepplayButton", "PLAY", {-170, -200}, {300, 110}, {0.3f, 0.8f, 0.4f, 1});
    b.Button(page->node(), "HomeButton", "HOME", {170, -200}, {300, 110}, {0.3f, 0.5f, 0.9f, 1});
}

struct GameUiHarness : uitest::UiHarness {
    explicit GameUiHarness(std::vector<UiScenes::PageBuilder> pages = {buildHome, buildHud, buildLose}) {
        UiScenes::Register(world, ui, std::move(pages));
    }
    /// Clones the UI root as the boot loader does and runs one frame (the handler's start).
    UIHandler* boot() {
        engine::SceneNode* tpl = world.loadResource(UiRootTemplate::kPath);
        world.instantiate(*tpl);
        frames();
        return UIHandler::InstanceT();
    }
    template <class T> T* page() { return UIHandler::InstanceT()->GetMenu<T>(); }
    /// Screen point (lower-left origin) of a page position relative to the screen centre.
    static engine::Vec2 at(engine::Vec2 fromCentre) { return engine::Vec2(360, 640) + fromCentre; }
};

} // namespace gametest
