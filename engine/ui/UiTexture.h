// A CPU-side RGBA8 picture the UI draws from; the renderer uploads it lazily by address and version.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

static_assert(sizeof(Rgba8) == 4, "UiTexture pixels are tightly packed RGBA8");

/// Row 0 is the top row. The renderer keys its GPU copy on this object's address and re-uploads
/// when version() changes, so a texture must stay where it is: own it through a unique_ptr and
/// call markChanged() after editing pixels.
class UiTexture {
public:
    UiTexture() = default;
    UiTexture(int width, int height, Rgba8 fill = {255, 255, 255, 255});
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    static std::unique_ptr<UiTexture> solid(int width, int height, Rgba8 colour);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    const Rgba8* pixels() const { return m_pixels.data(); }
    Rgba8* pixels() { return m_pixels.data(); }
    Rgba8 pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba8 colour);
    void fill(Rgba8 colour);
    /// New size with undefined contents; keeps the allocation when it is large enough.
    void resize(int width, int height);
    /// Tells the renderer to upload again.
    void markChanged() { ++m_version; }
    std::uint32_t version() const { return m_version; }
    /// Distinct for every texture made in this process, so a new texture at a freed address is
    /// never mistaken for the old one.
    std::uint64_t uid() const { return m_uid; }

    /// For logs and debugging.
    std::string name;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba8> m_pixels;
    std::uint32_t m_version = 1;
    std::uint64_t m_uid = nextUid();
    static std::uint64_t nextUid();
};

} // namespace engine
