// A tag text as a tree: owns the root directory and loads it from files, resources or memory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tagfile/TagDir.h"
#include "tagfile/TagLine.h"

namespace PW {

/// Every load decodes the bytes (see TagTextDecoder), empties the root (its name and attribute stay
/// until the header replaces them) and parses one root directory. Loads return 0 when the text was
/// read and 1 when it was not; after a 1 the tree holds what was read before the failing point and
/// should not be used. The flags bOkToFail and bAbsolute are accepted for the callers' sake and
/// change nothing.
class TagFile {
public:
    TagFile();
    TagFile(TagFile&&) noexcept = default;
    TagFile& operator=(TagFile&&) noexcept = default;

    /// The whole file at `fileName` (as given: relative to the working directory or absolute).
    int Load(std::string_view fileName, bool bOkToFail = false, bool bAbsolute = false);
    /// The text in `data`, e.g. a download.
    int LoadFromData(std::string_view data, bool bOkToFail = false, bool bAbsolute = false);
    /// The text resource `fileName`, a relative path below the resource root. Absolute names and
    /// names with a ".." step are refused (result 1): a name must not reach outside the resources.
    int ResourceLoad(std::string_view fileName, bool bOkToFail = false, bool bAbsolute = false);
    /// The bytes of a text resource the caller already holds. None returns 1 at once and leaves the
    /// tree as it was.
    int ResourceLoad(const std::string* file, bool bOkToFail = false, bool bAbsolute = false);

    /// Where ResourceLoad looks; empty (the default) means the working directory.
    static void SetResourceRoot(std::filesystem::path root);
    static const std::filesystem::path& GetResourceRoot();

    TagDir& GetRoot() { return *m_root; }
    const TagDir& GetRoot() const { return *m_root; }

    /// GetDir on the root.
    TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const;
    /// The next directory after `last` in `last`'s own parent; none for a root or none.
    TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt) const;
    /// "name" looks in the root, "a/b/name" in directory a/b; a path ending in a separator gives none.
    TagLine* GetTag(std::string_view path) const;
    /// The next line after `last` in `last`'s own directory.
    TagLine* GetNextTag(const TagLine* last) const;

    /// The whole tree as tag text; see TagDir::ToText.
    bool ToText(std::string& out) const { return m_root->ToText(out); }

    /// Stays empty; the tree's name is the root's.
    std::string m_name;

private:
    int LoadBytes(std::string_view bytes);

    std::unique_ptr<TagDir> m_root;
};

} // namespace PW
