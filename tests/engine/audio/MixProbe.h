// Listens to the mixer's final output (post-mix hook) so tests can tell what is actually heard.
#pragma once

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace audiotest {

/// Install while an AudioDevice is open; remove (destroy) before it closes.
class MixProbe {
public:
    MixProbe() { Mix_SetPostMix(&MixProbe::onMix, this); }
    ~MixProbe() { Mix_SetPostMix(nullptr, nullptr); }
    MixProbe(const MixProbe&) = delete;
    MixProbe& operator=(const MixProbe&) = delete;

    /// Largest output sample over `buffers` mixer buffers, all mixed after this call began (so every
    /// change made before it is in effect). -1 if the mixer stopped calling back.
    int peakOver(int buffers = 4) {
        if (!waitBuffers(2)) return -1;
        m_peak.store(0);
        if (!waitBuffers(buffers)) return -1;
        return m_peak.load();
    }

private:
    bool waitBuffers(int count) {
        const int target = m_buffers.load() + count;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (m_buffers.load() < target) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static void SDLCALL onMix(void* self, Uint8* stream, int len) {
        auto* probe = static_cast<MixProbe*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        int loudest = 0;
        for (int i = 0; i < len / 2; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        int seen = probe->m_peak.load();
        while (loudest > seen && !probe->m_peak.compare_exchange_weak(seen, loudest)) {
        }
        probe->m_buffers.fetch_add(1);
    }

    std::atomic<int> m_peak{0};
    std::atomic<int> m_buffers{0};
};

} // namespace audiotest
