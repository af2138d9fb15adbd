// A CPU-side RGBA8 picture the UI draws from; the renderer uploads it lazily by address and version.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

static_assert(sizeof(Rgba8) == 4, "UiTexture pixels are tightly packed RGBA8");

/// Row 0 is the top row. The renderer keys its GPU copy on this object's address and re-uploads
/// when version() changes, so a texture must stay where it is: own it through a unique_ptr and
/// call markChanged() after editing pixels.
///
/// A texture may be painted on first use (painted()): its pixels take no memory and no time until
/// something reads or writes them, so a picture on a page that is never shown costs nothing.
class UiTexture {
public:
    UiTexture() = default;
    UiTexture(int width, int height, Rgba8 fill = {255, 255, 255, 255});
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    static std::unique_ptr<UiTexture> solid(int width, int height, Rgba8 colour);
    /// Pixels that are `background` and then `paint`ed (when given), both just before their first use.
    using Painter = std::function<void(UiTexture&)>;
    static std::unique_ptr<UiTexture> painted(int width, int height, Rgba8 background, Painter paint);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    const Rgba8* pixels() const {
        paintIfPending();
        return m_pixels.data();
    }
    Rgba8* pixels() {
        paintIfPending();
        return m_pixels.data();
    }
    /// Whether the pixels are still waiting for their painter (see painted()).
    bool paintPending() const { return m_paintPending; }
    Rgba8 pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba8 colour);
    void fill(Rgba8 colour);
    /// New size with undefined contents; keeps the allocation when it is large enough.
    void resize(int width, int height);
    /// Room for that many pixels, allocated but not touched (so it costs no resident memory until
    /// used): a later resize within it allocates nothing. The size stays as it is.
    void reserve(int width, int height);
    /// Tells the renderer to upload again.
    void markChanged() { ++m_version; }
    std::uint32_t version() const { return m_version; }
    /// Distinct for every texture made in this process, so a new texture at a freed address is
    /// never mistaken for the old one.
    std::uint64_t uid() const { return m_uid; }

    /// For logs and debugging.
    std::string name;

private:
    void paintIfPending() const {
        if (m_paintPending) paintNow();
    }
    void paintNow() const;

    int m_width = 0;
    int m_height = 0;
    // Filled in by the painter on first use; logically part of the texture from the start.
    mutable std::vector<Rgba8> m_pixels;
    mutable Painter m_painter;
    mutable bool m_paintPending = false;
    Rgba8 m_background{};
    std::uint32_t m_version = 1;
    std::uint64_t m_uid = nextUid();
    static std::uint64_t nextUid();
};

} // namespace engine
