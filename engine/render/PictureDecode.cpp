// PictureDecode: one detached thread per picture; the result is published with the done flag.
#include "engine/render/PictureDecode.h"

#include <fstream>
#include <system_error>
#include <thread>

#include "engine/render/ImageIo.h"

namespace engine {
namespace {

// Every failure comes back as an empty vector, which run() turns into an empty picture.
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so maxBytes also bounds the memory: with a limit of
    // 1000, a file of 1000 bytes is read and one of 1001 is not.
    if (ec || size == 0 || size > maxBytes) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    // A file that shrank since its size was taken gives a short read, which sets the stream's fail
    // state.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {};
    return bytes;
}

} // namespace

// The empty path tells run() to use `bytes`, so the 0 for maxBytes is never looked at.
std::shared_ptr<PictureDecode> PictureDecode::Start(std::vector<std::uint8_t> bytes, int maxSide) {
    return launch(std::move(bytes), {}, 0, maxSide);
}

std::shared_ptr<PictureDecode> PictureDecode::StartFromFile(std::filesystem::path path, std::size_t maxBytes,
                                                            int maxSide) {
    return launch({}, std::move(path), maxBytes, maxSide);
}

std::shared_ptr<PictureDecode> PictureDecode::launch(std::vector<std::uint8_t> bytes,
                                                     std::filesystem::path path, std::size_t maxBytes,
                                                     int maxSide) {
    auto decode = std::make_shared<PictureDecode>();
#if defined(__EMSCRIPTEN__)
    decode->run(std::move(bytes), path, maxBytes, maxSide);
#else
    // `mutable` lets the captured bytes be moved into run() instead of copied.
    std::thread([decode, bytes = std::move(bytes), path = std::move(path), maxBytes, maxSide]() mutable {
        decode->run(std::move(bytes), path, maxBytes, maxSide);
    }).detach();
#endif
    return decode;
}

void PictureDecode::run(std::vector<std::uint8_t> bytes, const std::filesystem::path& path,
                        std::size_t maxBytes, int maxSide) {
    if (!path.empty()) bytes = readRegularFile(path, maxBytes);
    if (bytes.empty() || !decodeImage(bytes.data(), bytes.size(), m_image, maxSide)) m_image.resize(0, 0);
    // Must stay the last step: the release store pairs with the acquire load in done(), so a
    // caller that sees true also sees the finished m_image.
    m_done.store(true, std::memory_order_release);
}

} // namespace engine
