// Picture decoding: the header is checked (stb_image reads only the size), the pixels are decoded by
// libpng or libjpeg through SDL2_image (opened with the first picture); PNG writing through
// stb_image_write.
#include "engine/render/ImageIo.h"

#include "engine/runtime/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_loadso.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

/// Picture files larger than this are not read (our largest asset is far smaller).
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

enum class PictureFormat { Unknown, Png, Jpeg };

/// PNG and JPEG, told by their first bytes: all the game reads. Other formats are refused, so
/// their less hardened loaders never see a hostile file.
PictureFormat formatOf(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return PictureFormat::Png;
    if (size >= sizeof kJpeg && std::memcmp(data, kJpeg, sizeof kJpeg) == 0) return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

/// SDL2_image's two decoders. A game that never decodes a picture (nothing downloaded: the offline
/// default) never maps the library and the picture formats it brings (TIFF, WebP and theirs). A
/// page links it in; the desktop opens it by name on first use.
struct Decoders {
    decltype(&::IMG_LoadPNG_RW) png = nullptr;
    decltype(&::IMG_LoadJPG_RW) jpeg = nullptr;
};

const Decoders* decoders() {
#if defined(__EMSCRIPTEN__)
    static const Decoders linked{&::IMG_LoadPNG_RW, &::IMG_LoadJPG_RW};
    return &linked;
#else
    static Decoders loaded;
    static const Decoders* found = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = SDL_LoadObject("libSDL2_image-2.0.so.0");
        if (library) {
            loaded.png = reinterpret_cast<decltype(loaded.png)>(SDL_LoadFunction(library, "IMG_LoadPNG_RW"));
            loaded.jpeg =
                reinterpret_cast<decltype(loaded.jpeg)>(SDL_LoadFunction(library, "IMG_LoadJPG_RW"));
        }
        if (loaded.png && loaded.jpeg)
            found = &loaded;
        else
            Log::warning(std::string("pictures: SDL2_image could not be loaded (") + SDL_GetError() + ")");
    });
    return found;
#endif
}

/// Copies a decoded surface into `out` as RGBA8 (bytes in r, g, b, a order on every machine).
bool imageFromSurface(SDL_Surface* loaded, Image& out) {
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.resize(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[y * rowBytes], src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    SDL_FreeSurface(rgba);
    return !out.empty();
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

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out, int maxSide) {
    out.resize(0, 0);
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    const PictureFormat format = formatOf(data, size);
    if (format == PictureFormat::Unknown) return false;
    // The size is read from the header before any pixel is decoded.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) return false;
    const int cap = std::min(maxSide, kMaxDecodedSide);
    if (width <= 0 || height <= 0 || width > cap || height > cap) {
        Log::warning("decodeImage: refusing a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture");
        return false;
    }
    const Decoders* decode = decoders();
    if (!decode) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* surface = format == PictureFormat::Png ? decode->png(rw) : decode->jpeg(rw);
    SDL_RWclose(rw);
    // The decoder must agree with the header it was allowed on.
    if (surface && (surface->w != width || surface->h != height)) {
        SDL_FreeSurface(surface);
        return false;
    }
    if (!imageFromSurface(surface, out)) {
        out.resize(0, 0);
        return false;
    }
    return true;
}

} // namespace engine
