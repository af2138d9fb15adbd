// Reading PNG and JPEG pictures into Images and writing Images as PNG (stb).
#pragma once

#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Writes `image` as a PNG file. False (and a logged error) when the image is empty or the file
/// cannot be written.
bool writePng(const std::string& path, const Image& image);

/// Decodes a picture file into RGBA8. False (and a logged warning) when it is missing or not a
/// picture; `out` is then left empty.
bool loadImage(const std::string& path, Image& out);

/// The widest and tallest picture decodeImage accepts: a hostile download must not be able to
/// claim gigabytes of pixels.
inline constexpr int kMaxDecodedSide = 4096;

/// A PNG's image data may inflate to this many times the raw size of its rows, no more.
inline constexpr std::uint64_t kInflateBudget = 4;
/// The scans a JPEG may have (a baseline picture has one, a progressive one about ten).
inline constexpr int kMaxJpegScans = 100;

/// Decodes PNG or JPEG bytes (e.g. a download) into RGBA8; false on anything else, on pictures
/// wider or taller than `maxSide` (refused from the header, before decoding; it is never raised past
/// kMaxDecodedSide), on a PNG whose data inflates past kInflateBudget times its raw size and on a
/// JPEG of more than kMaxJpegScans scans (both found before the decoder sees the picture). Any
/// thread: it keeps no state of its own but the decoders it opens once.
bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out, int maxSide = kMaxDecodedSide);

} // namespace engine
