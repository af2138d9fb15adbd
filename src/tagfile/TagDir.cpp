// A tag directory: editing, lookup and comparison of the tree below it.
#include "tagfile/TagDir.h"

#include <algorithm>
#include <utility>

#include "tagfile/TagTextWriter.h"

namespace PW {
namespace {

// With no attr asked for, every directory matches, with or without an attribute. Once one is
// given, a directory without an attribute never matches, not even for an empty attr.
bool AttributeMatches(const std::optional<std::string>& attribute, std::optional<std::string_view> attr) {
    return !attr || (attribute && TagNode::EqualsNoCase(*attribute, *attr));
}

} // namespace

TagDir::~TagDir() {
    // Left to the member destructors, each level would destroy the next inside its own call, and a
    // very deep tree could exhaust the stack.
    FreeDirs();
}

void TagDir::FreeDirs() {
    std::vector<std::unique_ptr<TagDir>> pending = std::move(m_dirs);
    m_dirs.clear();
    while (!pending.empty()) {
        // The directory leaves pending before its children are pushed, as push_back may reallocate
        // the vector. For a chain a/b/c, pending holds a, then b, then c, and each is freed
        // childless.
        std::unique_ptr<TagDir> dir = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<TagDir>& sub : dir->m_dirs)
            pending.push_back(std::move(sub));
        dir->m_dirs.clear();
        // `dir` goes here, with no sub-directories left to recurse into.
    }
}

// Keeps three things in step: the parent link, the index within m_lines, and the non-owning entry
// in m_nodes. The removal and GetNext methods rely on all of them.
void TagDir::AdoptLine(std::unique_ptr<TagLine> line) {
    line->m_parent = this;
    line->m_index = m_lines.size();
    m_nodes.push_back(line.get());
    m_lines.push_back(std::move(line));
}

void TagDir::AdoptDir(std::unique_ptr<TagDir> dir) {
    dir->m_parent = this;
    // The index counts directories only. For the children line, dir, line the indices are 0, 0, 1,
    // while their places in m_nodes are 0, 1, 2.
    dir->m_index = m_dirs.size();
    m_nodes.push_back(dir.get());
    m_dirs.push_back(std::move(dir));
}

TagLine* TagDir::AddLine(std::string lineStr) {
    auto line = std::make_unique<TagLine>(std::move(lineStr));
    // Taken before ownership moves away. The pointer stays valid as m_lines grows, because only
    // the owning pointers are relocated, not the line.
    TagLine* added = line.get();
    AdoptLine(std::move(line));
    return added;
}

TagDir* TagDir::AddDir(std::string dirStr) {
    auto dir = std::make_unique<TagDir>(std::move(dirStr));
    TagDir* added = dir.get();
    AdoptDir(std::move(dir));
    return added;
}

TagDir* TagDir::AddDir(std::string dirStr, std::string dirAtt) {
    // An empty dirAtt still counts as an attribute, unlike the overload above, which leaves none;
    // IsSameTree() tells the two apart.
    auto dir = std::make_unique<TagDir>(std::move(dirStr), std::move(dirAtt));
    TagDir* added = dir.get();
    AdoptDir(std::move(dir));
    return added;
}

namespace {

/// Takes `node` (found by identity at its recorded index) out of `owners` and `nodes`.
template <typename Node>
std::unique_ptr<Node> TakeOut(std::vector<std::unique_ptr<Node>>& owners, std::vector<TagNode*>& nodes,
                              std::size_t index) {
    // Ownership is taken first, so erasing the emptied slot deletes nothing and the address is
    // still there for the search in nodes. The caller must have checked index.
    std::unique_ptr<Node> taken = std::move(owners[index]);
    owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(index));
    // The recorded index does not apply to the mixed list, hence the search. It must succeed, as
    // erasing end() is undefined; the Adopt methods ensure this by entering each child in both
    // lists.
    nodes.erase(std::find(nodes.begin(), nodes.end(), taken.get()));
    return taken;
}

} // namespace

std::unique_ptr<TagLine> TagDir::RemoveLine(const TagLine* pLine) {
    // Parent, range and identity must all agree before the index is used. pLine is read here, so
    // it must point to a living line.
    if (pLine == nullptr || pLine->m_parent != this || pLine->m_index >= m_lines.size() ||
        m_lines[pLine->m_index].get() != pLine) {
        return nullptr;
    }
    std::unique_ptr<TagLine> taken = TakeOut(m_lines, m_nodes, pLine->m_index);
    // Later lines have moved down by one: after removing index 1 of four, the old 2 and 3 become 1
    // and 2. The taken line's own index is the loop's start, so it is reset only afterwards.
    for (std::size_t i = taken->m_index; i < m_lines.size(); ++i)
        m_lines[i]->m_index = i;
    taken->m_parent = nullptr;
    taken->m_index = 0;
    return taken;
}

std::unique_ptr<TagDir> TagDir::RemoveDir(const TagDir* pDir) {
    if (pDir == nullptr || pDir->m_parent != this || pDir->m_index >= m_dirs.size() ||
        m_dirs[pDir->m_index].get() != pDir) {
        return nullptr;
    }
    std::unique_ptr<TagDir> taken = TakeOut(m_dirs, m_nodes, pDir->m_index);
    // Only directory indices shift; those of the lines count separately and stay right.
    for (std::size_t i = taken->m_index; i < m_dirs.size(); ++i)
        m_dirs[i]->m_index = i;
    taken->m_parent = nullptr;
    taken->m_index = 0;
    return taken;
}

void TagDir::Clear() {
    // The non-owning list goes first, so it never holds pointers to freed children. FreeDirs()
    // does not touch it.
    m_nodes.clear();
    m_lines.clear();
    FreeDirs();
}

TagLine* TagDir::GetTag(std::string_view name) const {
    for (const std::unique_ptr<TagLine>& line : m_lines) {
        if (line->m_name == name) return line.get();
    }
    return nullptr;
}

TagLine* TagDir::GetNextTag(const TagLine* last) const {
    if (last == nullptr || last->m_parent != this || last->m_index >= m_lines.size() ||
        m_lines[last->m_index].get() != last) {
        return nullptr;
    }
    for (std::size_t i = last->m_index + 1; i < m_lines.size(); ++i) {
        // Looser than GetTag(): from a line "Key" the walk goes on to "KEY", which GetTag("Key")
        // would not return.
        if (EqualsNoCase(m_lines[i]->m_name, last->m_name)) return m_lines[i].get();
    }
    return nullptr;
}

// For "a/b" the first round enters the first "a", and the second tries each "b" until the
// attribute fits. There is no going back: if only a second "a" holds "b", the result is none.
TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr) const {
    // A NUL ends the path.
    path = path.substr(0, path.find('\0'));
    const TagDir* current = this;
    while (!path.empty()) {
        const std::size_t separator = path.find_first_of("/\\");
        const std::string_view component = path.substr(0, separator);
        const bool last = separator == std::string_view::npos;
        const TagDir* found = nullptr;
        for (const std::unique_ptr<TagDir>& dir : current->m_dirs) {
            if (!EqualsNoCase(dir->m_name, component)) continue;
            if (!last) {
                // Only the first directory of the name is entered on the way down.
                found = dir.get();
                break;
            }
            if (AttributeMatches(dir->m_attribute, attr)) return dir.get();
        }
        // On the last component found stays null, so a failed search ends here and separator + 1
        // is computed only for a real separator.
        if (found == nullptr) return nullptr;
        current = found;
        path.remove_prefix(separator + 1);
    }
    // Reached with an empty path or after a trailing separator: "a/" yields "a" itself, provided
    // its attribute matches.
    return AttributeMatches(current->m_attribute, attr) ? const_cast<TagDir*>(current) : nullptr;
}

TagDir* TagDir::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) const {
    if (last == nullptr || last->m_parent != this || last->m_index >= m_dirs.size() ||
        m_dirs[last->m_index].get() != last) {
        return nullptr;
    }
    for (std::size_t i = last->m_index + 1; i < m_dirs.size(); ++i) {
        const TagDir& dir = *m_dirs[i];
        if (EqualsNoCase(dir.m_name, last->m_name) && AttributeMatches(dir.m_attribute, attr))
            return m_dirs[i].get();
    }
    return nullptr;
}

bool TagDir::ToText(std::string& out) const {
    out.clear();
    return TagTextWriter::AppendDir(out, *this);
}

bool TagDir::IsSameTree(const TagDir& other) const {
    // An explicit stack replaces recursion, because trees built through AddDir() have no depth
    // limit.
    std::vector<std::pair<const TagDir*, const TagDir*>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        // Equal child counts are required first, which lets the loop below index both lists with
        // the same i.
        if (a->m_name != b->m_name || a->m_attribute != b->m_attribute ||
            a->m_nodes.size() != b->m_nodes.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a->m_nodes.size(); ++i) {
            const TagNode* x = a->m_nodes[i];
            const TagNode* y = b->m_nodes[i];
            // Equal types make the casts below valid for both nodes.
            if (x->GetType() != y->GetType()) return false;
            if (x->GetType() == TYPE_TAGDIR) {
                // Sub-directories are only queued here; their names, attributes and children are
                // compared when the pair is popped.
                pending.emplace_back(static_cast<const TagDir*>(x), static_cast<const TagDir*>(y));
            } else {
                const auto* lineX = static_cast<const TagLine*>(x);
                const auto* lineY = static_cast<const TagLine*>(y);
                if (lineX->m_name != lineY->m_name || lineX->m_tags != lineY->m_tags) return false;
            }
        }
    }
    return true;
}

} // namespace PW
