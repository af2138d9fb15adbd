// Listens to the device's final output (after its limiter) so tests can tell what is actually heard.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace audiotest {

/// Install while an AudioDevice is open; remove (destroy) before it closes.
class MixProbe {
public:
    MixProbe() : m_device(engine::AudioDevice::current()) {
        if (m_device) m_device->setMixListener(&MixProbe::onMix, this);
    }
    ~MixProbe() {
        if (m_device) m_device->setMixListener(nullptr, nullptr);
    }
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

    static void onMix(void* self, const std::int16_t* samples, std::size_t count) {
        auto* probe = static_cast<MixProbe*>(self);
        int loudest = 0;
        for (std::size_t i = 0; i < count; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        int seen = probe->m_peak.load();
        while (loudest > seen && !probe->m_peak.compare_exchange_weak(seen, loudest)) {
        }
        probe->m_buffers.fetch_add(1);
    }

    engine::AudioDevice* m_device;
    std::atomic<int> m_peak{0};
    std::atomic<int> m_buffers{0};
};

} // namespace audiotest
