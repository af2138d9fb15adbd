// Reading back pixels of the last presented frame, through whatever the renderer installs.
#pragma once

#include <functional>

#include "engine/math/Types.h"

namespace engine {

/// The renderer installs a reader once it can read its framebuffer; without one (headless, or
/// before the first frame) every read fails and callers keep their defaults.
class ScreenReadback {
public:
    /// x, y in pixels with the origin at the lower left; false when the pixel cannot be read.
    using Reader = std::function<bool(int x, int y, Rgba8& out)>;

    static void install(Reader reader) { reader_() = std::move(reader); }
    static bool readPixel(int x, int y, Rgba8& out) { return reader_() && reader_()(x, y, out); }

private:
    static Reader& reader_() {
        static Reader r;
        return r;
    }
};

} // namespace engine
