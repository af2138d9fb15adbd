// A steady frame of a full page (texts, nine-slices, buttons, fade overlay) and a touch query across pages.
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "engine/host/App.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "input/RadiusRaycastHandler.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/UiRootTemplate.h"
#include "scenes/UiScenes.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/FadeOutScreen.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

namespace {

// Two distinct types, because UIHandler's GotoMenu and GetMenu select a page by its type.
struct BenchPage : engine::Behaviour<BenchPage, UIPage> {};
struct BenchPageB : engine::Behaviour<BenchPageB, UIPage> {};

// Needs a current UiSystem, whose textures the builder uses, so it can run only once one exists.
template <class T> void buildPage(engine::World& w, engine::SceneNode& folder, const char* name) {
    auto* page = PageTemplate::Create<T>(w, folder, name, 0.5f);
    UiBuilder b(w, &engine::UiSystem::current()->textures());
    b.Panel(page->node(), "Card", {0, 80}, {560, 620}, {0.97f, 0.97f, 1, 1}, 36);
    b.Label(page->node(), "Title", "GAME OVER", 64, {0, 310}, {520, 90}, {0.1f, 0.1f, 0.3f, 1}, true);
    b.Label(page->node(), "Score", "128", 132, {0, 115}, {500, 150}, {1, 0.4f, 0.4f, 1}, true);
    // Lays the buttons out in two columns and three rows: even numbers at x -120, odd at 120, and
    // i / 2 moves down 100 per row, so Button5 sits at (120, -400).
    for (int i = 0; i < 6; ++i)
        b.Button(page->node(), "Button" + std::to_string(i), "PLAY",
                 {i % 2 ? 120.0f : -120.0f, -200.0f - 100.0f * (i / 2)}, {200, 80}, {0.3f, 0.8f, 0.4f, 1});
}

struct UiBench {
    // Time, Input and Screen are reset through static calls, so state left by an earlier benchmark
    // does not carry over. The pages are registered before the UI root is instantiated, and a tick
    // runs before the handler is first used.
    UiBench() {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(720, 1280);
        engine::Log::setEnabled(false);
        app.addSystem(&ui);
        UiScenes::Register(
            world, ui,
            {[](engine::World& w, engine::SceneNode& f) { buildPage<BenchPage>(w, f, "A"); },
             [](engine::World& w, engine::SceneNode& f) { buildPage<BenchPageB>(w, f, "B"); }});
        SceneBackdrop::AddCanvas(world, world.activeScene(), "Backdrop");
        world.instantiate(*world.loadResource(UiRootTemplate::kPath));
        app.tick();
        UIHandler::InstanceT()->GotoMenu<BenchPageB>();
        UIHandler::InstanceT()->GotoMenu<BenchPage>();
        // Going to the first page came last, so this enables the second one again and leaves both
        // for the touch query to consider.
        UIHandler::InstanceT()->GetMenu<BenchPageB>()->Enable(true);
        FadeOutScreen::Instance()->Reset(0.5f);
        FadeOutScreen::Instance()->BeginFade(1, 0); // the overlay stays on screen
        // Lets 120 frames pass so that start-up work and transitions are not measured as part of
        // the steady frame.
        for (int i = 0; i < 120; ++i)
            app.tick();
    }
    // Declaration order matters: ui and app are constructed from world, and app also from backend,
    // so those must come first and be destroyed last.
    engine::World world;
    engine::UiSystem ui{world};
    engine::HeadlessBackend backend;
    engine::App app{world, backend};
};

void BM_UiSteadyFrame(benchmark::State& state) {
    UiBench b;
    bench::tickSteadyFrames(state, b.app);
    state.counters["quads"] = static_cast<double>(b.ui.drawList().size());
}
BENCHMARK(BM_UiSteadyFrame);

void BM_UiTouchQuery(benchmark::State& state) {
    UiBench b;
    engine::PointerEventData e;
    // The centre of the 720 by 1280 screen plus Button0's offset of (-120, -200), giving (240,
    // 440).
    e.position = {360 - 120, 640 - 200};
    std::vector<engine::RaycastResult> out;
    // Reserved before the allocation count is read; clear keeps the capacity, so up to four
    // results add no allocation.
    out.reserve(4);
    RadiusRaycastHandler* arbiter = RadiusRaycastHandler::I();
    const std::uint64_t before = bench::allocCount();
    std::int64_t queries = 0;
    for (auto _ : state) {
        out.clear();
        arbiter->raycast(e, out);
        benchmark::DoNotOptimize(out.data());
        ++queries;
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(bench::allocCount() - before) / static_cast<double>(queries ? queries : 1);
    // Shows whether the last query found a target, which tells a timed hit from a timed miss.
    state.counters["hit"] = out.empty() ? 0 : 1;
}
BENCHMARK(BM_UiTouchQuery);

} // namespace
