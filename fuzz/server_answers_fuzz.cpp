// Fuzzes the readers of the leaderboard server's answers: any bytes read as a whole answer or none.
// fuzz-sources: engine/platform/games/ServerAnswers.cpp
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/games/ServerAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (const auto board = engine::ServerAnswers::board(body)) {
        // What is taken keeps the promises the page relies on.
        if (board->total < 0 || board->entries.size() > engine::ServerAnswers::kMaxEntries) __builtin_trap();
        for (const auto& e : board->entries)
            if (e.rank < 1 || e.displayName.size() > engine::ServerAnswers::kMaxTextBytes) __builtin_trap();
    }
    if (const auto player = engine::ServerAnswers::newPlayer(body))
        for (const char c : player->token)
            if (c <= ' ' || c > '~') __builtin_trap(); // a token goes into a header line
    (void)engine::ServerAnswers::error(body);
    return 0;
}
