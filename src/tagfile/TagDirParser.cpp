// The directory grammar of the tag text, read in one pass with an explicit stack of open directories.
#include <memory>
#include <utility>
#include <vector>

#include "tagfile/TagDir.h"

namespace PW {

/// Reads a directory the way a recursive descent would (a sub-directory header is put back and read
/// again as the header of the new directory), but keeps the open directories on its own stack so
/// nesting depth cannot exhaust the call stack.
///
/// The children of every open directory wait on shared pending stacks and move into their
/// directory, in one exactly sized step, when it completes; growing each directory's vectors child
/// by child cost more allocations than the nodes themselves.
class TagDir::Parser {
public:
    explicit Parser(TagTextBuffer& builder) : m_builder(builder) {}

    bool Parse(TagDir& root) {
        if (!ParseHeader(root)) return false;
        Open(root, nullptr);
        const bool complete = ParseBodies();
        // Complete or not, the directory the parse started on keeps the children it has; the ones
        // of directories still open on a failure are dropped with them.
        if (!complete) DropOpenSubDirectories();
        while (m_open.size() > 1)
            CloseInnermost();
        MoveChildrenInto(m_open.back());
        return complete;
    }

private:
    struct OpenDir {
        TagDir* dir;
        std::unique_ptr<TagDir> owned; // none for the directory the parse was started on
        std::size_t firstLine;
        std::size_t firstDir;
        std::size_t firstNode;
    };

    /// Bodies of the open directories until the outermost closes (true), the text runs out (true:
    /// a missing "}" completes every open directory) or a sub-directory fails (false).
    bool ParseBodies() {
        while (!m_builder.Empty()) {
            const std::size_t lineStart = m_builder.Position();
            const std::string_view line = GetCleanLine(m_builder);
            if (line.empty()) continue;
            if (line.front() == '}') {
                // Whatever follows the brace on its line is ignored; after the outermost, so is the rest.
                if (m_open.size() == 1) return true;
                CloseInnermost();
                continue;
            }
            TokenizeCleanedLine(line, m_tokens);
            TagDir* dir = m_open.back().dir;
            if (IsValidTagName(m_tokens.front()) && FindBeginBracket(m_builder)) {
                if (m_open.size() >= MAX_NESTING) return false;
                m_builder.PutBack(lineStart);
                auto sub = std::make_unique<TagDir>();
                sub->m_parent = dir;
                if (!ParseHeader(*sub)) return false;
                TagDir* opened = sub.get();
                Open(*opened, std::move(sub));
                continue;
            }
            auto tagLine = std::make_unique<TagLine>();
            tagLine->SetFromTokens(m_tokens);
            tagLine->m_parent = dir;
            m_nodes.push_back(tagLine.get());
            m_lines.push_back(std::move(tagLine));
        }
        return true;
    }

    /// The header line, then the line that must begin with "{".
    bool ParseHeader(TagDir& dir) {
        // An empty first line fails, and so does one that cleaning leaves empty (it has no token).
        const std::string_view header = GetCleanLine(m_builder);
        if (header.empty()) return false;
        TokenizeCleanedLine(header, m_tokens);
        if (m_tokens.size() > 2 || !IsValidTagName(m_tokens.front())) return false;
        dir.m_name.assign(m_tokens.front());
        // A header of one word leaves the attribute as it was.
        if (m_tokens.size() == 2) dir.m_attribute.emplace(m_tokens[1]);
        while (!m_builder.Empty()) {
            const std::string_view line = GetCleanLine(m_builder);
            if (line.empty()) continue;
            // Anything after the brace on its line is ignored.
            return line.front() == '{';
        }
        return false;
    }

    void Open(TagDir& dir, std::unique_ptr<TagDir> owned) {
        m_open.push_back({&dir, std::move(owned), m_lines.size(), m_dirs.size(), m_nodes.size()});
    }

    /// The innermost open directory is complete: it takes its children and becomes a pending child
    /// of the directory around it.
    void CloseInnermost() {
        MoveChildrenInto(m_open.back());
        std::unique_ptr<TagDir> done = std::move(m_open.back().owned);
        m_open.pop_back();
        m_nodes.push_back(done.get());
        m_dirs.push_back(std::move(done));
    }

    void DropOpenSubDirectories() {
        if (m_open.size() < 2) return;
        const OpenDir& first = m_open[1];
        m_lines.resize(first.firstLine);
        m_dirs.resize(first.firstDir);
        m_nodes.resize(first.firstNode);
        m_open.resize(1);
    }

    void MoveChildrenInto(const OpenDir& open) {
        TagDir& dir = *open.dir;
        if (m_lines.size() > open.firstLine) {
            dir.m_lines.reserve(dir.m_lines.size() + m_lines.size() - open.firstLine);
            for (std::size_t i = open.firstLine; i < m_lines.size(); ++i) {
                m_lines[i]->m_index = dir.m_lines.size();
                dir.m_lines.push_back(std::move(m_lines[i]));
            }
            m_lines.resize(open.firstLine);
        }
        if (m_dirs.size() > open.firstDir) {
            dir.m_dirs.reserve(dir.m_dirs.size() + m_dirs.size() - open.firstDir);
            for (std::size_t i = open.firstDir; i < m_dirs.size(); ++i) {
                m_dirs[i]->m_index = dir.m_dirs.size();
                dir.m_dirs.push_back(std::move(m_dirs[i]));
            }
            m_dirs.resize(open.firstDir);
        }
        if (m_nodes.size() > open.firstNode) {
            dir.m_nodes.insert(dir.m_nodes.end(),
                               m_nodes.begin() + static_cast<std::ptrdiff_t>(open.firstNode), m_nodes.end());
            m_nodes.resize(open.firstNode);
        }
    }

    TagTextBuffer& m_builder;
    std::vector<std::string_view> m_tokens;
    std::vector<OpenDir> m_open;
    // Children of the open directories, innermost last.
    std::vector<std::unique_ptr<TagLine>> m_lines;
    std::vector<std::unique_ptr<TagDir>> m_dirs;
    std::vector<TagNode*> m_nodes;
};

bool TagDir::ParseRecursive(TagTextBuffer& builder) {
    Parser parser(builder);
    return parser.Parse(*this);
}

} // namespace PW
