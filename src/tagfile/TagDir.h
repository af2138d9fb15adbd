// A tag directory: a named node holding tag lines and sub-directories in text order.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagfile/TagLine.h"
#include "tagfile/TagNode.h"
#include "tagfile/TagTextBuffer.h"

namespace PW {

class TagDir : public TagNode {
public:
    /// How deep directories may nest in a parsed text, the parsed directory counting as level 1.
    /// Deeper texts fail to parse; the parser itself does not recurse, so this bounds only what a
    /// hostile text can make callers walk.
    static constexpr std::size_t MAX_NESTING = 1000;

    explicit TagDir(std::string name = {}) : TagNode(TYPE_TAGDIR, std::move(name)) {}
    TagDir(std::string name, std::string attribute)
        : TagNode(TYPE_TAGDIR, std::move(name)), m_attribute(std::move(attribute)) {}
    /// Frees the subtree without recursing, however deep it is.
    ~TagDir() override;

    /// The optional second word of the header; none for a directory declared with its name alone.
    std::optional<std::string> m_attribute;

    const std::vector<std::unique_ptr<TagLine>>& GetLines() const { return m_lines; }
    const std::vector<std::unique_ptr<TagDir>>& GetDirs() const { return m_dirs; }
    /// Every child, lines and sub-directories together, in text order.
    const std::vector<TagNode*>& GetNodes() const { return m_nodes; }

    // --- Editing ---------------------------------------------------------------------------------

    /// Appends a line named `lineStr` (not parsed) and returns it.
    TagLine* AddLine(std::string lineStr);
    TagDir* AddDir(std::string dirStr);
    TagDir* AddDir(std::string dirStr, std::string dirAtt);
    /// Takes that very line out of this directory and hands it back (drop the result to delete
    /// it); none when it is not a line of this directory.
    std::unique_ptr<TagLine> RemoveLine(const TagLine* pLine);
    std::unique_ptr<TagDir> RemoveDir(const TagDir* pDir);
    /// Empties the lines, sub-directories and children; name and attribute stay.
    void Clear();

    // --- Lookup ----------------------------------------------------------------------------------

    /// The first line named exactly `name` (case counts).
    TagLine* GetTag(std::string_view name) const;
    /// The first line after `last` whose name equals `last`'s without regard to case; none when
    /// `last` is not a line of this directory. Walks visit each line once.
    TagLine* GetNextTag(const TagLine* last) const;
    /// Directory by path ("a/b", "a\\b"), names compared without case; only the first directory of
    /// a name is entered on the way. With `attr`, the last step wants that attribute (without
    /// case). An empty path means this directory.
    TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const;
    /// The next sub-directory after `last` with `last`'s name (without case) and, when given, the
    /// attribute `attr` (without case).
    TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt) const;

    // --- Text ------------------------------------------------------------------------------------

    /// Reads one directory (header, "{" line, body, children) from the front of `builder` into
    /// this one. Returns true when it is complete: at its "}" or when the text runs out. On
    /// failure, what was appended before the failing point stays.
    bool ParseRecursive(TagTextBuffer& builder);
    /// This directory as tag text that reads back as the same tree. False when the tree has no
    /// such text (a directory name that breaks the name rule, a token holding a line break); the
    /// text is then written as well as it can be.
    bool ToText(std::string& out) const;
    /// Same names, attributes, arguments and children in the same order.
    bool IsSameTree(const TagDir& other) const;

private:
    class Parser;

    void AdoptLine(std::unique_ptr<TagLine> line);
    void AdoptDir(std::unique_ptr<TagDir> dir);
    /// Moves every sub-directory out and frees them one level at a time.
    void FreeDirs();

    std::vector<std::unique_ptr<TagLine>> m_lines;
    std::vector<std::unique_ptr<TagDir>> m_dirs;
    std::vector<TagNode*> m_nodes;
};

} // namespace PW
