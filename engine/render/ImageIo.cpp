// Picture decoding through SDL2_image and PNG writing through stb_image_write.
#include "engine/render/ImageIo.h"

#include "engine/runtime/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <climits>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>

namespace engine {
namespace {

bool imageFromSurface(SDL_Surface* loaded, Image& out) {
    out.resize(0, 0);
    if (!loaded) return false;
    // RGBA32 is "bytes in r, g, b, a order" whatever the machine's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.resize(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[y * rowBytes], src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    SDL_FreeSurface(rgba);
    return true;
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
    if (!imageFromSurface(IMG_Load(path.c_str()), out)) {
        Log::warning("loadImage: cannot decode " + path);
        return false;
    }
    return true;
}

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out) {
    out.resize(0, 0);
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
        (width > kMaxDecodedSide || height > kMaxDecodedSide)) {
        Log::warning("decodeImage: refusing a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    return imageFromSurface(IMG_Load_RW(rw, 1), out);
}

} // namespace engine
