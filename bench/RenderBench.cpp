// Cost of one game-sized frame (300 cubes, 200 quads) through the null and the GL renderer.
#include "AllocCounter.h"
#include "engine/math/Euler.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraView.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int cubes = 300;
constexpr int quads = 200;
constexpr int recoloursPerFrame = 10;
constexpr int frameWidth = 540;
constexpr int frameHeight = 960;

/// Meshes, matrices and a camera like the game's: a tower of tiles, each with its own cube mesh.
struct Scene {
    std::vector<MeshId> meshes;
    std::vector<Mat4> worlds;
    TextureId texture;
    ViewDesc view;
    FrameDesc frame;
    std::vector<Rgba8> colors = std::vector<Rgba8>(24, Rgba8{200, 120, 80, 255});

    explicit Scene(Renderer& renderer) {
        const MeshData cube = unitCube();
        for (int i = 0; i < cubes; ++i) {
            meshes.push_back(renderer.createMesh(cube));
            const float level = static_cast<float>(i % 60);
            worlds.push_back(glm::translate(Mat4(1), Vec3(0.1f * (i / 60), level * 0.1f, 0)) *
                             glm::scale(Mat4(1), Vec3(1, 0.1f, 1)));
        }
        std::vector<std::uint8_t> pixels(64 * 64 * 4, 255);
        texture = renderer.createTexture(64, 64, pixels.data());
        CameraView camera;
        camera.setViewport({0, 0, frameWidth, frameHeight});
        const Quat rotation = quatFromEuler({30, 45, 0});
        camera.setPose(Vec3(0, 3, 0) - (rotation * axis::forward) * 20.0f, rotation);
        camera.setOrthographic(4, 0.3f, 100);
        Lighting lighting;
        lighting.lightCount = 2;
        lighting.lights[0] = {{0.4f, -1, 0.6f}, {1, 1, 1, 1}, 0.6f};
        lighting.lights[1] = {{-0.7f, -0.3f, -0.2f}, {0.7f, 0.8f, 1, 1}, 0.25f};
        view = camera.viewDesc(lighting);
        frame.width = frameWidth;
        frame.height = frameHeight;
        frame.gradientBackground = true;
        frame.backgroundTop = {0.98f, 0.85f, 0.75f, 1};
        frame.backgroundBottom = {0.55f, 0.6f, 0.85f, 1};
    }

    /// Everything up to endFrame.
    void record(Renderer& renderer, int frameIndex) {
        for (int i = 0; i < recoloursPerFrame; ++i)
            renderer.updateMeshColors(meshes[(frameIndex * recoloursPerFrame + i) % cubes], colors);
        renderer.beginFrame(frame);
        renderer.beginView(view);
        const Material material;
        for (int i = 0; i < cubes; ++i)
            renderer.drawMesh(meshes[i], worlds[i], material);
        for (int i = 0; i < quads; ++i) {
            const float x = static_cast<float>((i * 37) % frameWidth);
            const float y = static_cast<float>((i * 53) % frameHeight);
            // Text, images and untextured panels alternate in runs, as a UI page would.
            renderer.drawQuad((i / 10) % 2 ? texture : TextureId{}, Rect{x, y, 40, 24}, Rgba(1, 1, 1, 0.8f));
        }
    }
};

void nullRendererFrame(benchmark::State& state) {
    NullRenderer renderer;
    Scene scene(renderer);
    int frame = 0;
    for (int warm = 0; warm < 3; ++warm) { // the batch and draw lists reach their steady capacity
        scene.record(renderer, frame++);
        renderer.endFrame();
    }
    const std::uint64_t allocsBefore = bench::allocCount();
    for (auto _ : state) {
        scene.record(renderer, frame++);
        renderer.endFrame();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocCount() - allocsBefore), benchmark::Counter::kAvgIterations);
    state.counters["cubes"] = cubes;
    state.counters["quads"] = quads;
}
BENCHMARK(nullRendererFrame)->Name("NullRenderer/frame")->Unit(benchmark::kMicrosecond);

struct GlSetup {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

GlSetup makeGl(int msaaSamples) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::setEnabled(false);
    GlSetup gl;
    WindowConfig config;
    config.width = frameWidth;
    config.height = frameHeight;
    config.hidden = true;
    config.highDpi = false;
    config.vsync = false;
    config.targetFrameRate = 0;
    config.msaaSamples = msaaSamples;
    gl.window = Window::create(config);
    if (gl.window) gl.renderer = GlRenderer::create();
    Log::setEnabled(true);
    return gl;
}

double microsecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// The whole frame, split into counters: recording the draws, issuing them in endFrame, and waiting
/// for llvmpipe (the CPU rasteriser standing in for a GPU here) to finish them. Present is not timed
/// separately: on the offscreen driver it is a no-op copy.
void glRendererFrame(benchmark::State& state) {
    GlSetup gl = makeGl(static_cast<int>(state.range(0)));
    if (!gl.renderer) {
        state.SkipWithError("no GL context (offscreen driver)");
        return;
    }
    Scene scene(*gl.renderer);
    int frame = 0;
    double record = 0, issue = 0, gpu = 0;
    for (int warm = 0; warm < 3; ++warm) {
        scene.record(*gl.renderer, frame++);
        gl.renderer->endFrame();
        gl.window->present();
    }
    // Our own allocations and the driver's go through the same counter, so this is an upper bound.
    const std::uint64_t allocsBefore = bench::allocCount();
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        scene.record(*gl.renderer, frame++);
        record += microsecondsSince(t);
        t = std::chrono::steady_clock::now();
        gl.renderer->endFrame();
        issue += microsecondsSince(t);
        t = std::chrono::steady_clock::now();
        gl.renderer->finish();
        gpu += microsecondsSince(t);
        gl.window->present();
    }
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["record_us"] = benchmark::Counter(record, perFrame);
    state.counters["endFrame_us"] = benchmark::Counter(issue, perFrame);
    state.counters["raster_us"] = benchmark::Counter(gpu, perFrame);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocCount() - allocsBefore), perFrame);
    state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
    gl.renderer.reset();
}
BENCHMARK(glRendererFrame)->Name("GlRenderer/frame/msaa")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace
