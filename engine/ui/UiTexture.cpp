// UiTexture: pixel storage with a change counter.
#include "engine/ui/UiTexture.h"

#include <atomic>

#include <algorithm>

namespace engine {

// Stores pixels row by row in one vector, where reads outside the picture give transparent black
// and writes there are dropped, and hands each texture an id from a shared atomic counter that
// starts at 1.
std::uint64_t UiTexture::nextUid() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

UiTexture::UiTexture(int width, int height, Rgba8 fill) {
    resize(width, height);
    // Must follow resize(), since fill() writes just the pixels that already exist.
    this->fill(fill);
}

std::unique_ptr<UiTexture> UiTexture::solid(int width, int height, Rgba8 colour) {
    return std::make_unique<UiTexture>(width, height, colour);
}

Rgba8 UiTexture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void UiTexture::setPixel(int x, int y, Rgba8 colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
        colour;
}

void UiTexture::fill(Rgba8 colour) {
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

void UiTexture::resize(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Widened before multiplying: 50000 by 50000 would overflow an int.
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    markChanged();
}

} // namespace engine
