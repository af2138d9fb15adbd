// UiTexture: pixel storage with a change counter.
#include "engine/ui/UiTexture.h"

#include <atomic>

#include <algorithm>

namespace engine {

// Relaxed order is enough: the ids need only differ between threads, and no other data is
// published through the counter.
std::uint64_t UiTexture::nextUid() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

UiTexture::UiTexture(int width, int height, Rgba8 fill) {
    resize(width, height);
    this->fill(fill);
}

std::unique_ptr<UiTexture> UiTexture::solid(int width, int height, Rgba8 colour) {
    return std::make_unique<UiTexture>(width, height, colour);
}

// Sets the fields directly, since resize() would allocate the pixels and drop a painter.
std::unique_ptr<UiTexture> UiTexture::painted(int width, int height, Rgba8 background, Painter paint) {
    auto texture = std::make_unique<UiTexture>();
    texture->m_width = std::max(0, width);
    texture->m_height = std::max(0, height);
    texture->m_background = background;
    texture->m_painter = std::move(paint);
    texture->m_paintPending = true;
    return texture;
}

// Reached from const readers too, hence the mutable members; the version stays as it was.
void UiTexture::paintNow() const {
    // Taken out first: the painter's own setPixel calls must find the pixels ready, not pending.
    const Painter paint = std::move(m_painter);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    m_painter = nullptr;
    m_paintPending = false;
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), m_background);
    if (paint) paint(const_cast<UiTexture&>(*this));
}

// Outside the picture the answer is transparent black, and a pending painter stays pending. Rows
// are stored one after another: at width 4, (1, 2) is index 2 * 4 + 1 = 9.
Rgba8 UiTexture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    paintIfPending();
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

// Leaves the version alone, so a batch of edits needs one markChanged() at its end.
void UiTexture::setPixel(int x, int y, Rgba8 colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    paintIfPending();
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
        colour;
}

void UiTexture::fill(Rgba8 colour) {
    // Every pixel is replaced: a pending painter would paint for nothing.
    m_painter = nullptr;
    m_paintPending = false;
    // A texture from painted() has no pixels allocated yet.
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

void UiTexture::resize(int width, int height) {
    m_painter = nullptr; // the contents are undefined after a resize anyway
    m_paintPending = false;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Old pixels keep their index, not their place: going from width 4 to 2, (0, 1) at index 4
    // becomes (0, 2).
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    markChanged();
}

void UiTexture::reserve(int width, int height) {
    // Clamped before the cast, which would turn a negative size into a huge one.
    m_pixels.reserve(static_cast<std::size_t>(std::max(0, width)) *
                     static_cast<std::size_t>(std::max(0, height)));
}

} // namespace engine
