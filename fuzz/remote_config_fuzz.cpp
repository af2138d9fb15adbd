// Fuzzes the remote-configuration document reader with the game's own defaults.
// fuzz-sources: engine/platform/appservices/RemoteConfigDocument.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/appservices/RemoteConfigDocument.h"

// Reads arbitrary bytes as a remote configuration over a fixed table of defaults and traps when a
// returned value holds another type than the default of its key. A refused document passes, and so
// does a key without a default.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and shared by all inputs. Integers, a double, a bool and a string each have a key
    // here, so a double returned for ads_i_max would trap.
    static const engine::RemoteValues defaults = {
        {"ads_i_max", std::int64_t{5}},
        {"ads_i_min", std::int64_t{3}},
        {"ads_cb_i", std::int64_t{0}},
        {"ads_cb_rv", std::int64_t{1}},
        {"VIDEO_REWARDED_COINS", std::int64_t{35}},
        {"ratio", 0.5},
        {"flag", false},
        {"title", std::string("x")},
    };
    std::string error;
    const auto values = engine::RemoteConfigDocument::read(
        std::string_view(reinterpret_cast<const char*>(data), size), defaults, error);
    // Whatever was taken holds the types the defaults promised.
    if (values)
        for (const auto& [key, value] : *values)
            if (const auto it = defaults.find(key);
                it != defaults.end() && it->second.index() != value.index())
                __builtin_trap();
    return 0;
}
