// Audio figures: start-up synthesis of the whole sound bank and the cost of its building blocks.
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "scenes/sounds/SoundBank.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

namespace synth = engine::synth;

void BM_SoundBankBuild(benchmark::State& state) {
    double totalSeconds = 0.0;
    for (auto _ : state) {
        PW::SoundBank bank;
        benchmark::DoNotOptimize(bank);
        state.PauseTiming();
        totalSeconds = 0.0;
        for (const auto& name : bank.names())
            totalSeconds += bank.clip(name)->length();
        state.ResumeTiming();
    }
    state.counters["audio_seconds"] = totalSeconds;
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);

/// One build, timed on its own and printed, as a start-up figure.
void BM_SoundBankStartup(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PW::SoundBank bank;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(bank);
        std::printf("sound bank synthesised in %.1f ms (%zu names)\n", ms, bank.names().size());
    }
}
BENCHMARK(BM_SoundBankStartup)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Tone(benchmark::State& state) {
    const auto wave = static_cast<synth::Wave>(state.range(0));
    for (auto _ : state) {
        synth::Buffer b = synth::tone({.wave = wave, .startHz = 220.0f, .endHz = 230.0f, .seconds = 1.0f});
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * synth::kSampleRate);
}
BENCHMARK(BM_Tone)
    ->Arg(static_cast<int>(synth::Wave::Sine))
    ->Arg(static_cast<int>(synth::Wave::Triangle))
    ->Arg(static_cast<int>(synth::Wave::Square));

void BM_LowPassAndEnvelope(benchmark::State& state) {
    synth::Buffer b = synth::noise(1.0f, 7u);
    for (auto _ : state) {
        synth::lowPass(b, 1000.0f);
        synth::applyEnvelope(b, {0.01f, 0.3f, 0.5f, 0.3f}, 0.6f);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * synth::kSampleRate);
}
BENCHMARK(BM_LowPassAndEnvelope);

/// Converting the music loop to the mixer's format at a new speed (what the first play of a pitch costs).
void BM_MusicChunkAtNewPitch(benchmark::State& state) {
    PW::SoundBank bank;
    const auto music = bank.clip("music");
    float pitch = 1.0f;
    for (auto _ : state) {
        pitch = pitch >= 1.5f ? 1.01f : pitch + 0.01f; // a new speed each time: no cache hit
        benchmark::DoNotOptimize(music->chunk(pitch, engine::AudioFormat{44100, 2}, true));
    }
}
BENCHMARK(BM_MusicChunkAtNewPitch)->Unit(benchmark::kMillisecond);

} // namespace
