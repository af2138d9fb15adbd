// Picture decoding through stb_image (header checked first) and PNG writing through stb_image_write.
#include "engine/render/ImageIo.h"

#include "engine/runtime/Log.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

/// Picture files larger than this are not read (our largest asset is far smaller).
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

/// PNG and JPEG, told by their first bytes. The decoder knows more formats, but these two are all
/// the game reads, and the others' loaders are not hardened against hostile files.
bool isPngOrJpeg(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    return (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) ||
           (size >= sizeof kJpeg && std::memcmp(data, kJpeg, sizeof kJpeg) == 0);
}

} // namespace

bool writePng(const std::string& path, const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::error("writePng: empty image");
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) ==
        0) {
        Log::error("writePng: cannot write " + path);
        return false;
    }
    return true;
}

bool loadImage(const std::string& path, Image& out) {
    out.resize(0, 0);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::vector<std::uint8_t> bytes;
    if (!ec && size > 0 && size <= kMaxPictureFileBytes) {
        std::ifstream file(path, std::ios::binary);
        bytes.resize(static_cast<std::size_t>(size));
        if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
            bytes.clear();
    }
    if (bytes.empty() || !decodeImage(bytes.data(), bytes.size(), out)) {
        Log::warning("loadImage: cannot decode " + path);
        return false;
    }
    return true;
}

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out) {
    out.resize(0, 0);
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX) || !isPngOrJpeg(data, size))
        return false;
    const int length = static_cast<int>(size);
    // The header decides before any pixel is decoded: no more than kMaxDecodedSide a side.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return false;
    if (width <= 0 || height <= 0 || width > kMaxDecodedSide || height > kMaxDecodedSide) {
        Log::warning("decodeImage: refusing a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture");
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return false;
    if (width > 0 && height > 0 && width <= kMaxDecodedSide && height <= kMaxDecodedSide) {
        out.resize(width, height);
        std::memcpy(out.pixels.data(), pixels, out.pixels.size());
    }
    stbi_image_free(pixels);
    return !out.empty();
}

} // namespace engine
