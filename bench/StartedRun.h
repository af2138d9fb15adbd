// The whole game headless on a store in memory, ads loading at once, tapped until a run has started.
#pragma once

#include "BenchDataDir.h"
#include "GameHost.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Input.h"
#include "game/TheStack.h"

namespace bench {

/// The benchmarks that measure a running game from its first tiles: the logo, loading, set-up and
/// the tower rising, then taps until the run has started. `stack` is nullptr if it never did.
struct StartedRun {
    BenchDataDir data;
    CommandLine options = makeOptions(data);
    GameHost host;
    TheStack* stack = nullptr;

    explicit StartedRun(engine::PreferenceStore& prefs) : host(options, {.prefs = &prefs}) {
        for (int f = 0; f < 60 * 30 && !(TheStack::instance && TheStack::instance->m_bStarted); ++f) {
            if (f >= 240 && f % 30 == 0) engine::Input::injectTap({360, 400});
            host.tick();
        }
        if (TheStack::instance && TheStack::instance->m_bStarted) stack = TheStack::instance.get();
    }

private:
    static CommandLine makeOptions(const BenchDataDir& data) {
        CommandLine o;
        o.headless = true;
        o.adLoadSeconds = 0.0f;
        o.dataDir = data.path();
        return o;
    }
};

} // namespace bench
