// PrivateFile: open with 0600, write all, fsync, rename, fsync the folder.
#include "engine/platform/games/detail/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::games_detail {

namespace {

// Replaces a file by filling a temporary one, flushing it to disk and only then renaming it into
// place, so the order of the steps is what protects the old contents. Failures are reported
// through return values, with a text for writes. Reading checks the size first and gives back the
// whole text or nothing.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: of 10 bytes with 4 taken, the next round sends the other 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writePrivateFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    // Kept in the same folder because a rename is atomic only within one file system.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The mode of a file left over from before is set again: only the player reads it.
    const bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close, which may change errno.
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        if (ok) error = std::strerror(errno);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename is an entry in the folder, so it is flushed separately from the file's data.
    syncFolder(file.parent_path());
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after its size was taken gives a short read and counts as unreadable.
    if (static_cast<std::size_t>(in.gcount()) != text.size()) return std::nullopt;
    return text;
}

} // namespace engine::games_detail
