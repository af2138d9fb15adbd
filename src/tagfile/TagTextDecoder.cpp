// Turns the bytes of a tag text (file, resource or download) into the UTF-8 text the parser reads.
#include "tagfile/TagTextDecoder.h"

#include <cstdint>
#include <cstring>

namespace PW {
namespace {

// Detects the encoding of a tag text from its byte-order mark and produces well-formed UTF-8.
// Decode picks the path: UTF-16 and UTF-32 are converted into the caller's storage, while UTF-8 is
// first measured with ValidUtf8Prefix and copied only from the need to repair it. SequenceLength
// is the single judge of what is well formed, for the measuring as for the repair, so the two
// cannot disagree. What cannot be decoded becomes REPLACEMENT, and decoding goes on behind it.
constexpr char32_t REPLACEMENT = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate; the callers replace others beforehand.
// The lead byte carries the top bits and each further byte six more, so 0xFFFD becomes EF BF BD.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

/// Length of the well-formed sequence starting at `text[i]`, or 0 when it is malformed; `bad` is
/// then how many bytes make up the maximal ill-formed subpart (at least 1), which one U+FFFD stands
/// for, as the Unicode standard recommends.
std::size_t SequenceLength(std::string_view text, std::size_t i, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Only the second byte can have a narrower range than 80 to BF, and the lead byte decides it.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // no overlong forms
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const unsigned char c = byte(i + k);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (c < lo || c > hi) return 0;
        // Counts the bytes accepted so far. In E2 82 41 the 82 fits and the 41 does not, so bad is
        // 2: one U+FFFD replaces E2 82 and the 'A' is read afresh. In E0 80 the second byte
        // already fails, bad stays 1, and the 80 is then judged as a lead byte of its own.
        bad = k + 1;
    }
    return length;
}

// Both branches move forward by at least one byte, since bad is never 0, so the loop ends on any
// input.
void AppendRepairedUtf8(std::string_view text, std::string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(text, i, bad);
        if (length == 0) {
            AppendUtf8(out, REPLACEMENT);
            i += bad;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
}

void DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t(a) << 8) | b : (char32_t(b) << 8) | a;
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t first = unit(i);
        i += 2;
        // A high surrogate counts only with a low one right behind it. Otherwise the second unit
        // is not consumed: it is read again as the start of the next character, and the lone half
        // becomes U+FFFD.
        if (first >= 0xD800 && first <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t second = unit(i);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                i += 2;
                // Each half gives ten bits. D83D DE00 gives 0x3D << 10 = 0xF400, plus 0x200, plus
                // 0x10000, which is U+1F600.
                AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? REPLACEMENT : first);
    }
    // An odd byte left at the end is half a code unit and becomes one U+FFFD.
    if (i < bytes.size()) AppendUtf8(out, REPLACEMENT);
}

void DecodeUtf32(std::string_view bytes, bool bigEndian, std::string& out) {
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t code = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Bytes are taken from the most significant down, so little endian reads indexes 3, 2,
            // 1, 0.
            const auto b = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            code = (code << 8) | b;
        }
        const bool valid = code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        AppendUtf8(out, valid ? code : REPLACEMENT);
    }
    if (i < bytes.size()) AppendUtf8(out, REPLACEMENT);
}

// The length is passed in because some marks contain NUL bytes, at which a C string comparison
// would stop.
bool StartsWith(std::string_view bytes, const char* mark, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), mark, length) == 0;
}

} // namespace

std::size_t TagTextDecoder::ValidUtf8Prefix(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Plain ASCII is by far the common case: check eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            // The mask tests the top bit of each byte, so byte order does not matter. On a hit i
            // stays at the start of the block; one sequence is checked below, then the fast loop
            // is tried again from there.
            if ((word & 0x8080808080808080ull) != 0) break;
            i += 8;
        }
        if (i >= n) break;
        std::size_t bad = 0;
        const std::size_t length = SequenceLength(text, i, bad);
        if (length == 0) return i;
        i += length;
    }
    return n;
}

std::string_view TagTextDecoder::Decode(std::string_view bytes, std::string& storage) {
    storage.clear();
    // UTF-32 LE begins like UTF-16 LE; its longer mark is tested first.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00", 4)) {
        DecodeUtf32(bytes.substr(4), false, storage);
        return storage;
    }
    if (StartsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
        DecodeUtf32(bytes.substr(4), true, storage);
        return storage;
    }
    if (StartsWith(bytes, "\xFF\xFE", 2)) {
        DecodeUtf16(bytes.substr(2), false, storage);
        return storage;
    }
    if (StartsWith(bytes, "\xFE\xFF", 2)) {
        DecodeUtf16(bytes.substr(2), true, storage);
        return storage;
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) bytes.remove_prefix(3);
    const std::size_t valid = ValidUtf8Prefix(bytes);
    // The result views the caller's bytes here and storage stays empty, so both must outlive the
    // result.
    if (valid == bytes.size()) return bytes;
    storage.reserve(bytes.size() + 16);
    storage.append(bytes.substr(0, valid));
    // The prefix is known to be good, so the repair starts exactly at the first malformed
    // sequence.
    AppendRepairedUtf8(bytes.substr(valid), storage);
    return storage;
}

} // namespace PW
