// Replay files: the line format, read with every limit checked, and written back exactly.
#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

namespace engine {
namespace {

// Turns a recorded session into line-based text and back. Reading goes from load through parse
// into one Parser, which takes the magic line, the header up to `events`, the frame entries up to
// `end` and then the `final` lines, and stops at the first problem with a message. Writing is
// split into headerText, formatRecord, answerText and endText, and text() joins their output in
// that same order. Both directions share the name tables and the encodings of words, numbers and
// digests, so a change to what is written needs the matching change in the Parser.
constexpr std::array<const char*, 4> kKeyNames = {"space", "back", "return", "f3"};
// The index of a name is its Key value, so the order matters as well; this checks the count alone.
static_assert(kKeyNames.size() == static_cast<std::size_t>(Key::Count));
// Indexed by TouchPhase in both directions: readRecord casts the index back to the enum, so the
// order has to follow it.
constexpr std::array<const char*, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};
// The longest forms, `touch` and `answer`, have 6 words. The spare places let words() report a
// slightly overlong line by its expected form.
constexpr std::size_t kMaxWords = 8;

// Visible ASCII apart from '%', which starts an escape. Spaces, control bytes and bytes from 0x7F
// up have to be escaped, or they would split the word or be refused on reading.
bool plainByte(unsigned char c) {
    return c >= '!' && c <= '~' && c != '%';
}

// Percent-encodes a name or value so that it stays one word on its line: "a b" becomes "a%20b".
std::string encodeWord(std::string_view raw) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : raw) {
        if (plainByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out.empty() ? "%00"
                       : out; // never an empty word (an empty name is one NUL byte: both are bad names)
}

// Accepts both cases, although encodeWord writes capitals; -1 marks anything that is not a hex
// digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses encodeWord. The limit counts decoded bytes, so "%41" counts as one. On false, `out` may
// hold a partly decoded word.
bool decodeWord(std::string_view word, std::string& out, std::size_t maxBytes = ReplayFile::kMaxNameBytes) {
    out.clear();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            // Written words hold nothing else, so what reads writes back no longer than it was.
            if (!plainByte(static_cast<unsigned char>(word[i]))) return false;
            out += word[i];
            continue;
        }
        // Both digits must lie inside the word: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
        // "%41" passes.
        if (i + 2 >= word.size()) return false;
        const int hi = hexValue(word[i + 1]), lo = hexValue(word[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own ++i steps past the '%'.
        i += 2;
    }
    return !out.empty() && out.size() <= maxBytes;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes at a time as a 24-bit number and writes it as four 6-bit digits. A short last
// group is filled with zero bits and marked with '='. The single byte 77 gives the digits 19 and
// 16, so "TQ==".
std::string base64(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // The group count rounded up, times four: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t a = data[i];
        const std::uint32_t b = i + 1 < size ? data[i + 1] : 0;
        const std::uint32_t c = i + 2 < size ? data[i + 2] : 0;
        const std::uint32_t v = (a << 16) | (b << 8) | c;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < size ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < size ? kBase64[v & 63] : '=';
    }
    return out;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

/// Appends the bytes of one padded base64 word; false for anything else.
bool unbase64(std::string_view word, std::vector<std::uint8_t>& out) {
    // Padding is required, so the length is a multiple of four; an empty word is refused too.
    if (word.empty() || word.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < word.size(); i += 4) {
        const bool last = i + 4 == word.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = word[i + static_cast<std::size_t>(k)];
            // '=' is accepted just in the last two places of the last group. Elsewhere it falls
            // through to base64Value, which gives -1 for it.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v[k] = 0;
                continue;
            }
            if (pad > 0) return false; // data after padding
            v[k] = base64Value(c);
            if (v[k] < 0) return false;
        }
        const std::uint32_t n = (static_cast<std::uint32_t>(v[0]) << 18) |
                                (static_cast<std::uint32_t>(v[1]) << 12) |
                                (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        // One '=' drops the third byte of the group and two drop the second as well: "TQ==" yields
        // just the byte 77.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return true;
}

// The whole word must be the number: "12x" stops early and is refused, as is a value too large for
// T. With an unsigned T a minus sign is refused as well.
template <class T> bool readInteger(std::string_view word, T& out) {
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size();
}

// from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of
// positions, steps and stored values.
bool readFloat(std::string_view word, float& out) {
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

// Exactly 16 digits, as the writers pad with zeros; the fixed length also means the shifts below
// cannot push a digit out of the 64 bits.
bool readDigest(std::string_view word, std::uint64_t& out) {
    if (word.size() != 16) return false;
    out = 0;
    for (const char c : word) {
        const int v = hexValue(c);
        if (v < 0) return false;
        out = (out << 4) | static_cast<std::uint64_t>(v);
    }
    return true;
}

// Returns the position in the table, which callers use as the enum value, or -1 for an unknown
// name.
template <std::size_t N> int nameIndex(const std::array<const char*, N>& names, std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i]) return static_cast<int>(i);
    return -1;
}

/// Appends to a fixed buffer; remembers when something did not fit.
class LineBuffer {
public:
    // The buffer belongs to the caller and gets no terminating NUL, so the length from finish() is
    // what delimits the line.
    LineBuffer(char* out, std::size_t capacity) : m_p(out), m_begin(out), m_end(out + capacity) {}
    void word(std::string_view text) {
        separate();
        // Checked before copying, so a word that does not fit is left out whole. After a failed
        // separate() no room is left either.
        if (static_cast<std::size_t>(m_end - m_p) < text.size()) return overflow();
        for (const char c : text)
            *m_p++ = c;
    }
    // For floats, to_chars writes the shortest text that reads back as the same value, so
    // positions and deltas survive a round trip exactly.
    template <class T> void number(T value) {
        separate();
        const auto r = std::to_chars(m_p, m_end, value);
        if (r.ec != std::errc()) return overflow();
        m_p = r.ptr;
    }
    void digest(std::uint64_t value) {
        // 16 digits and the NUL that snprintf adds.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
        word(hex);
    }
    // Ends the line and returns its length with the newline. 0 means that something did not fit,
    // including the newline itself, and the buffer's content is then not to be used.
    std::size_t finish() {
        if (m_failed || m_p == m_end) return 0;
        *m_p++ = '\n';
        return static_cast<std::size_t>(m_p - m_begin);
    }

private:
    // Puts one space before each item but the first, which is recognised by the buffer still being
    // empty.
    void separate() {
        if (m_p == m_begin) return;
        if (m_p == m_end) return overflow();
        *m_p++ = ' ';
    }
    // The flag is not cleared again, so callers can append everything and check once, in finish().
    void overflow() { m_failed = true; }
    char* m_p;
    char* m_begin;
    char* m_end;
    bool m_failed = false;
};

// Writes a stored value in the four-word form that readPref takes. The type is spelled out because
// the digits may not show it: the float 1 is written as "float 1".
std::string prefLine(const char* keyword, const std::pair<std::string, PreferenceValue>& entry) {
    std::string line = std::string(keyword) + " " + encodeWord(entry.first);
    // Ample for an int (at most 11 characters) or a shortest-form float, which is why the results
    // of to_chars are used without an error check.
    char buf[64];
    if (const int* i = std::get_if<int>(&entry.second)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, *i);
        line += " int " + std::string(buf, r.ptr);
    } else {
        const auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(entry.second));
        line += " float " + std::string(buf, r.ptr);
    }
    return line + "\n";
}

/// Reads a text line by line and item by item; the first problem ends it with a message.
class Parser {
public:
    // Keeps a view, and the split words point into it, so the text has to outlive the parser.
    explicit Parser(std::string_view text) : m_text(text) {}

    // Runs the four sections in file order; the first that fails stops the chain. `error` is
    // written just on failure. Position, message and seen requests are not reset, so a Parser
    // serves for one run.
    std::optional<ReplayFile> run(std::string& error) {
        ReplayFile file;
        const bool ok = readFirstLine() && readHeader(file) && readEvents(file) && readFinals(file);
        if (!ok) {
            error = m_error;
            return std::nullopt;
        }
        return file;
    }

private:
    // Line: m_words holds at least one word. End: no text is left, which the caller judges. Bad:
    // the message is already set.
    enum class Next { Line, End, Bad };

    /// The next line that is not blank or a comment, split into words.
    Next next() {
        while (m_pos < m_text.size()) {
            const std::size_t eol = m_text.find('\n', m_pos);
            // Every line has to end in a newline, even the last, so a recording cut off mid-line
            // is noticed rather than read as a shorter number or word.
            if (eol == std::string_view::npos) {
                ++m_line;
                fail("the file is cut off in the middle of a line (truncated)");
                return Next::Bad;
            }
            const std::string_view line = m_text.substr(m_pos, eol - m_pos);
            m_pos = eol + 1;
            // Counted before the checks below, so messages number lines from 1, with blank lines
            // and comments included.
            ++m_line;
            // `line` excludes the newline, hence >=: with its newline a line may take up
            // kMaxLineBytes at most, the same limit that formatRecord writes under.
            if (line.size() >= ReplayFile::kMaxLineBytes) {
                fail("the line is longer than " + std::to_string(ReplayFile::kMaxLineBytes) + " bytes");
                return Next::Bad;
            }
            const std::size_t first = line.find_first_not_of(" \t\r");
            // Skipped before split(), so a comment may have more than kMaxWords words.
            if (first == std::string_view::npos || line[first] == '#') continue;
            if (!split(line)) return Next::Bad;
            return Next::Line;
        }
        return Next::End;
    }

    // Fills m_words with views into the text. Entries past m_count are left over from earlier
    // lines, so callers have to check the count before they index.
    bool split(std::string_view line) {
        m_count = 0;
        // Tab and carriage return pass because they separate words below, so files with CRLF line
        // ends can be read too.
        for (const char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
                return fail("the line holds control bytes");
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                ++j;
            // Tested before storing, so the ninth word fails instead of running past the array.
            if (m_count == kMaxWords) return fail("the line has too many words");
            m_words[m_count++] = line.substr(i, j - i);
            i = j;
        }
        return true;
    }

    // Keeps the first message and returns false, so that it can end a `return` or follow `||`. A
    // later, more general fail() on the way out does not replace the precise one.
    bool fail(const std::string& why) {
        if (m_error.empty()) m_error = "line " + std::to_string(m_line) + ": " + why;
        return false;
    }
    // For problems of the file as a whole, where a line number would say nothing.
    bool failAtEnd(const std::string& why) {
        if (m_error.empty()) m_error = why;
        return false;
    }
    // Demands the exact count; after it succeeds, m_words[0] to m_words[n - 1] belong to the
    // current line.
    bool words(std::size_t n, const char* form) {
        return m_count == n || fail(std::string("expected '") + form + "'");
    }

    bool readFirstLine() {
        if (m_text.empty()) return failAtEnd("the file is empty");
        // Looked at before next(), so that some other kind of file is reported as not being a
        // replay, and not as a truncated or overlong line.
        if (!m_text.starts_with(std::string(ReplayFile::kMagic) + " "))
            return failAtEnd(std::string("not a brickloft replay (it does not start with '") +
                             ReplayFile::kMagic + "')");
        if (next() != Next::Line) return false;
        // The test above saw only the start of the text; this one makes sure that the line is the
        // magic and one more word.
        if (m_count != 2 || m_words[0] != ReplayFile::kMagic)
            return fail(std::string("not a brickloft replay (the first line is not '") + ReplayFile::kMagic +
                        " " + std::to_string(ReplayFile::kVersion) + "')");
        if (!readInteger(m_words[1], m_version)) return fail("the format version is not a number");
        // The version is kept in m_version because later lines depend on it: readAnswer refuses
        // answers in version 1.
        if (m_version < ReplayFile::kOldestVersion || m_version > ReplayFile::kVersion)
            return fail("format version " + std::string(m_words[1]) +
                        " is not one this build reads (it reads " +
                        std::to_string(ReplayFile::kOldestVersion) + " to " +
                        std::to_string(ReplayFile::kVersion) + ")");
        return true;
    }

    // Header lines may come in any order until `events`. Build, seed and step are each needed
    // exactly once; options and prefs may be absent, but no name may repeat within its kind.
    bool readHeader(ReplayFile& file) {
        bool build = false, seed = false, step = false;
        // The sets serve to find duplicates; the entries themselves go into vectors, which keep
        // the order of the file.
        std::set<std::string, std::less<>> prefKeys, optionNames;
        for (;;) {
            const Next n = next();
            if (n == Next::Bad) return false;
            if (n == Next::End) return failAtEnd("truncated: the file ends inside its header");
            const std::string_view w = m_words[0];
            if (w == "events") {
                if (!words(1, "events")) return false;
                if (!build || !seed || !step) return fail("the header lacks its build, seed or step line");
                return true;
            }
            if (w == "build") {
                // A wrong word count also gets here, but words() has then already set its message
                // and fail() keeps that one. The seed and step lines work the same way.
                if (!words(2, "build VERSION") || build) return fail("a second build line");
                if (!decodeWord(m_words[1], file.build)) return fail("a bad build name");
                build = true;
            } else if (w == "seed") {
                if (!words(2, "seed NUMBER") || seed) return fail("a second seed line");
                if (!readInteger(m_words[1], file.seed)) return fail("the seed is not a whole number");
                seed = true;
            } else if (w == "step") {
                if (!words(2, "step SECONDS") || step) return fail("a second step line");
                // Zero is refused and 1 is allowed.
                if (!readFloat(m_words[1], file.step) || !(file.step > 0.0f) || file.step > 1.0f)
                    return fail("the step is not a number of seconds from 0 to 1");
                step = true;
            } else if (w == "option") {
                if (!words(3, "option NAME VALUE")) return false;
                std::string name, value;
                if (!decodeWord(m_words[1], name) ||
                    !decodeWord(m_words[2], value, ReplayFile::kMaxOptionValueBytes))
                    return fail("a bad option name or value");
                // Checked before the insertion, so exactly kMaxOptions options still fit.
                if (file.options.size() == ReplayFile::kMaxOptions)
                    return fail("more than " + std::to_string(ReplayFile::kMaxOptions) + " options");
                // The set takes a copy, as `name` is moved into the list right after.
                if (!optionNames.insert(name).second) return fail("the option '" + name + "' comes twice");
                file.options.emplace_back(std::move(name), std::move(value));
            } else if (w == "pref") {
                if (!readPref(file.prefs, prefKeys)) return false;
            } else {
                // Quotes at most 32 characters, which keeps the message short when the word is
                // long.
                return fail("'" + std::string(w.substr(0, 32)) + "' is not a header line");
            }
        }
    }

    // Reads both `pref` and `final` lines; the caller has checked the first word. Each section
    // passes its own key set, so a key may stand once in the header and once more among the final
    // values.
    bool readPref(PreferenceEntries& into, std::set<std::string, std::less<>>& keys) {
        if (!words(4, "KEY int|float VALUE")) return false;
        if (into.size() == ReplayFile::kMaxPrefs)
            return fail("more than " + std::to_string(ReplayFile::kMaxPrefs) + " stored values");
        std::string key;
        if (!decodeWord(m_words[1], key)) return fail("a bad key");
        if (!keys.insert(key).second) return fail("the key '" + key + "' comes twice");
        if (m_words[2] == "int") {
            int v = 0;
            if (!readInteger(m_words[3], v)) return fail("the value is not a 32-bit whole number");
            // Names the alternative outright, so the stored type is the one the line states.
            into.emplace_back(std::move(key), PreferenceValue(std::in_place_type<int>, v));
        } else if (m_words[2] == "float") {
            float v = 0;
            if (!readFloat(m_words[3], v)) return fail("the value is not a finite number");
            into.emplace_back(std::move(key), PreferenceValue(std::in_place_type<float>, v));
        } else {
            return fail("the type is neither int nor float");
        }
        return true;
    }

    // Reads entries up to the `end` line. Frame numbers may skip but not go back, and an answer's
    // `bytes` lines must follow it before any other entry.
    bool readEvents(ReplayFile& file) {
        // Frames count from 1, so the first entry differs from 0 and starts a new frame below.
        std::uint64_t lastFrame = 0;
        std::size_t inFrame = 0;
        bool delta = false, held = false, digest = false;
        for (;;) {
            const Next n = next();
            if (n == Next::Bad) return false;
            if (n == Next::End) return failAtEnd("truncated: no end line (the recording did not finish)");
            // The last answer may still lack bytes here, so it is checked before the end line is
            // accepted.
            if (m_words[0] == "end") return answerComplete(file) && readEnd(file, lastFrame);
            std::uint64_t frame = 0;
            if (!readInteger(m_words[0], frame) || frame == 0)
                return fail("expected a frame number (from 1) or the end line");
            if (frame > ReplayFile::kMaxFrames)
                return fail("frame " + std::string(m_words[0]) + " is beyond the limit of " +
                            std::to_string(ReplayFile::kMaxFrames));
            if (frame < lastFrame)
                return fail("events out of order: frame " + std::to_string(frame) + " comes after frame " +
                            std::to_string(lastFrame));
            // Handled before answerComplete(), which would refuse the very lines that complete the
            // answer. It also keeps them out of the per-frame count, so a long body does not use
            // up that limit.
            if (m_count >= 2 && m_words[1] == "bytes") {
                if (!readAnswerBytes(file, frame)) return false;
                continue;
            }
            if (!answerComplete(file)) return false;
            // A new frame restarts the count and permits one delta, one held and one digest again.
            if (frame != lastFrame) {
                lastFrame = frame;
                inFrame = 0;
                delta = held = digest = false;
            }
            // Answers count here along with records, since this comes before the two are told
            // apart.
            if (++inFrame > ReplayFile::kMaxRecordsPerFrame)
                return fail("more than " + std::to_string(ReplayFile::kMaxRecordsPerFrame) +
                            " entries in one frame");
            if (m_count >= 2 && m_words[1] == "answer") {
                if (!readAnswer(file, frame)) return false;
                continue;
            }
            ReplayRecord r;
            r.frame = frame;
            if (!readRecord(r)) return false;
            // Points at the flag of a kind that may come once per frame; input and screen entries
            // have none and may repeat.
            bool* once = r.kind == ReplayRecord::Kind::Delta    ? &delta
                         : r.kind == ReplayRecord::Kind::Held   ? &held
                         : r.kind == ReplayRecord::Kind::Digest ? &digest
                                                                : nullptr;
            // exchange returns the old flag while setting it: false for the first entry of its
            // kind, true for the second.
            if (once && std::exchange(*once, true))
                return fail("a second '" + std::string(m_words[1]) + "' in one frame");
            file.records.push_back(r);
        }
    }

    // Reads the announcement of an answer and adds it with an empty body; readAnswerBytes then
    // fills that body from the lines that follow.
    bool readAnswer(ReplayFile& file, std::uint64_t frame) {
        if (m_version < 2) return fail("an answer line in a version 1 file");
        if (!words(6, "FRAME answer REQUEST ok|failed STATUS BYTES")) return false;
        if (file.answers.size() == ReplayFile::kMaxAnswers)
            return fail("more than " + std::to_string(ReplayFile::kMaxAnswers) + " answers");
        ReplayAnswer a;
        a.frame = frame;
        // The bound is wider than the number of answers because requests let go of before their
        // answer use up a number without writing a line.
        if (!readInteger(m_words[2], a.request) || a.request >= ReplayFile::kMaxAnswers * 16)
            return fail("the request is not a whole number within the limits");
        // Answers can arrive in another order than the requests were made, so a set is needed here
        // and comparing with the last number would not do.
        if (!m_requests.insert(a.request).second) return fail("a second answer to one request");
        if (m_words[3] == "ok")
            a.result = WebResult::Success;
        else if (m_words[3] == "failed")
            a.result = WebResult::Failed;
        else
            return fail("the answer is neither ok nor failed");
        if (!readInteger(m_words[4], a.status) || a.status < 0 || a.status > 999)
            return fail("the status is not a whole number from 0 to 999");
        // Limited before the reserve below, so a damaged size cannot ask for an enormous
        // allocation. With size 0 the answer is complete at once.
        if (!readInteger(m_words[5], m_answerBytes) || m_answerBytes > ReplayFile::kMaxAnswerBytes)
            return fail("the answer's size is not a whole number up to " +
                        std::to_string(ReplayFile::kMaxAnswerBytes));
        a.bytes.reserve(m_answerBytes);
        file.answers.push_back(std::move(a));
        return true;
    }

    bool readAnswerBytes(ReplayFile& file, std::uint64_t frame) {
        if (!words(3, "FRAME bytes BASE64")) return false;
        // The line must belong to the latest answer, in the same frame, and that answer must still
        // lack bytes. An answer of size 0 therefore takes no `bytes` line.
        if (file.answers.empty() || file.answers.back().frame != frame ||
            file.answers.back().bytes.size() >= m_answerBytes)
            return fail("a bytes line without an answer that is still missing bytes in its frame");
        std::vector<std::uint8_t>& bytes = file.answers.back().bytes;
        // The length of a full line's base64, by the same rounding that base64() uses. It is
        // tested first, so unbase64 appends at most one line's worth.
        if (m_words[2].size() > (ReplayFile::kAnswerBytesPerLine + 2) / 3 * 4 || !unbase64(m_words[2], bytes))
            return fail("the bytes are not one line of base64");
        if (bytes.size() > m_answerBytes) return fail("more bytes than the answer line says");
        return true;
    }

    /// The last answer has all its bytes.
    bool answerComplete(const ReplayFile& file) {
        // m_answerBytes describes just the latest answer. That is enough, because this runs before
        // another answer can be added, so the earlier ones have passed already.
        if (file.answers.empty() || file.answers.back().bytes.size() == m_answerBytes) return true;
        return fail("the answer to request " + std::to_string(file.answers.back().request) + " has " +
                    std::to_string(file.answers.back().bytes.size()) + " of its " +
                    std::to_string(m_answerBytes) + " bytes");
    }

    // Reads the words `at` and `at` + 1; the caller has to have checked the word count.
    bool readPosition(std::size_t at, Vec2& out) {
        return (readFloat(m_words[at], out.x) && readFloat(m_words[at + 1], out.y)) ||
               fail("a position is not two finite numbers");
    }

    // Fills in an entry whose frame the caller has set. Input kinds write to r.input and leave
    // r.kind as it starts; the others set r.kind.
    bool readRecord(ReplayRecord& r) {
        // m_words[1] could otherwise be a word left over from an earlier line.
        if (m_count < 2) return fail("a frame number without an entry");
        const std::string_view kind = m_words[1];
        InputEvent& e = r.input;
        if (kind == "move") {
            if (!words(4, "FRAME move X Y")) return false;
            e.type = InputEvent::Type::Move;
            return readPosition(2, e.position);
        }
        if (kind == "down" || kind == "up") {
            if (!words(5, "FRAME down|up X Y BUTTON")) return false;
            e.type = kind == "down" ? InputEvent::Type::Down : InputEvent::Type::Up;
            if (!readInteger(m_words[4], e.code) || e.code < 0 || e.code > 2)
                return fail("the button is not 0, 1 or 2");
            return readPosition(2, e.position);
        }
        if (kind == "key-down" || kind == "key-up") {
            if (!words(3, "FRAME key-down|key-up KEY")) return false;
            e.type = kind == "key-down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.code = nameIndex(kKeyNames, m_words[2]);
            // nameIndex gives -1 for an unknown name, so the sign of the code is the whole test.
            return e.code >= 0 || fail("the key is not space, back, return or f3");
        }
        if (kind == "touch") {
            if (!words(6, "FRAME touch FINGER X Y PHASE")) return false;
            e.type = InputEvent::Type::Touch;
            if (!readInteger(m_words[2], e.code)) return fail("the finger is not a whole number");
            const int phase = nameIndex(kPhaseNames, m_words[5]);
            if (phase < 0) return fail("the touch phase is not began, moved, stationary, ended or canceled");
            // The cast is in range because nameIndex returned an index into kPhaseNames.
            e.phase = static_cast<TouchPhase>(phase);
            return readPosition(3, e.position);
        }
        if (kind == "text") {
            if (!words(3, "FRAME text CODEPOINT")) return false;
            e.type = InputEvent::Type::Text;
            // 0x10FFFF is the last Unicode code point, the 1114111 of the message.
            return (readInteger(m_words[2], e.code) && e.code > 0 && e.code <= 0x10FFFF) ||
                   fail("the character is not a code point from 1 to 1114111");
        }
        if (kind == "delta") {
            if (!words(3, "FRAME delta SECONDS")) return false;
            r.kind = ReplayRecord::Kind::Delta;
            // Unlike the header's step, a frame's delta may be 0.
            return (readFloat(m_words[2], r.delta) && r.delta >= 0.0f && r.delta <= 1.0f) ||
                   fail("the frame's seconds are not a number from 0 to 1");
        }
        if (kind == "held") {
            r.kind = ReplayRecord::Kind::Held;
            return words(2, "FRAME held");
        }
        if (kind == "screen") {
            if (!words(4, "FRAME screen WIDTH HEIGHT")) return false;
            r.kind = ReplayRecord::Kind::Screen;
            // Both sides are read before either is compared; a number that cannot be read ends the
            // chain early.
            const bool ok = readInteger(m_words[2], r.width) && readInteger(m_words[3], r.height) &&
                            r.width >= 1 && r.height >= 1 && r.width <= ReplayFile::kMaxScreenSide &&
                            r.height <= ReplayFile::kMaxScreenSide;
            return ok || fail("the screen size is not two whole numbers from 1 to " +
                              std::to_string(ReplayFile::kMaxScreenSide));
        }
        if (kind == "digest") {
            if (!words(3, "FRAME digest HEX")) return false;
            r.kind = ReplayRecord::Kind::Digest;
            return readDigest(m_words[2], r.digest) || fail("the digest is not 16 hex digits");
        }
        return fail("'" + std::string(kind.substr(0, 32)) + "' is not an entry of a frame");
    }

    // Reads the totals that let a shortened file be noticed: the number of frames, the last digest
    // and how many `final` lines follow.
    bool readEnd(ReplayFile& file, std::uint64_t lastFrame) {
        if (!words(4, "end FRAMES DIGEST COUNT")) return false;
        if (!readInteger(m_words[1], file.frames) || file.frames > ReplayFile::kMaxFrames)
            return fail("the frame count is not a whole number up to " +
                        std::to_string(ReplayFile::kMaxFrames));
        // More frames than the last entry are fine, as frames without entries leave no line. A
        // session of 0 frames passes if it has no entries.
        if (file.frames < lastFrame)
            return fail("the session ends at frame " + std::to_string(file.frames) +
                        " before its last entry (frame " + std::to_string(lastFrame) + ")");
        if (!readDigest(m_words[2], file.finalDigest)) return fail("the digest is not 16 hex digits");
        if (!readInteger(m_words[3], m_finals) || m_finals > ReplayFile::kMaxPrefs)
            return fail("the count of final values is not a whole number up to " +
                        std::to_string(ReplayFile::kMaxPrefs));
        return true;
    }

    // The announced count is checked both ways: a surplus line fails where it stands, missing ones
    // at the end of the text. This catches a file cut off neatly between two lines.
    bool readFinals(ReplayFile& file) {
        std::set<std::string, std::less<>> keys;
        for (;;) {
            const Next n = next();
            if (n == Next::Bad) return false;
            if (n == Next::End) break;
            if (m_words[0] != "final") return fail("only final lines may follow the end line");
            if (file.finalPrefs.size() == m_finals) return fail("more final lines than the end line counts");
            if (!readPref(file.finalPrefs, keys)) return false;
        }
        if (file.finalPrefs.size() != m_finals)
            return failAtEnd("truncated: " + std::to_string(file.finalPrefs.size()) + " of " +
                             std::to_string(m_finals) + " final lines");
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 0;
    // The words of the current line, as views into m_text; the next split() overwrites them.
    std::array<std::string_view, kMaxWords> m_words{};
    std::size_t m_count = 0;
    // Set by readEnd and compared in readFinals.
    std::size_t m_finals = 0;
    int m_version = 0;
    std::size_t m_answerBytes = 0; ///< the size the last answer line announced
    // The request numbers answered so far, in the whole file.
    std::set<std::uint64_t> m_requests;
    std::string m_error;
};

} // namespace

// A linear search, with nullptr for an absent option. The pointer leads into `options` and holds
// until that list changes.
const std::string* ReplayFile::option(std::string_view name) const {
    for (const auto& [key, value] : options)
        if (key == name) return &value;
    return nullptr;
}

std::optional<ReplayFile> ReplayFile::parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        // Shifting by 20 divides by 1048576 and turns bytes into MiB.
        error = "the file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    return Parser(text).run(error);
}

// Reads the whole file and hands it to parse. An empty file gets through the read and is reported
// there.
std::optional<ReplayFile> ReplayFile::load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory; parse repeats
    // the test for callers that bring their own text.
    if (size > kMaxBytes) {
        error = "the file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    // Binary mode keeps the byte count equal to file_size, where text mode could translate line
    // ends.
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Also fails when the file has become shorter since its size was taken, as read() then gets
    // fewer bytes than asked for.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    return parse(text, error);
}

// Writes everything before the first entry. The version is the current one, whichever version the
// session was read from.
std::string ReplayFile::headerText(const ReplayFile& header) {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "# A brickloft session: play it with brickloft --replay FILE (the format is in README.md).\n";
    // A missing build gets a readable name here; encodeWord would otherwise write it as "%00".
    out += "build " + encodeWord(header.build.empty() ? "unknown" : header.build) + "\n";
    out += "seed " + std::to_string(header.seed) + "\n";
    for (const auto& [name, value] : header.options)
        out += "option " + encodeWord(name) + " " + encodeWord(value) + "\n";
    char buf[32];
    // The shortest text that gives back the same float, so a replay runs with exactly the recorded
    // step.
    const auto r = std::to_chars(buf, buf + sizeof buf, header.step);
    out += "step " + std::string(buf, r.ptr) + "\n";
    for (const auto& entry : header.prefs)
        out += prefLine("pref", entry);
    return out + "events\n";
}

// Writes one record as a line into the caller's buffer and returns its length, or 0 when it does
// not fit or has an unknown key. Nothing is allocated for the line.
std::size_t ReplayFile::formatRecord(const ReplayRecord& r, char* out, std::size_t capacity) {
    // Capped at the reader's limit even in a larger buffer, so a line that next() would refuse as
    // too long is not produced.
    LineBuffer line(out, capacity < kMaxLineBytes ? capacity : kMaxLineBytes);
    line.number(r.frame);
    const InputEvent& e = r.input;
    switch (r.kind) {
    case ReplayRecord::Kind::Input:
        // Types that break go on to the shared position below; keys and text carry none and return
        // from here.
        switch (e.type) {
        case InputEvent::Type::Move:
            line.word("move");
            break;
        case InputEvent::Type::Down:
            line.word("down");
            break;
        case InputEvent::Type::Up:
            line.word("up");
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            line.word(e.type == InputEvent::Type::KeyDown ? "key-down" : "key-up");
            // Text is already in the buffer at this point, so the caller has to go by the returned
            // 0.
            if (e.code < 0 || e.code >= static_cast<int>(kKeyNames.size())) return 0;
            line.word(kKeyNames[static_cast<std::size_t>(e.code)]);
            return line.finish();
        case InputEvent::Type::Touch:
            line.word("touch");
            line.number(e.code);
            break;
        case InputEvent::Type::Text:
            line.word("text");
            line.number(e.code);
            return line.finish();
        }
        // The position comes between the type's own words, for example "12 down 3.5 7 0" with the
        // button last, or "12 touch 1 3.5 7 began" with the finger first and the phase last.
        line.number(e.position.x);
        line.number(e.position.y);
        if (e.type == InputEvent::Type::Down || e.type == InputEvent::Type::Up) line.number(e.code);
        // The remainder keeps the index within the five names, whatever value the phase holds.
        if (e.type == InputEvent::Type::Touch) line.word(kPhaseNames[static_cast<std::size_t>(e.phase) % 5]);
        break;
    case ReplayRecord::Kind::Delta:
        line.word("delta");
        line.number(r.delta);
        break;
    case ReplayRecord::Kind::Held:
        line.word("held");
        break;
    case ReplayRecord::Kind::Screen:
        line.word("screen");
        line.number(r.width);
        line.number(r.height);
        break;
    case ReplayRecord::Kind::Digest:
        line.word("digest");
        line.digest(r.digest);
        break;
    }
    return line.finish();
}

// Writes the answer line with the size of the body, then the body in pieces. An empty body gives
// the answer line alone.
std::string ReplayFile::answerText(const ReplayAnswer& a) {
    std::string out = std::to_string(a.frame) + " answer " + std::to_string(a.request) + " " +
                      (a.result == WebResult::Success ? "ok" : "failed") + " " +
                      std::to_string(std::clamp(a.status, 0L, 999L)) + " " + std::to_string(a.bytes.size()) +
                      "\n";
    const std::string frame = std::to_string(a.frame);
    // Each piece is encoded and padded by itself, because unbase64 reads one line at a time. The
    // last piece holds what remains.
    for (std::size_t at = 0; at < a.bytes.size(); at += kAnswerBytesPerLine) {
        const std::size_t n = std::min(kAnswerBytesPerLine, a.bytes.size() - at);
        out += frame + " bytes " + base64(a.bytes.data() + at, n) + "\n";
    }
    return out;
}

// The count of final values goes on the end line, ahead of the values, so that readFinals can tell
// whether some are missing.
std::string ReplayFile::endText(std::uint64_t frames, std::uint64_t digest,
                                const PreferenceEntries& finalPrefs) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    std::string out =
        "end " + std::to_string(frames) + " " + hex + " " + std::to_string(finalPrefs.size()) + "\n";
    for (const auto& entry : finalPrefs)
        out += prefLine("final", entry);
    return out;
}

// Expects records and answers each in frame order, and merges the two lists in one pass.
std::string ReplayFile::text() const {
    std::string out = headerText(*this);
    char line[kMaxLineBytes];
    // In frame order: each frame's records, then the answers of that frame.
    std::size_t next = 0;
    for (const ReplayRecord& r : records) {
        // Writes the answers of earlier frames first. With answers in frames 2 and 5 and records
        // in 5, 5 and 7, the order is answer 2, both records of 5, answer 5, record 7.
        for (; next < answers.size() && answers[next].frame < r.frame; ++next)
            out += answerText(answers[next]);
        // A record that formatRecord turns down has length 0 and adds nothing.
        out.append(line, formatRecord(r, line, sizeof line));
    }
    // What is left came in the frame of the last record or later, or there were no records at all.
    for (; next < answers.size(); ++next)
        out += answerText(answers[next]);
    return out + endText(frames, finalDigest, finalPrefs);
}

} // namespace engine
