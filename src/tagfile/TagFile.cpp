// A tag text as a tree: owns the root directory and loads it from files, resources or memory.
#include "tagfile/TagFile.h"

#include <fstream>
#include <system_error>

#include "tagfile/TagTextBuffer.h"
#include "tagfile/TagTextDecoder.h"

namespace PW {
namespace {

// Turns tag bytes into one directory tree and answers lookups on it. The loads gather their bytes
// first and then share LoadBytes, which decodes them, empties the root and parses; a file that
// cannot be read or a refused name returns before that, so the previous tree stays. Path lookups
// start at the root, while the next-item lookups go through the parent of the item given. The
// resource root is one static path shared by all TagFile objects.
constexpr int LOAD_OK = 0;
constexpr int LOAD_FAILED = 1;

std::filesystem::path& ResourceRoot() {
    static std::filesystem::path root;
    return root;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    std::error_code error;
    // The error_code overload reports a missing path as false instead of throwing. Directories are
    // refused here because some platforms let a stream open one.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, which the cast below would turn into a huge size.
    if (size < 0) return false;
    file.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    file.read(out.data(), size);
    // A short read sets eofbit and failbit but not badbit, so only a real I/O error is refused
    // here.
    if (file.bad()) return false;
    // A file that shrank while being read gives what was there.
    out.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

/// A resource name stays below the resource root.
bool IsSafeResourceName(const std::filesystem::path& name) {
    // Joining a path that has its own root can discard the resource root. On Windows "C:name" and
    // "\name" are not absolute yet still carry a root part, hence the extra tests.
    if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory()) return false;
    // Compares whole path steps, so "a..b" passes and "a/../b" does not.
    for (const std::filesystem::path& step : name) {
        if (step == "..") return false;
    }
    return true;
}

} // namespace

TagFile::TagFile() : m_root(std::make_unique<TagDir>("TagFile")) {}

int TagFile::LoadBytes(std::string_view bytes) {
    std::string storage;
    const std::string_view text = TagTextDecoder::Decode(bytes, storage);
    // The parser appends to the children a directory already has, so without this a second load
    // would add to the first.
    m_root->Clear();
    TagTextBuffer buffer(text);
    return m_root->ParseRecursive(buffer) ? LOAD_OK : LOAD_FAILED;
}

int TagFile::Load(std::string_view fileName, bool, bool) {
    std::string bytes;
    if (fileName.empty() || !ReadWholeFile(std::filesystem::path(fileName), bytes)) return LOAD_FAILED;
    return LoadBytes(bytes);
}

int TagFile::LoadFromData(std::string_view data, bool, bool) {
    return LoadBytes(data);
}

int TagFile::ResourceLoad(std::string_view fileName, bool, bool) {
    const std::filesystem::path name(fileName);
    std::string bytes;
    if (!IsSafeResourceName(name) || !ReadWholeFile(ResourceRoot() / name, bytes)) return LOAD_FAILED;
    return LoadBytes(bytes);
}

int TagFile::ResourceLoad(const std::string* file, bool, bool) {
    if (file == nullptr) return LOAD_FAILED;
    return LoadBytes(*file);
}

void TagFile::SetResourceRoot(std::filesystem::path root) {
    ResourceRoot() = std::move(root);
}

const std::filesystem::path& TagFile::GetResourceRoot() {
    return ResourceRoot();
}

TagDir* TagFile::GetDir(std::string_view path, std::optional<std::string_view> attr) const {
    return m_root->GetDir(path, attr);
}

TagDir* TagFile::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) const {
    if (last == nullptr || last->GetParent() == nullptr) return nullptr;
    return last->GetParent()->GetNextDir(last, attr);
}

TagLine* TagFile::GetTag(std::string_view path) const {
    if (path.empty()) return nullptr;
    // Either slash counts: "a/b\name" splits into directory "a/b" and tag "name".
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string_view::npos) return m_root->GetTag(path);
    const std::string_view name = path.substr(separator + 1);
    if (name.empty()) return nullptr;
    const TagDir* dir = m_root->GetDir(path.substr(0, separator));
    return dir != nullptr ? dir->GetTag(name) : nullptr;
}

TagLine* TagFile::GetNextTag(const TagLine* last) const {
    if (last == nullptr || last->GetParent() == nullptr) return nullptr;
    return last->GetParent()->GetNextTag(last);
}

} // namespace PW
