// RemoteConfigDocument: a SAX reader that stops at the first thing out of place, so no nested or
// oversized value is ever built.
#include "engine/platform/appservices/RemoteConfigDocument.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// Reads one flat JSON object into typed values, stopping at the first thing it does not accept.
// The parser calls key() and then a value method; put() checks the value against the default's
// type and stores it under the remembered key. Refusals return false, which ends parsing, and
// leave their reason in the caller's error text. read() clears that text, runs the parser and
// hands over the values only if the whole document passed.
class Reader : public nlohmann::json_sax<json> {
public:
    Reader(const RemoteValues& defaults, std::string& error) : m_defaults(defaults), m_error(error) {}
    RemoteValues values;

    bool null() override { return refuse("null is not a value"); }
    bool boolean(bool v) override { return put(RemoteValue(v)); }
    bool number_integer(number_integer_t v) override { return put(RemoteValue(std::int64_t{v})); }
    bool number_unsigned(number_unsigned_t v) override {
        // The parser reports non-negative integers as unsigned, but values are held as signed
        // 64-bit. 9223372036854775807 is accepted and the next integer up is refused, as the cast
        // would not preserve it.
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return refuse("integer too large");
        return put(RemoteValue(static_cast<std::int64_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override {
        if (!std::isfinite(v)) return refuse("number too large");
        return put(RemoteValue(double{v}));
    }
    bool string(string_t& v) override {
        if (v.size() > RemoteConfigDocument::kMaxTextBytes) return refuse("text value too long");
        return put(RemoteValue(std::move(v)));
    }
    bool binary(binary_t&) override { return refuse("binary value"); }
    bool start_object(std::size_t) override {
        // The outer object finds depth 0 and raises it to 1; an object used as a value finds 1 and
        // is refused.
        if (m_depth++ > 0) return refuse("nested object");
        return true;
    }
    bool key(string_t& k) override {
        if (k.empty() || k.size() > RemoteConfigDocument::kMaxKeyBytes) return refuse("bad key length");
        // Counts keys already stored, before the new value is read. A repeated key normally
        // replaces the earlier value, but once the limit is reached even a repeat is refused.
        if (values.size() >= RemoteConfigDocument::kMaxKeys) return refuse("too many keys");
        m_key = std::move(k);
        return true;
    }
    bool end_object() override {
        --m_depth;
        m_done = true;
        return true;
    }
    bool start_array(std::size_t) override { return refuse("arrays are not values"); }
    bool end_array() override { return refuse("arrays are not values"); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        if (m_error.empty()) m_error = "not JSON (at byte " + std::to_string(position) + ")";
        return false;
    }
    bool complete() const { return m_done && m_error.empty(); }

private:
    bool refuse(const std::string& why) {
        // The first reason is kept. The key is added when one is pending, giving text such as:
        // wrong type at "speed".
        if (m_error.empty()) m_error = m_key.empty() ? why : why + " at \"" + m_key + "\"";
        return false;
    }
    bool put(RemoteValue v) {
        // A bare top-level value such as 42 arrives at depth 0 and is refused here.
        if (m_depth != 1) return refuse("the document must be one object");
        if (const auto it = m_defaults.find(m_key); it != m_defaults.end()) {
            // With a default of 1.5, an incoming 2 is stored as 2.0; with a default of 2, an
            // incoming 2.5 is refused. Keys without a default keep the type they arrived with.
            const bool wantsReal = std::holds_alternative<double>(it->second);
            // An integer is a fine real number; nothing else changes type.
            if (wantsReal && std::holds_alternative<std::int64_t>(v))
                v = static_cast<double>(std::get<std::int64_t>(v));
            if (v.index() != it->second.index()) return refuse("wrong type");
        }
        values[m_key] = std::move(v);
        // Otherwise a later refusal outside this entry would name the wrong key.
        m_key.clear();
        return true;
    }

    const RemoteValues& m_defaults;
    std::string& m_error;
    std::string m_key;
    int m_depth = 0;
    bool m_done = false;
};

} // namespace

std::optional<RemoteValues> RemoteConfigDocument::read(std::string_view body, const RemoteValues& defaults,
                                                       std::string& error) {
    // Has to come first: refuse() keeps existing text and complete() demands none, so an old
    // message would fail a good document.
    error.clear();
    if (body.size() > kMaxBytes) {
        error = "document larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    Reader reader(defaults, error);
    // The `true` makes the parser reject anything but whitespace after the object; the `false`
    // makes comments an error.
    const bool ok =
        json::sax_parse(body.begin(), body.end(), &reader, json::input_format_t::json, true, false);
    if (!ok || !reader.complete()) {
        if (error.empty()) error = "not one JSON object";
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, so without the move the map would be
    // copied.
    return std::move(reader.values);
}

} // namespace engine
