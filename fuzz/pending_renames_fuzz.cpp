// Fuzzes the reader of the names waiting for the leaderboard server: any bytes read as a whole
// file or none.
// fuzz-sources: engine/platform/games/PendingRenames.cpp engine/platform/games/detail/PrivateFile.cpp engine/runtime/Log.cpp
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/games/PendingRenames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto names = engine::PendingRenames::parse(text))
        for (const auto& [server, name] : *names)
            if (server.empty() || name.empty() || name.size() > engine::PendingRenames::kMaxNameBytes)
                __builtin_trap(); // what is taken is a name to send
    return 0;
}
