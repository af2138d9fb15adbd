// RequestBodies on nlohmann-json, after a linear depth check that keeps hostile nesting out.
#include "api/RequestBodies.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace server {

namespace {

/// The deepest nesting of arrays and objects outside strings; stops counting past `limit`.
int depthOf(std::string_view body, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // An escape takes the next character with it, so \" does not end the string and
            // brackets after it are still skipped.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> object(std::string_view body, std::string& error) {
    // depthOf() walks the text with a counter and no recursion, so deep nesting is turned away
    // before the parser builds anything from it.
    if (depthOf(body, RequestBodies::kMaxDepth) > RequestBodies::kMaxDepth) {
        error = "the body nests too deep";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches together with arrays and bare values.
    auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the body is not a JSON object";
        return std::nullopt;
    }
    return doc;
}

const std::string* stringField(const nlohmann::json& doc, const char* name, std::string& error) {
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_string()) {
        error = std::string("\"") + name + "\" must be a string";
        return nullptr;
    }
    // Points into `doc` and is valid only while `doc` lives unchanged; the callers copy the string
    // into their result before their document goes away.
    return it->get_ptr<const std::string*>();
}

} // namespace

std::optional<std::string> RequestBodies::playerName(std::string_view body, std::string& error) {
    const auto doc = object(body, error);
    if (!doc) return std::nullopt;
    const std::string* name = stringField(*doc, "name", error);
    if (!name) return std::nullopt;
    return *name;
}

std::optional<ScoreSubmission> RequestBodies::scoreSubmission(std::string_view body, std::string& error) {
    const auto doc = object(body, error);
    if (!doc) return std::nullopt;
    const std::string* board = stringField(*doc, "board", error);
    if (!board) return std::nullopt;
    const std::string* replay = stringField(*doc, "replay", error);
    if (!replay) return std::nullopt;
    const auto score = doc->find("score");
    // A number with a fraction or exponent, such as 5.0, is stored as floating point and refused
    // here, even if its value is whole.
    if (score == doc->end() || !score->is_number_integer()) {
        error = "\"score\" must be a whole number";
        return std::nullopt;
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed. Each is
    // compared in its own type: 18446744073709551615 read as int64_t would turn into -1 and be
    // judged on the wrong value.
    const bool negative = score->is_number_unsigned() ? false : score->get<std::int64_t>() < 0;
    if (negative || (score->is_number_unsigned() ? score->get<std::uint64_t>() > kMaxScore
                                                 : score->get<std::int64_t>() > kMaxScore)) {
        error = "\"score\" is out of range";
        return std::nullopt;
    }
    // The conversion loses nothing, as the score is already known to lie between 0 and kMaxScore.
    return ScoreSubmission{*board, score->get<std::int64_t>(), *replay};
}

bool RequestBodies::boardId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

std::optional<int> RequestBodies::queryNumber(std::string_view text, int lo, int hi, int fallback) {
    if (text.empty()) return fallback;
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Three ways to fail: no number or one too big for int sets `ec`, trailing text as in "12x"
    // leaves `p` short of the end, and the rest is the range. from_chars takes neither leading
    // spaces nor a '+'.
    if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

} // namespace server
