// fuzz-sources: server/api/RequestBodies.cpp server/api/PlayerName.cpp engine/platform/games/PlayerNameRules.cpp
// Fuzzes what a client sends the leaderboard server: any bytes as a player's or a score's body, a
// name, a board id or a query number give an answer or a refusal, never a crash, and what is
// accepted keeps the rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/api/PlayerName.h"
#include "server/api/RequestBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto name = server::RequestBodies::playerName(text, error)) {
        if (server::PlayerName::problem(*name).empty() && (name->size() < 3 || name->size() > 16))
            std::abort();
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    error.clear();
    if (const auto score = server::RequestBodies::scoreSubmission(text, error)) {
        if (score->score < 0 || score->score > server::RequestBodies::kMaxScore) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    if (server::RequestBodies::boardId(text) && (text.empty() || text.size() > 64)) std::abort();
    if (const auto n = server::RequestBodies::queryNumber(text, 1, 100, 10); n && (*n < 1 || *n > 100))
        std::abort();
    return 0;
}
