// Base of the tag tree's two node kinds, and the lexical rules of the tag text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tagfile/TagTextBuffer.h"

namespace PW {

class TagDir;

enum TagNodeType : std::int32_t {
    TYPE_TAGLINE = 0,
    TYPE_TAGDIR = 1,
};

/// A node of the tag tree. Nodes are created and owned by their directory (or by a TagFile for the
/// root); m_parent never owns.
///
/// Texts are UTF-8. Every character with a meaning in the grammar is ASCII and every byte of a
/// multi-byte UTF-8 sequence is 0x80 or above, so walking bytes gives the same trees as walking
/// characters.
class TagNode {
public:
    TagNode(const TagNode&) = delete;
    TagNode& operator=(const TagNode&) = delete;
    virtual ~TagNode() = default;

    TagNodeType GetType() const { return m_type; }
    /// The directory holding this node; none for a root or a node not added anywhere.
    TagDir* GetParent() const { return m_parent; }

    std::string m_name;

    // --- Lexical rules, shared by the parser, the readers and the writer -----------------------

    /// Tab, space and every code from 0 to 30 (line ends and NUL included); 31 is ordinary.
    static bool IsWhiteSpace(int chr);
    /// Digits, '-', '.', 'E', 'e' and 'f'; the plus sign is not one.
    static bool IsFloatChar(int c);
    /// Every character (kept for the interface; the parser does not use it).
    static bool IsIntChar(int c);
    static bool IsTagNameChar(int c);
    /// The text before the first NUL (all of it when there is none) is non-empty and holds only
    /// letters, digits, '-' and '_'.
    static bool IsValidTagName(std::string_view tag);

    /// Cuts the line at the first "//" or "#" outside double quotes and trims whitespace from both
    /// ends. The result views `str`.
    static std::string_view CleanString(std::string_view str);

    /// Takes one line off the front of `builder`: the text up to the first line end (LF, CR or NUL)
    /// and the whole run of line ends after it, in any mix, so blank lines vanish here (a NUL is
    /// taken like a line break, so reading always moves on). What was taken is appended to
    /// `usedAppend` when one is given. The result views the buffer's text.
    static std::string_view GetLine(TagTextBuffer& builder, std::string* usedAppend = nullptr);

    /// CleanString(GetLine(builder)) in one pass over the line.
    static std::string_view GetCleanLine(TagTextBuffer& builder);

    /// True when the first character of `builder` that is not whitespace is '{'. Comments are not
    /// skipped.
    static bool FindBeginBracket(const TagTextBuffer& builder);

    /// Splits a line into tokens after cleaning it: "..." and '...' give their text without the
    /// quotes, (...) and [...] give the group with its brackets (groups do not nest), anything else
    /// runs to the next whitespace. An unclosed quote or group runs to the end of the line. False,
    /// with no tokens, when the cleaned line is empty.
    static bool TokenizeLine(std::string_view str, std::vector<std::string>& tokens);
    /// The same, with tokens that view `str` instead of copying it.
    static bool TokenizeLine(std::string_view str, std::vector<std::string_view>& tokens);
    /// Tokenizes a line that CleanString already gave (cleaning again would change nothing).
    static void TokenizeCleanedLine(std::string_view cleaned, std::vector<std::string_view>& tokens);

    /// ASCII letters compared without case; other characters must be equal.
    static bool EqualsNoCase(std::string_view a, std::string_view b);

protected:
    TagNode(TagNodeType type, std::string name) : m_name(std::move(name)), m_type(type) {}

private:
    friend class TagDir;

    TagNodeType m_type;
    TagDir* m_parent = nullptr;
    /// Position among the parent's lines or sub-directories; lets the "next of the same name" walks
    /// find their starting point without a search.
    std::size_t m_index = 0;
};

} // namespace PW
