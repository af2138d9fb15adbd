// The UI's fonts (DejaVu Sans through fontconfig) and text rasterising with SDL2_ttf.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/UiTexture.h"

struct _TTF_Font;

namespace engine {

/// Opened sizes are kept until the library goes away. Without a usable font every rasterise
/// fails (and says so once in the log); the UI then draws no text but keeps running.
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

private:
    _TTF_Font* font(int pixelSize, bool bold);
    int lineWidth(_TTF_Font* f, std::string_view line);

    std::string m_scratch; ///< one line as a C string for SDL_ttf; keeps its capacity

    bool m_initTried = false;
    bool m_ttfReady = false;
    bool m_warned = false;
    std::string m_regularFile;
    std::string m_boldFile;
    std::map<std::pair<int, bool>, _TTF_Font*> m_fonts;
};

} // namespace engine
