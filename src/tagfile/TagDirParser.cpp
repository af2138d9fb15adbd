// The directory grammar of the tag text, read in one pass with an explicit stack of open directories.
#include <memory>
#include <utility>
#include <vector>

#include "tagfile/TagDir.h"

namespace PW {

/// Reads a directory the way a recursive descent would (a sub-directory header is put back and read
/// again as the header of the new directory), but keeps the open directories on its own stack so
/// nesting depth cannot exhaust the call stack.
class TagDir::Parser {
public:
    explicit Parser(TagTextBuffer& builder) : m_builder(builder) {}

    bool Parse(TagDir& root) {
        if (!ParseHeader(root)) return false;
        m_open.push_back({&root, nullptr});
        while (!m_builder.Empty()) {
            const std::size_t lineStart = m_builder.Position();
            const std::string_view line = CleanString(GetLine(m_builder));
            if (line.empty()) continue;
            if (line.front() == '}') {
                // Whatever follows the brace on its line is ignored; after the root's, so is the rest.
                if (m_open.size() == 1) return true;
                CloseInnermost();
                continue;
            }
            TokenizeCleanedLine(line, m_tokens);
            TagDir& dir = *m_open.back().dir;
            if (IsValidTagName(m_tokens.front()) && FindBeginBracket(m_builder)) {
                if (m_open.size() >= MAX_NESTING) return false;
                m_builder.PutBack(lineStart);
                auto sub = std::make_unique<TagDir>();
                sub->m_parent = &dir;
                // A failing sub-directory fails every open directory, and none of them is added.
                if (!ParseHeader(*sub)) return false;
                m_open.push_back({sub.get(), std::move(sub)});
                continue;
            }
            auto tagLine = std::make_unique<TagLine>();
            tagLine->SetFromTokens(m_tokens);
            dir.AdoptLine(std::move(tagLine));
        }
        // A text that ends inside a body completes every open directory.
        while (m_open.size() > 1) CloseInnermost();
        return true;
    }

private:
    struct OpenDir {
        TagDir* dir;
        std::unique_ptr<TagDir> owned; // none for the directory the parse was started on
    };

    /// The header line, then the line that must begin with "{".
    bool ParseHeader(TagDir& dir) {
        const std::string_view header = GetLine(m_builder);
        if (header.empty()) return false;
        const std::string_view cleaned = CleanString(header);
        if (cleaned.empty()) return false;
        TokenizeCleanedLine(cleaned, m_tokens);
        if (m_tokens.size() > 2 || !IsValidTagName(m_tokens.front())) return false;
        dir.m_name.assign(m_tokens.front());
        // A header of one word leaves the attribute as it was.
        if (m_tokens.size() == 2) dir.m_attribute.emplace(m_tokens[1]);
        while (!m_builder.Empty()) {
            const std::string_view line = CleanString(GetLine(m_builder));
            if (line.empty()) continue;
            // Anything after the brace on its line is ignored.
            return line.front() == '{';
        }
        return false;
    }

    void CloseInnermost() {
        std::unique_ptr<TagDir> done = std::move(m_open.back().owned);
        m_open.pop_back();
        m_open.back().dir->AdoptDir(std::move(done));
    }

    TagTextBuffer& m_builder;
    std::vector<std::string_view> m_tokens;
    std::vector<OpenDir> m_open;
};

bool TagDir::ParseRecursive(TagTextBuffer& builder) {
    Parser parser(builder);
    return parser.Parse(*this);
}

} // namespace PW
