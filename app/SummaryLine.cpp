// Minimal JSON writing for the summary line (numbers, booleans, escaped strings).
#include "SummaryLine.h"

#include <cmath>
#include <cstdio>

namespace {

// Builds the members of one JSON object as text: an add writes its key through addKey, then
// appends the value to m_body, which str() wraps in braces. Keys and string values both pass
// through quoted, so quotes or line breaks in them cannot end the string early. Keys are not
// compared, so adding one twice writes it twice.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace

void SummaryLine::addKey(std::string_view key) {
    if (!m_body.empty()) m_body += ',';
    m_body += quoted(key);
    m_body += ':';
}

void SummaryLine::add(std::string_view key, long long value) {
    addKey(key);
    m_body += std::to_string(value);
}

void SummaryLine::add(std::string_view key, double value) {
    addKey(key);
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        m_body += "null";
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    m_body += buf;
}

void SummaryLine::add(std::string_view key, bool value) {
    addKey(key);
    m_body += value ? "true" : "false";
}

void SummaryLine::add(std::string_view key, std::string_view value) {
    addKey(key);
    m_body += quoted(value);
}

void SummaryLine::addNull(std::string_view key) {
    addKey(key);
    m_body += "null";
}
