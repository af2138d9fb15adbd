// The frame loop and its timing figures.
#include "engine/host/App.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/SimulatedClock.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr std::size_t kMaxSamples = 100000;
}

App::App(World& world, Backend& backend) : m_world(world), m_backend(backend) {
    m_frameMicros.reserve(kMaxSamples);
}

App::~App() {
    Application::setPaused(false);
}

void App::removeSystem(FrameSystem* system) {
    std::erase(m_systems, system);
}

bool App::tick() {
    const auto begin = std::chrono::steady_clock::now();
    // The clock is read every frame, held or not, so the first frame after a pause is a normal one.
    const float realDelta = m_backend.frameDelta();
    // Platform events are queued first so they take effect in this very frame.
    const bool alive = m_backend.pollEvents();
    const bool held = m_backend.paused();
    Application::setPaused(held);
    Time::beginFrame(held ? 0.0f : realDelta);
    Input::beginFrame();
    // Work timed on the simulated clock is released first, so this frame's hand-over sees it.
    if (m_clock && !held) m_clock->advance(Time::deltaTime());
    for (FrameSystem* s : m_systems)
        s->beginFrame();

    // A held game is frozen where it stood, as a phone stops an app in the background: no scene
    // switch, no physics, no update, routine or animation. The frame is still drawn (with the UI's "paused"
    // overlay) and the immediate-mode pass runs with a zero frame time so its drawing stays.
    if (!held) {
        m_world.runSceneSwitch();
        m_world.runStarts();
        for (FrameSystem* s : m_systems)
            s->physics(Time::deltaTime());
        m_world.runUpdates();
        m_world.runRoutines();
        m_world.runLateUpdates();
        for (FrameSystem* s : m_systems)
            s->animate(Time::deltaTime());
    }
    for (FrameSystem* s : m_systems)
        s->uiEvents();
    for (FrameSystem* s : m_systems)
        s->render3d();
    for (FrameSystem* s : m_systems)
        s->renderCanvases();
    m_world.runGui();
    for (FrameSystem* s : m_systems)
        s->endFrame();
    m_world.runDestroys();

    const auto end = std::chrono::steady_clock::now();
    if (m_frameMicros.size() < kMaxSamples)
        m_frameMicros.push_back(std::chrono::duration<float, std::micro>(end - begin).count());
    ++m_framesRun;
    m_backend.waitForNextFrame();
    return alive;
}

std::uint64_t App::run(std::uint64_t frames) {
    m_quit = false;
    std::uint64_t n = 0;
    while ((frames == 0 || n < frames) && !m_quit) {
        ++n;
        if (!tick()) break;
    }
    return n;
}

float App::medianFrameMicros() const {
    if (m_frameMicros.empty()) return 0.0f;
    // The middle sample in sorted order, found without a sorted copy (which would be the run's
    // largest allocation, at its very end): the times are non-negative, so their bit patterns
    // order as they do, and a binary search over the patterns counts its way to the middle.
    // memcpy rather than std::bit_cast, which the web build's standard library does not have yet.
    const auto bits = [](float v) {
        v = std::max(v, 0.0f);
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    const std::size_t rank = m_frameMicros.size() / 2;
    std::uint32_t low = 0, high = std::numeric_limits<std::uint32_t>::max();
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        std::size_t atOrBelow = 0;
        for (const float v : m_frameMicros)
            atOrBelow += bits(v) <= mid ? 1 : 0;
        if (atOrBelow > rank)
            high = mid;
        else
            low = mid + 1;
    }
    float median;
    std::memcpy(&median, &low, sizeof median);
    return median;
}

} // namespace engine
