// The launch with the promotion's pictures coming in, one of them a decompression bomb (a PNG of
// a few hundred kilobytes whose data inflates to 256 MiB) against the same launch without it: the
// time from the start to the first frame, and the frames of the first three seconds (paced at 60
// per second as a player's are), median and p99. The pictures come from a local web service.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameHost.h"
#include "engine/net/ManualWebRequests.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Log.h"
#include "promo/PWCrossPromotionHandler.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string sample(const std::string& name) {
    std::ifstream in(std::string(BRICKLOFT_SOURCE_DIR) + "/sample/promotion/site/zuvizovevirare/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void bigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    bigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    bigEndian(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                    static_cast<uInt>(typed.size()))));
}

/// 1024 x 1024 RGBA whose data is 256 MiB of zeros.
std::string bombPng() {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian(header, 1024);
    bigEndian(header, 1024);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", header);
    const std::vector<Bytef> zeros(256u << 20, 0);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(zeros.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &size, zeros.data(), static_cast<uLong>(zeros.size()), Z_BEST_COMPRESSION);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
    chunk(png, "IEND", "");
    return png;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void launch(benchmark::State& state, bool bomb) {
    const std::string host = "http://promo.example";
    auto picture = [&](const std::string& app) {
        return host + "/site/zuvizovevirare/" + app + ".png?" + PW::PWCrossPromotionHandler::URL_QUERY;
    };
    engine::ManualWebRequests web;
    web.serveText(host + PW::PWCrossPromotionHandler::URL_PATH + "?" + PW::PWCrossPromotionHandler::URL_QUERY,
                  sample("applist_android.txt"));
    const std::string bombBytes = bomb ? bombPng() : std::string();
    for (const char* app : {"paperkite", "orbitdash", "pondhop"})
        web.serveText(picture(app), bomb && std::string(app) == "orbitdash"
                                        ? bombBytes
                                        : sample(std::string(app) + ".png"));
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "brickloft_bench_promotion";
    double firstFrameMs = 0;
    int apps = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        engine::MemoryPreferenceStore prefs;
        CommandLine options;
        options.headless = true;
        options.realTime = true;
        options.promoUrl = host;
        options.dataDir = data.string();
        const auto start = Clock::now();
        GameHost game(options, {.prefs = &prefs, .webRequests = &web});
        game.tick();
        firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        for (int i = 0; i < 180; ++i) {
            const auto t = Clock::now();
            game.tick();
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
        }
        const PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
        apps = handler && !handler->IsFetching() ? handler->GetAppCount() : -1;
    }
    engine::Log::setEnabled(true);
    std::filesystem::remove_all(data);
    // Paced frames include their wait for the next sixtieth: the work is what the p99 shows above it.
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["apps"] = apps; // -1: the pictures were still coming after three seconds
    state.counters["frame_median_us"] = percentile(frames, 0.5);
    state.counters["frame_p99_us"] = percentile(frames, 0.99);
    std::printf("  %s: first frame %.1f ms, first 3 s of frames median %.0f us p99 %.0f us max %.0f us, "
                "%d apps\n",
                bomb ? "with a bomb picture" : "without", firstFrameMs, percentile(frames, 0.5),
                percentile(frames, 0.99), percentile(frames, 1.0), apps);
}

void BM_LaunchWithPromotionPictures(benchmark::State& state) {
    launch(state, false);
}
void BM_LaunchWithABombPicture(benchmark::State& state) {
    launch(state, true);
}
BENCHMARK(BM_LaunchWithPromotionPictures)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchWithABombPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
