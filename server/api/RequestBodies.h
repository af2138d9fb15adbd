// The JSON bodies the API accepts, read strictly: an object with the fields of the right types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct ScoreSubmission {
    std::string board;
    std::int64_t score = 0;
    std::string replay;
};

class RequestBodies {
public:
    /// Nesting beyond this is refused before any parse: no body of ours needs more.
    static constexpr int kMaxDepth = 4;
    static constexpr std::int64_t kMaxScore = 2'147'483'647;

    /// `{"name": "..."}`; the name as given (its rule is PlayerName's). Nothing, with `error`, otherwise.
    static std::optional<std::string> playerName(std::string_view body, std::string& error);
    /// `{"board": "...", "score": N, "replay": "..."}` with 0 <= N <= kMaxScore.
    static std::optional<ScoreSubmission> scoreSubmission(std::string_view body, std::string& error);
    /// A board's id as the API spells it: 1 to 64 of letters, digits, '-' and '_'.
    static bool boardId(std::string_view id);
    /// A query number in [lo, hi]; `fallback` when `text` is empty; nothing when it is not one.
    static std::optional<int> queryNumber(std::string_view text, int lo, int hi, int fallback);
};

} // namespace server
