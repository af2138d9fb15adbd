// GuiTextCache: look-up by (size, alignment, weight, text), rasterise on a miss, age out the unused.
#include "engine/ui/GuiTextCache.h"

#include <cmath>

#include "engine/ui/FontLibrary.h"

namespace engine {

void GuiTextCache::beginFrame() {
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry last used in frame 10 survives frame 130 (a difference of 120) and is erased in
        // frame 131.
        if (m_frame - it->second.lastUsed > kKeepFrames)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

const UiTexture* GuiTextCache::get(std::string_view text, int pixelSize, bool bold, float hAlign) {
    if (text.empty()) return nullptr;
    // Rounding to whole hundredths, 0.5 to 50, lets the key compare integers instead of floats.
    const int align = static_cast<int>(std::lround(hAlign * 100.0f));
    const KeyView view{pixelSize, align, bold, text};
    auto it = m_entries.find(view);
    if (it == m_entries.end()) {
        Entry entry;
        auto texture = std::make_unique<UiTexture>();
        ++m_rasterCount;
        // On failure the entry is still stored, with a null texture, so the same text is not tried
        // again every frame.
        if (m_fonts.rasterize(text, pixelSize, bold, hAlign, 1.0f, *texture) && !texture->empty())
            entry.texture = std::move(texture);
        it = m_entries.emplace(Key{pixelSize, align, bold, std::string(text)}, std::move(entry)).first;
    }
    // Hits and new entries are both stamped; this is what beginFrame() ages by.
    it->second.lastUsed = m_frame;
    return it->second.texture.get();
}

} // namespace engine
