// FontFile: a font mapped into memory, or read whole where files are not mapped.
#include "engine/ui/FontFile.h"

#include <fstream>
#include <iterator>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define BRICKLOFT_MAP_FONTS 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

// Gives a font's bytes as one read-only block, either a private mapping or a vector filled from a
// stream, and releases it with the object. Whatever reads through bytes() must be finished before
// the FontFile is destroyed.
std::unique_ptr<FontFile> FontFile::open(const std::string& path) {
    std::unique_ptr<FontFile> file(new FontFile());
#if defined(BRICKLOFT_MAP_FONTS)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Starting from MAP_FAILED lets one check below cover a failed fstat, an empty file (mmap
    // refuses a zero length) and a failed mapping.
    void* mapped = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd); // the mapping keeps the file
    if (mapped == MAP_FAILED) return nullptr;
    file->m_data = static_cast<const std::uint8_t*>(mapped);
    file->m_size = static_cast<std::size_t>(info.st_size);
    file->m_mapped = true;
#else
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    file->m_read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file->m_read.empty()) return nullptr;
    // Points into m_read, which must not be resized from here on.
    file->m_data = file->m_read.data();
    file->m_size = file->m_read.size();
#endif
    return file;
}

FontFile::~FontFile() {
#if defined(BRICKLOFT_MAP_FONTS)
    // Needs the same address and length that mmap was given.
    if (m_mapped) munmap(const_cast<std::uint8_t*>(m_data), m_size);
#endif
}

} // namespace engine
