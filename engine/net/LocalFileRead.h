// Reading what a file:// address names, the safe way: regular files only, bounded, never blocking
// on a FIFO or a device.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/net/WebResponse.h"

namespace engine {

class LocalFileRead {
public:
    /// The path a file:// address names: an empty host or "localhost", an absolute path, its
    /// percent-escapes decoded (a NUL byte is refused). Nothing for anything else.
    static std::optional<std::filesystem::path> pathOf(std::string_view url);
    /// Reads `path` on the calling thread: Success with its bytes, or Failed saying why (missing,
    /// not a regular file, larger than `maxBytes`, unreadable). It is opened without blocking and
    /// looked at before a byte is read, so a FIFO, a device, a socket or a folder is refused at
    /// once instead of waiting for a writer or reading forever.
    static WebResponse read(const std::filesystem::path& path, std::size_t maxBytes);
};

} // namespace engine
