// The UI's fonts (DejaVu Sans through fontconfig) and text rasterising with SDL2_ttf.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/FontFile.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiTexture.h"

// SDL_ttf's own name for the type, declared here to keep its header out of the game's files.
struct _TTF_Font; // NOLINT(bugprone-reserved-identifier)

namespace engine {

/// Each style keeps a few faces open and turns the one used longest ago to a new size when asked
/// for one none of them has. The faces read the font file's bytes in place (FontFile), so a face
/// costs little memory, and there are enough of them for the sizes a best-fit label tries beside
/// the sizes the other labels use: a long coin count fitted to its box does not throw the other
/// sizes' glyphs away at every change. Without a usable font every rasterise fails (and says so
/// once in the log); the UI then draws no text but keeps running.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font file: fontconfig's match for DejaVu Sans (Bold), else the Debian path; empty when
    /// neither exists.
    static std::string findFontFile(bool bold);

    bool available();
    /// White text with coverage in alpha; lines split at '\n', each placed at `hAlign` (0 left,
    /// 0.5 centre, 1 right) of the widest line. An empty text gives a 0 x 0 texture.
    bool rasterize(std::string_view text, int pixelSize, bool bold, float hAlign, float lineSpacing,
                   UiTexture& out);
    /// Line height in pixels for that size (0 without a font).
    int lineHeight(int pixelSize, bool bold);
    /// The size rasterize would give `text` (its '\n' lines), in pixels; 0 x 0 without a font.
    bool measure(std::string_view text, int pixelSize, bool bold, float lineSpacing, int& width, int& height);
    /// `text` with '\n' put in at spaces so that no line is wider than `maxWidth` pixels where a
    /// break can help (a single word wider than that keeps its own line). Existing line breaks stay.
    void wrap(std::string_view text, int pixelSize, bool bold, float maxWidth, std::string& out);
    /// The shared glyphs of that size (nullptr without a font); kept until the library goes. The
    /// first use of a size takes a spare atlas, so it allocates nothing while spares are left.
    GlyphAtlas* atlas(int pixelSize, bool bold);
    /// Makes spare atlases up to kSpareAtlases again (new sizes took some): called where an
    /// allocation costs no frame, when a scene is built. The library makes its first ones itself.
    void keepSpareAtlases();

private:
    friend class GlyphAtlas;
    /// The style's face at that size (nullptr without a font).
    _TTF_Font* font(int pixelSize, bool bold);
    /// A new face over the bytes of file 0 (regular) or 1 (bold), read or mapped on first use.
    _TTF_Font* openFace(int file, int pixelSize);
    int lineWidth(_TTF_Font* f, std::string_view line);

    std::string m_scratch; ///< one line as a C string for SDL_ttf; keeps its capacity

    bool m_initTried = false;
    bool m_ttfReady = false;
    bool m_warned = false;
    std::string m_regularFile;
    std::string m_boldFile;
    std::unique_ptr<FontFile> m_fontFiles[2]; ///< regular, bold (none: bold drawn from the regular)
    struct Face {
        _TTF_Font* font = nullptr;
        int size = 0;
        std::uint64_t lastUse = 0;
    };
    static constexpr int kFacesPerStyle = 6;
    Face m_faces[2][kFacesPerStyle]; ///< regular, bold
    bool m_openFailed[2] = {false, false};
    std::uint64_t m_faceClock = 0;
    // The sizes in use are few (a label's size at the screen's scale, and a best-fit label's
    // tries): a short list searched in order, with room for them made up front.
    static constexpr std::size_t kAtlasRoom = 16;
    std::vector<std::unique_ptr<GlyphAtlas>> m_atlases;
    // Storage for the next new sizes, made off the frame: a run's first frames bring the coin
    // counter's, the score's and the result's sizes between two scene builds. Their pixel room is
    // reserved, not touched, so it costs no resident memory until a size takes it. Not in the
    // browser: there reserved room is WebAssembly memory the page holds (4 MiB a spare).
#ifdef __EMSCRIPTEN__
    static constexpr std::size_t kSpareAtlases = 0;
#else
    static constexpr std::size_t kSpareAtlases = 3;
#endif
    std::vector<std::unique_ptr<GlyphAtlas>> m_spareAtlases;
};

} // namespace engine
