// The reference session on a disk whose every sync takes 50 ms: no frame waits for the disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "BenchDataDir.h"
#include "GameHost.h"
#include "ReplayOptions.h"
#include "SlowSyncVfs.h"
#include "engine/host/App.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/runtime/Log.h"

namespace {

float percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
}

/// The first frames build the scenes and open the files: start-up, measured elsewhere.
constexpr std::size_t kStartFrames = 300;

/// The reference session replayed with the game's own store on disk (in a scratch folder) and the
/// games service's file beside it, every sync of either taking 50 ms. Prints the frame's p99.9 and
/// its worst, and how many syncs the frame thread made in its frames (the goal: none, and p99.9
/// under 2 ms).
void BM_SlowDiskReference200(benchmark::State& state) {
    engine::Log::setEnabled(false);
    std::string error;
    const std::string path = std::string(BRICKLOFT_SOURCE_DIR) + "/bench/reference-200.replay";
    const std::optional<engine::ReplayFile> reference = engine::ReplayFile::load(path, error);
    CommandLine options;
    options.headless = true;
    options.replay = path;
    if (!reference || !ReplayOptions::apply(*reference, options, error)) {
        state.SkipWithError(("cannot replay " + path + ": " + error).c_str());
        return;
    }
    for (auto _ : state) {
        bench::BenchDataDir data;
        options.dataDir = data.path();
        bench::SlowSyncVfs slowDisk(std::chrono::milliseconds(50));
        std::vector<float> frames;
        {
            std::unique_ptr<engine::PreferenceStore> prefs =
                GameHost::OpenPreferences(data.path() + "/prefs.sqlite3");
            GameHost host(options, {.prefs = prefs.get()}, {.replay = &*reference});
            host.addBotsIfAsked();
            engine::App& app = host.app();
            frames.reserve(reference->frames);
            int syncsBefore = 0;
            for (std::uint64_t f = 0; f < reference->frames && app.tick(); ++f) {
                if (f + 1 == kStartFrames) syncsBefore = slowDisk.syncsOnFrameThread();
                if (f >= kStartFrames) frames.push_back(app.frameMicros().back());
            }
            state.counters["frame_thread_syncs_in_frames"] = slowDisk.syncsOnFrameThread() - syncsBefore;
            if (host.endSession() != 0) {
                state.SkipWithError("the reference session no longer matches this build");
                break;
            }
        }
        // Opening fresh files and closing them at exit sync on the frame thread, outside any frame.
        state.counters["frame_thread_syncs_total"] = slowDisk.syncsOnFrameThread();
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["frame_p50_us"] = percentile(frames, 0.5);
        state.counters["frame_p999_us"] = percentile(frames, 0.999);
        state.counters["frame_max_us"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["syncs_elsewhere"] = slowDisk.syncsElsewhere();
    }
}
BENCHMARK(BM_SlowDiskReference200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
