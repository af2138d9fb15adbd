// Rasterised texts of the immediate-mode pass, kept while they are drawn so no frame rasterises again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UiTexture.h"

namespace engine {

class FontLibrary;

/// A text is rasterised the first frame it is asked for and reused while it keeps being asked
/// for; one not asked for in kKeepFrames frames is dropped (the frame counter of the overlay
/// changes its text once a second, say). Looking a text up allocates nothing.
class GuiTextCache {
public:
    static constexpr std::uint64_t kKeepFrames = 120;

    explicit GuiTextCache(FontLibrary& fonts) : m_fonts(fonts) {}

    /// Once per frame, before the pass: drops the texts left unused.
    void beginFrame();
    /// White glyphs with coverage in alpha, lines placed at `hAlign` (0 left, 0.5 centre, 1
    /// right); nullptr for an empty text or without a font. The texture stays valid for at least
    /// the rest of the frame.
    const UiTexture* get(std::string_view text, int pixelSize, bool bold, float hAlign);

    std::size_t size() const { return m_entries.size(); }
    /// How many times a text was rasterised.
    int rasterCount() const { return m_rasterCount; }

private:
    struct Key {
        int pixelSize;
        int align; ///< hAlign in hundredths
        bool bold;
        std::string text;
    };
    struct KeyView {
        int pixelSize;
        int align;
        bool bold;
        std::string_view text;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            if (a.pixelSize != b.pixelSize) return a.pixelSize < b.pixelSize;
            if (a.align != b.align) return a.align < b.align;
            if (a.bold != b.bold) return a.bold < b.bold;
            return std::string_view(a.text) < std::string_view(b.text);
        }
    };
    struct Entry {
        std::unique_ptr<UiTexture> texture; ///< null: the text could not be rasterised
        std::uint64_t lastUsed = 0;
    };

    FontLibrary& m_fonts;
    std::map<Key, Entry, Less> m_entries;
    std::uint64_t m_frame = 0;
    int m_rasterCount = 0;
};

} // namespace engine
