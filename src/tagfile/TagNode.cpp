// Lexical rules of the tag text: character classes, comment cutting, lines and tokens.
#include "tagfile/TagNode.h"

#include <array>

namespace PW {
namespace {

enum CharClass : std::uint8_t {
    WHITESPACE = 1 << 0,
    LINE_END = 1 << 1,
    TAG_NAME = 1 << 2,
    FLOAT = 1 << 3,
    // Characters CleanString has to look at: '"', '#', '/'.
    COMMENT_SCAN = 1 << 4,
};

constexpr std::array<std::uint8_t, 256> MakeClassTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c <= 30; ++c)
        table[c] |= WHITESPACE;
    table[' '] |= WHITESPACE;
    table['\n'] |= LINE_END;
    table['\r'] |= LINE_END;
    table[0] |= LINE_END;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] |= TAG_NAME;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] |= TAG_NAME;
    for (int c = '0'; c <= '9'; ++c)
        table[c] |= TAG_NAME | FLOAT;
    table['-'] |= TAG_NAME | FLOAT;
    table['_'] |= TAG_NAME;
    table['.'] |= FLOAT;
    table['E'] |= FLOAT;
    table['e'] |= FLOAT;
    table['f'] |= FLOAT;
    table['"'] |= COMMENT_SCAN;
    table['#'] |= COMMENT_SCAN;
    table['/'] |= COMMENT_SCAN;
    return table;
}

constexpr std::array<std::uint8_t, 256> CLASS_TABLE = MakeClassTable();

inline bool Has(char c, CharClass cls) {
    return (CLASS_TABLE[static_cast<unsigned char>(c)] & cls) != 0;
}
inline bool HasCode(int c, CharClass cls) {
    return c >= 0 && c < 256 && (CLASS_TABLE[c] & cls) != 0;
}

/// Reads the tokens of an already cleaned, non-empty line and hands each to `emit` as a view.
template <typename Emit> void ReadTokens(std::string_view line, Emit&& emit) {
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = line[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = line.find(c, i + 1);
            if (close == std::string_view::npos) {
                // An unclosed quote runs to the end of the line, last character included.
                emit(line.substr(i + 1));
                i = n;
            } else {
                emit(line.substr(i + 1, close - i - 1));
                i = close + 1;
            }
        } else if (c == '(' || c == '[') {
            const std::size_t close = line.find(c == '(' ? ')' : ']', i + 1);
            if (close == std::string_view::npos) {
                emit(line.substr(i));
                i = n;
            } else {
                emit(line.substr(i, close - i + 1));
                i = close + 1;
            }
        } else {
            std::size_t end = i + 1;
            while (end < n && !Has(line[end], WHITESPACE))
                ++end;
            emit(line.substr(i, end - i));
            i = end;
        }
        while (i < n && Has(line[i], WHITESPACE))
            ++i;
    }
}

} // namespace

bool TagNode::IsWhiteSpace(int chr) {
    return HasCode(chr, WHITESPACE);
}
bool TagNode::IsFloatChar(int c) {
    return HasCode(c, FLOAT);
}
bool TagNode::IsIntChar(int) {
    return true;
}
bool TagNode::IsTagNameChar(int c) {
    return HasCode(c, TAG_NAME);
}

bool TagNode::IsValidTagName(std::string_view tag) {
    const std::size_t nul = tag.find('\0');
    if (nul != std::string_view::npos) tag = tag.substr(0, nul);
    // A name that is nothing but a NUL would be "valid" by the letter of the rule; it never names
    // anything, so it is refused like the empty name.
    if (tag.empty()) return false;
    for (char c : tag) {
        if (!Has(c, TAG_NAME)) return false;
    }
    return true;
}

std::string_view TagNode::CleanString(std::string_view str) {
    const std::size_t n = str.size();
    std::size_t end = n;
    bool inQuotes = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = str[i];
        if (!Has(c, COMMENT_SCAN)) continue;
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '#' || (c == '/' && i + 1 < n && str[i + 1] == '/'))) {
            end = i;
            break;
        }
    }
    std::size_t begin = 0;
    while (begin < end && Has(str[begin], WHITESPACE))
        ++begin;
    while (end > begin && Has(str[end - 1], WHITESPACE))
        --end;
    return str.substr(begin, end - begin);
}

std::string_view TagNode::GetLine(TagTextBuffer& builder, std::string* usedAppend) {
    const std::string_view rest = builder.Rest();
    const std::size_t n = rest.size();
    std::size_t lineEnd = 0;
    while (lineEnd < n && !Has(rest[lineEnd], LINE_END))
        ++lineEnd;
    // The run of line ends after the line goes with it. A NUL is taken like a line break: leaving
    // it at the front would hand out the same empty line forever.
    std::size_t taken = lineEnd;
    while (taken < n && Has(rest[taken], LINE_END))
        ++taken;
    if (usedAppend != nullptr) usedAppend->append(rest.substr(0, taken));
    builder.Consume(taken);
    return rest.substr(0, lineEnd);
}

std::string_view TagNode::GetCleanLine(TagTextBuffer& builder) {
    const std::string_view rest = builder.Rest();
    const char* text = rest.data();
    const std::size_t n = rest.size();
    std::size_t i = 0;
    std::size_t end = std::string_view::npos;
    bool inQuotes = false;
    for (; i < n; ++i) {
        const std::uint8_t cls = CLASS_TABLE[static_cast<unsigned char>(text[i])];
        if ((cls & (LINE_END | COMMENT_SCAN)) == 0) continue;
        if ((cls & LINE_END) != 0) break;
        const char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '#' || (c == '/' && i + 1 < n && text[i + 1] == '/'))) {
            // A "/" before the line end cannot be followed by a second "/" of the next line, so
            // looking past the line is safe. The comment runs to the line end.
            end = i;
            while (i < n && !Has(text[i], LINE_END))
                ++i;
            break;
        }
    }
    const std::size_t lineEnd = i;
    while (i < n && Has(text[i], LINE_END))
        ++i;
    builder.Consume(i);
    if (end == std::string_view::npos) end = lineEnd;
    std::size_t begin = 0;
    while (begin < end && Has(text[begin], WHITESPACE))
        ++begin;
    while (end > begin && Has(text[end - 1], WHITESPACE))
        --end;
    return rest.substr(begin, end - begin);
}

bool TagNode::FindBeginBracket(const TagTextBuffer& builder) {
    const std::string_view rest = builder.Rest();
    for (char c : rest) {
        if (!Has(c, WHITESPACE)) return c == '{';
    }
    return false;
}

bool TagNode::TokenizeLine(std::string_view str, std::vector<std::string>& tokens) {
    tokens.clear();
    const std::string_view line = CleanString(str);
    if (line.empty()) return false;
    ReadTokens(line, [&tokens](std::string_view token) { tokens.emplace_back(token); });
    return true;
}

bool TagNode::TokenizeLine(std::string_view str, std::vector<std::string_view>& tokens) {
    tokens.clear();
    const std::string_view line = CleanString(str);
    if (line.empty()) return false;
    ReadTokens(line, [&tokens](std::string_view token) { tokens.push_back(token); });
    return true;
}

void TagNode::TokenizeCleanedLine(std::string_view cleaned, std::vector<std::string_view>& tokens) {
    tokens.clear();
    ReadTokens(cleaned, [&tokens](std::string_view token) { tokens.push_back(token); });
}

bool TagNode::EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

} // namespace PW
