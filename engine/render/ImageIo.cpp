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
#include <zlib.h>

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

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

/// The bytes a PNG's rows inflate to: per row one filter byte and the row's packed samples (an
/// interlaced picture's seven passes come to a few rows more, within the budget's slack).
std::uint64_t pngRawBytes(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType) {
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::uint64_t rowBits = std::uint64_t{width} * static_cast<std::uint64_t>(channels * bitDepth);
    return std::uint64_t{height} * (1 + (rowBits + 7) / 8);
}

/// Whether a PNG's image data inflates to no more than kInflateBudget times its rows' raw size.
/// A decompression bomb (a small file whose data inflates to gigabytes, which the decoder would
/// inflate to the end) is refused after inflating just past its budget, not after all of it.
bool pngWithinInflateBudget(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    std::uint64_t budget = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::uint8_t sink[16384];
    std::uint64_t inflated = 0;
    bool ok = false, ended = false;
    while (at + 12 <= size) {
        const std::uint32_t length = bigEndian32(data + at);
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = data + at + 8;
        if (length > size - at - 12) break; // cut off: the decoder says so
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            budget = kInflateBudget * pngRawBytes(bigEndian32(body), bigEndian32(body + 4), body[8], body[9]);
        } else if (std::memcmp(type, "IDAT", 4) == 0 && !ended) {
            z.next_in = const_cast<Bytef*>(body);
            z.avail_in = length;
            while (z.avail_in > 0 && !ended) {
                z.next_out = sink;
                z.avail_out = sizeof sink;
                const int rc = inflate(&z, Z_NO_FLUSH);
                inflated += sizeof sink - z.avail_out;
                if (inflated > budget) {
                    Log::warning("decodeImage: refusing a picture whose data inflates past " +
                                 std::to_string(budget) + " bytes");
                    inflateEnd(&z);
                    return false;
                }
                if (rc == Z_STREAM_END)
                    ended = true;
                else if (rc != Z_OK)
                    break; // damaged: the decoder says so
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ok = true;
            break;
        }
        at += 12 + length;
    }
    inflateEnd(&z);
    return ok || ended;
}

/// Whether a JPEG has at most kMaxJpegScans scans: each scan of a progressive picture goes over
/// its coefficients again, so thousands of tiny scans are the JPEG form of a bomb (CPU, not memory).
bool jpegWithinScanBudget(const std::uint8_t* data, std::size_t size) {
    int scans = 0;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) {
            ++at; // entropy-coded data between markers
            continue;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xff || marker == 0x00 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += marker == 0xff ? 1 : 2; // fill byte, stuffed zero or restart marker
            continue;
        }
        if (marker == 0xd9) break; // end of image
        const std::size_t length = (std::size_t{data[at + 2]} << 8) | data[at + 3];
        if (marker == 0xda && ++scans > kMaxJpegScans) {
            Log::warning("decodeImage: refusing a JPEG of more than " + std::to_string(kMaxJpegScans) +
                         " scans");
            return false;
        }
        at += 2 + length;
    }
    return true;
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
    if (format == PictureFormat::Png ? !pngWithinInflateBudget(data, size)
                                     : !jpegWithinScanBudget(data, size))
        return false;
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
