// A font file's bytes in memory, shared by every face opened from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Mapped read-only where the platform maps files (only the pages the faces touch are read, and
/// they are shared with every other process using the font), read whole elsewhere. Faces opened
/// over these bytes read glyphs and tables in place: a face turned to another size reloads its
/// glyphs without a system call, and keeps no copy of the font's tables of its own.
class FontFile {
public:
    /// nullptr for a file that cannot be opened or is empty.
    static std::unique_ptr<FontFile> open(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {m_data, m_size}; }

private:
    FontFile() = default;

    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
    std::vector<std::uint8_t> m_read; ///< where the file is not mapped
};

} // namespace engine
