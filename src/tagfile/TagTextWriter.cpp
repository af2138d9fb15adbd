// Writes tag trees back to tag text that reads back as the same tree.
#include "tagfile/TagTextWriter.h"

#include <vector>

#include "tagfile/TagDir.h"
#include "tagfile/TagLine.h"
#include "tagfile/TagNode.h"

namespace PW {
namespace {

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}
bool IsSpace(char c) {
    return TagNode::IsWhiteSpace(static_cast<unsigned char>(c));
}

bool HasLineEnd(std::string_view text) {
    for (char c : text) {
        if (IsLineEnd(c)) return true;
    }
    return false;
}

bool HasSpace(std::string_view text) {
    for (char c : text) {
        if (IsSpace(c)) return true;
    }
    return false;
}

/// Whether the comment cut leaves `form` whole when the line's double-quote state before it is
/// `inQuotes`; on success `inQuotes` becomes the state after it. Forms are separated by a space,
/// so a "//" cannot straddle two of them, and a "/" that ends the line is ordinary anyway.
bool SurvivesCleaning(std::string_view form, bool& inQuotes) {
    bool quoted = inQuotes;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '#' || (c == '/' && i + 1 < form.size() && form[i + 1] == '/'))) {
            return false;
        }
    }
    inQuotes = quoted;
    return true;
}

char ClosingBracket(char open) {
    return open == '(' ? ')' : ']';
}
bool IsOpeningBracket(char c) {
    return c == '(' || c == '[';
}

bool BareFits(std::string_view token, bool first) {
    if (token.empty() || HasSpace(token)) return false;
    const char c = token.front();
    if (c == '"' || c == '\'' || IsOpeningBracket(c)) return false;
    // A line beginning with '}' closes its directory.
    return !(first && c == '}');
}

bool GroupFits(std::string_view token, bool last) {
    if (token.empty() || !IsOpeningBracket(token.front()) || HasLineEnd(token)) return false;
    const std::size_t close = token.find(ClosingBracket(token.front()), 1);
    if (close != std::string_view::npos) return close == token.size() - 1;
    // An unclosed group runs to the end of the line, which trimming must not shorten.
    return last && !IsSpace(token.back());
}

bool QuotedFits(std::string_view token, char quote) {
    return token.find(quote) == std::string_view::npos && !HasLineEnd(token);
}

bool TryAppend(std::string& out, std::string_view form, bool& inQuotes) {
    if (!SurvivesCleaning(form, inQuotes)) return false;
    out.append(form);
    return true;
}

bool TryAppendQuoted(std::string& out, std::string_view token, char quote, bool& inQuotes) {
    if (!QuotedFits(token, quote)) return false;
    std::string form;
    form.reserve(token.size() + 2);
    form.push_back(quote);
    form.append(token);
    form.push_back(quote);
    return TryAppend(out, form, inQuotes);
}

/// Indentation is for readers only; capping it keeps the text of a very deep tree linear in size.
constexpr std::size_t MAX_INDENT = 32;

void AppendIndent(std::string& out, std::size_t depth) {
    out.append(depth < MAX_INDENT ? depth : MAX_INDENT, '\t');
}

bool AppendHeader(std::string& out, const TagDir& dir, std::size_t depth) {
    AppendIndent(out, depth);
    // The header's name is read bare and must obey the name rule in full (a NUL would end the line).
    bool faithful = TagNode::IsValidTagName(dir.m_name) && dir.m_name.find('\0') == std::string::npos;
    out.append(dir.m_name);
    if (dir.m_attribute) {
        out.push_back(' ');
        bool inQuotes = false;
        faithful = TagTextWriter::AppendToken(out, *dir.m_attribute, false, true, inQuotes) && faithful;
    }
    out.push_back('\n');
    AppendIndent(out, depth);
    out.append("{\n");
    return faithful;
}

} // namespace

bool TagTextWriter::AppendToken(std::string& out, std::string_view token, bool first, bool last,
                                bool& inQuotes) {
    const std::size_t start = out.size();
    // A bare token that begins with '{' makes its line look like the brace of a directory header;
    // AppendDir shields such a line, but quoting avoids the need where it can.
    const bool braceFirst = first && !token.empty() && token.front() == '{';
    if (!braceFirst && BareFits(token, first) && TryAppend(out, token, inQuotes)) return true;
    if (GroupFits(token, last) && TryAppend(out, token, inQuotes)) return true;
    if (TryAppendQuoted(out, token, '"', inQuotes)) return true;
    if (TryAppendQuoted(out, token, '\'', inQuotes)) return true;
    if (braceFirst && BareFits(token, first) && TryAppend(out, token, inQuotes)) return true;
    // No faithful form: keep the line a line, and the text as close as it gets.
    out.resize(start);
    out.push_back('"');
    for (char c : token)
        out.push_back(IsLineEnd(c) || c == '"' ? ' ' : c);
    out.push_back('"');
    return false;
}

bool TagTextWriter::AppendLine(std::string& out, const TagLine& line) {
    bool inQuotes = false;
    const std::size_t count = line.m_tags.size() + 1;
    bool faithful = AppendToken(out, line.m_name, true, count == 1, inQuotes);
    for (std::size_t i = 0; i < line.m_tags.size(); ++i) {
        out.push_back(' ');
        faithful = AppendToken(out, line.m_tags[i], false, i + 2 == count, inQuotes) && faithful;
    }
    return faithful;
}

bool TagTextWriter::AppendDir(std::string& out, const TagDir& dir) {
    struct Open {
        const TagDir* dir;
        std::size_t next;
    };
    bool faithful = AppendHeader(out, dir, 0);
    std::vector<Open> open{{&dir, 0}};
    std::string lineText;
    while (!open.empty()) {
        Open& top = open.back();
        const std::size_t depth = open.size();
        if (top.next == top.dir->GetNodes().size()) {
            AppendIndent(out, depth - 1);
            out.append("}\n");
            open.pop_back();
            continue;
        }
        const TagNode* node = top.dir->GetNodes()[top.next++];
        if (node->GetType() == TYPE_TAGDIR) {
            const auto* sub = static_cast<const TagDir*>(node);
            faithful = AppendHeader(out, *sub, depth) && faithful;
            open.push_back({sub, 0});
            continue;
        }
        lineText.clear();
        faithful = AppendLine(lineText, *static_cast<const TagLine*>(node)) && faithful;
        if (lineText.front() == '{') {
            // After a line whose first word is a valid name, a line beginning with '{' would turn
            // that line into a directory header; a comment line between them prevents it.
            AppendIndent(out, depth);
            out.append("//\n");
        }
        AppendIndent(out, depth);
        out.append(lineText);
        out.push_back('\n');
    }
    return faithful;
}

} // namespace PW
