// fuzz-sources: engine/render/ImageIo.cpp engine/runtime/Log.cpp
// fuzz-links: SDL2::SDL2 SDL2_image::SDL2_image PkgConfig::STB glm::glm ZLIB::ZLIB
// Fuzzes picture decoding (downloaded pictures): any bytes give an RGBA image of the size it claims,
// or nothing.
#include "engine/render/ImageIo.h"
#include "engine/runtime/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    engine::Image image;
    if (engine::decodeImage(data, size, image)) {
        const auto expected =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) std::abort();
    } else if (!image.empty()) {
        std::abort(); // a refused picture leaves nothing behind
    }
    return 0;
}
