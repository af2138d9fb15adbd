// fuzz-sources: engine/audio/AudioClip.cpp engine/audio/AudioDevice.cpp engine/audio/Synth.cpp
// fuzz-sources: engine/audio/MasterLimiter.cpp engine/audio/ChannelMixer.cpp engine/runtime/Log.cpp
// fuzz-links: SDL2::SDL2 glm::glm
// Fuzzes WAV reading: any bytes give a clip or nothing, and a clip that loads converts to mixer copies.
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    const auto clip = engine::AudioClip::loadWavMemory({data, size}, "fuzz");
    if (clip && clip->frames() < 20'000) {
        clip->chunk(1.0f, engine::AudioFormat{44100, 2}, false);
        clip->chunk(1.5f, engine::AudioFormat{48000, 1}, true);
    }
    return 0;
}
