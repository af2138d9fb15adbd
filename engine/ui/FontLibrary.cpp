// FontLibrary: fontconfig look-up, SDL2_ttf sizes, and line-by-line rasterising.
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <system_error>
#include <vector>

#include <SDL2/SDL_ttf.h>
#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Finds the DejaVu Sans files, opens them at pixel sizes and turns text into measurements, wrapped
// strings or white textures. The file look-up runs once per process; available() waits for its
// answer on first use and then starts SDL_ttf. Text calls get their font from font(), which shares
// a few open faces per style among all sizes. A returned font therefore keeps its size only until
// a later font() call turns that face to another one. Glyph atlases are made on demand and found
// again by size and weight.
constexpr const char* kRegularFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool fileExists(const std::string& path) {
    // The error_code overload reports a path that cannot be examined as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

struct FontFiles {
    std::string regular;
    std::string bold;
};

#if defined(__EMSCRIPTEN__)
// A page has no fontconfig: the web build packages the font files at the Debian paths below.
FontFiles fontconfigMatches() {
    return {};
}
#else
std::string fontconfigMatch(FcConfig* config, bool bold) {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Matching expects both substitutions first: the configuration's rules, then defaults for
    // whatever the pattern leaves unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        int weight = 0;
        // Fontconfig answers with the nearest font it has, even of another family, so the match
        // counts only if the family name is exactly the requested one.
        const bool isDejaVu = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                              std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans";
        // Refuses the wrong style in both directions: a regular face for the bold request, and a
        // bold face for the regular one. The caller then tries the fixed path.
        const bool weightFits = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                                (weight >= FC_WEIGHT_BOLD) == bold;
        // The path belongs to the match pattern, so it is copied into the string before the
        // pattern is destroyed.
        if (isDejaVu && weightFits && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

FontFiles fontconfigMatches() {
    // Loading fontconfig's configuration and cache is most of the cost: once for both styles.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FontFiles files{fontconfigMatch(config, false), fontconfigMatch(config, true)};
    FcConfigDestroy(config);
    return files;
}
#endif

FontFiles lookUpFontFiles() {
    FontFiles found = fontconfigMatches();
    // A path from fontconfig is kept only if the file is really there. With the fallback missing
    // too, the string becomes empty, which available() and font() read as "no such file".
    if (!fileExists(found.regular)) found.regular = fileExists(kRegularFallback) ? kRegularFallback : "";
    if (!fileExists(found.bold)) found.bold = fileExists(kBoldFallback) ? kBoldFallback : "";
    return found;
}

/// The answer does not change within a run: looked up once per process, on a thread of its own
/// from the first library on, so that fontconfig loads while the game builds its first scenes.
std::shared_future<FontFiles> startLookUp() {
#if !defined(__EMSCRIPTEN__)
    try {
        return std::async(std::launch::async, lookUpFontFiles).share();
    } catch (const std::system_error&) {
        // No thread to be had: looked up when first needed instead.
    }
#endif
    // A deferred look-up runs inside the first get(), on the thread that calls it.
    return std::async(std::launch::deferred, lookUpFontFiles).share();
}

const std::shared_future<FontFiles>& fontFiles() {
    // The static is initialised once even if several threads arrive together, and every library
    // shares its result.
    static const std::shared_future<FontFiles> files = startLookUp();
    return files;
}

} // namespace

FontLibrary::FontLibrary() {
    fontFiles(); // starts the look-up
    m_atlases.reserve(kAtlasRoom);
    m_spareAtlases.reserve(kSpareAtlases);
    keepSpareAtlases();
}

void FontLibrary::keepSpareAtlases() {
    // Tops the stock up to kSpareAtlases. atlas() takes from it without refilling, so the stock
    // stays smaller until this runs again.
    while (m_spareAtlases.size() < kSpareAtlases)
        m_spareAtlases.push_back(std::make_unique<GlyphAtlas>(*this));
}

FontLibrary::~FontLibrary() {
    m_atlases.clear(); // before the fonts they read
    m_spareAtlases.clear();
    for (auto& style : m_faces)
        for (Face& face : style)
            if (face.font) TTF_CloseFont(face.font);
    // Comes last because faces must be closed while SDL_ttf is still running, and only if this
    // library's TTF_Init succeeded.
    if (m_ttfReady) TTF_Quit();
}

std::string FontLibrary::findFontFile(bool bold) {
    // Blocks until the look-up is done if its thread is still working.
    const FontFiles& files = fontFiles().get();
    return bold ? files.bold : files.regular;
}

bool FontLibrary::available() {
    // Tried once per library: a failure is remembered, and later calls return false without
    // searching or warning again.
    if (!m_initTried) {
        m_initTried = true;
        m_regularFile = findFontFile(false);
        m_boldFile = findFontFile(true);
        // The regular file is the one that is required. A missing bold file is tolerated, since
        // font() can embolden the regular face.
        m_ttfReady = !m_regularFile.empty() && TTF_Init() == 0;
        if (!m_ttfReady && !m_warned) {
            m_warned = true;
            Log::warning(m_regularFile.empty() ? "UI: no font found (DejaVu Sans); text will not be drawn"
                                               : std::string("UI: SDL_ttf did not start: ") + TTF_GetError());
        }
    }
    return m_ttfReady;
}

_TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
    if (!available()) return nullptr;
    // Sizes outside 1 to 512 share the face of the nearest limit: a request for 600 gets 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    Face* faces = m_faces[bold ? 1 : 0];
    // Counts calls rather than time; the face with the smallest lastUse is the one used longest
    // ago.
    ++m_faceClock;
    Face* use = nullptr;
    for (int i = 0; i < kFacesPerStyle && !use; ++i)
        if (faces[i].font && faces[i].size == pixelSize) use = &faces[i];
    if (!use) {
        // An unopened face, else the one used longest ago, turns to this size.
        use = &faces[0];
        for (int i = 0; i < kFacesPerStyle; ++i) {
            if (!faces[i].font) {
                use = &faces[i];
                break;
            }
            if (faces[i].lastUse < use->lastUse) use = &faces[i];
        }
        // After one failed open the style is not tried again, so a broken file is not reopened at
        // every text call.
        if (!use->font && !m_openFailed[bold ? 1 : 0]) {
            const bool ownBoldFile = bold && !m_boldFile.empty();
            use->font = openFace(ownBoldFile ? 1 : 0, pixelSize);
            // Without a bold file of its own, the bold style is drawn from the regular file with
            // SDL_ttf's synthetic emboldening. The style is set once, when the face is opened.
            if (use->font && bold && !ownBoldFile) TTF_SetFontStyle(use->font, TTF_STYLE_BOLD);
            if (!use->font) m_openFailed[bold ? 1 : 0] = true;
            if (!use->font && !m_warned) {
                m_warned = true;
                Log::warning(std::string("UI: font could not be opened: ") + TTF_GetError());
            }
        } else if (use->font && TTF_SetFontSize(use->font, pixelSize) != 0) {
            // The face keeps its recorded size and lastUse, so it is not taken for one of the
            // requested size.
            return nullptr;
        }
        use->size = pixelSize;
    }
    use->lastUse = m_faceClock;
    return use->font;
}

_TTF_Font* FontLibrary::openFace(int file, int pixelSize) {
    std::unique_ptr<FontFile>& bytes = m_fontFiles[file];
    const std::string& path = file == 1 ? m_boldFile : m_regularFile;
    // The bytes are loaded once per file and kept in m_fontFiles, because the faces opened over
    // them read them in place.
    if (!bytes) bytes = FontFile::open(path);
    // If the bytes could not be loaded, SDL_ttf opens the path itself.
    if (!bytes) return TTF_OpenFont(path.c_str(), pixelSize);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->bytes().data(), static_cast<int>(bytes->bytes().size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails. The bytes behind it stay with m_fontFiles.
    return stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
}

GlyphAtlas* FontLibrary::atlas(int pixelSize, bool bold) {
    // The same limits as in font(), so that requests for 600 and 512 find one atlas instead of
    // making two.
    pixelSize = std::clamp(pixelSize, 1, 512);
    for (const std::unique_ptr<GlyphAtlas>& a : m_atlases)
        if (a->pixelSize() == pixelSize && a->bold() == bold) return a.get();
    // Checked before a spare is taken, so a missing font uses up no atlas.
    if (!font(pixelSize, bold)) return nullptr;
    std::unique_ptr<GlyphAtlas> made;
    if (m_spareAtlases.empty()) {
        made = std::make_unique<GlyphAtlas>(*this);
    } else {
        made = std::move(m_spareAtlases.back());
        m_spareAtlases.pop_back();
    }
    made->open(pixelSize, bold);
    return m_atlases.emplace_back(std::move(made)).get();
}

int FontLibrary::lineHeight(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : 0;
}

int FontLibrary::lineWidth(TTF_Font* f, std::string_view line) {
    if (line.empty()) return 0;
    // SDL_ttf needs a terminated string and a view has no terminator. The member string keeps its
    // capacity between calls, which matters to wrap(), where each added word is measured.
    m_scratch.assign(line.data(), line.size());
    int w = 0, h = 0;
    // A line that cannot be measured counts as 0 wide.
    return TTF_SizeUTF8(f, m_scratch.c_str(), &w, &h) == 0 ? w : 0;
}

bool FontLibrary::measure(std::string_view text, int pixelSize, bool bold, float lineSpacing, int& width,
                          int& height) {
    width = height = 0;
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return false;
    int lines = 0;
    for (std::size_t begin = 0;;) {
        // Without a further newline, find() gives npos and min turns it into the text's end. A
        // trailing newline still adds an empty last line.
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        width = std::max(width, lineWidth(f, text.substr(begin, end - begin)));
        ++lines;
        if (end >= text.size()) break;
        begin = end + 1;
    }
    // As rasterize lays the lines out: an all-empty text has no height.
    if (width == 0) return true;
    // Lines advance by at least one pixel, whatever the spacing. A line skip of 20 at spacing 1.5
    // gives 30, so three lines in a font 22 high take 30 * 2 + 22 = 82 pixels. rasterize() must
    // use the same formula, or measured and drawn heights part.
    const int skip =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing)));
    height = skip * (lines - 1) + TTF_FontHeight(f);
    return true;
}

void FontLibrary::wrap(std::string_view text, int pixelSize, bool bold, float maxWidth, std::string& out) {
    out.clear();
    TTF_Font* f = font(pixelSize, bold);
    if (!f) {
        // Without a font nothing can be measured, so the text passes through unwrapped.
        out.assign(text.data(), text.size());
        return;
    }
    for (std::size_t begin = 0;;) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        // Greedy: each word goes on the current line if the line still fits with it.
        std::size_t lineStart = out.size();
        // The <= lets an empty line, or the empty word after a trailing space, take one pass; the
        // step past the last word then ends the loop.
        for (std::size_t w = 0; w <= line.size();) {
            std::size_t next = line.find(' ', w);
            if (next == std::string_view::npos) next = line.size();
            const std::string_view word = line.substr(w, next - w);
            // The first word of a line is added without a test, so a word wider than maxWidth
            // stays whole on a line of its own and is never split.
            if (out.size() > lineStart) {
                const std::size_t before = out.size();
                out += ' ';
                out.append(word.data(), word.size());
                const std::string_view candidate(out.data() + lineStart, out.size() - lineStart);
                if (static_cast<float>(lineWidth(f, candidate)) > maxWidth) {
                    // The word is already appended, so only the space before it turns into a line
                    // break. If "aa bb" is 90 wide and "aa bb cc" 140, a maxWidth of 100 gives "aa
                    // bb", a break, then "cc", and measuring goes on from "cc".
                    out[before] = '\n';
                    lineStart = before + 1;
                }
            } else {
                out.append(word.data(), word.size());
            }
            w = next + 1;
        }
        if (end >= text.size()) break;
        out += '\n';
        begin = end + 1;
    }
}

bool FontLibrary::rasterize(std::string_view text, int pixelSize, bool bold, float hAlign, float lineSpacing,
                            UiTexture& out) {
    TTF_Font* f = font(pixelSize, bold);
    if (!f) {
        out.resize(0, 0);
        return false;
    }
    std::vector<SDL_Surface*> lines;
    for (std::size_t begin = 0;;) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string line(text.substr(begin, end - begin));
        SDL_Surface* rendered =
            line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        // A fixed byte order of red, green, blue, alpha lets the copy below find alpha at byte 3
        // of each pixel on any platform.
        SDL_Surface* converted =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        // Empty or failed lines are kept as null, so each line's index still gives its vertical
        // place.
        lines.push_back(converted);
        if (end >= text.size()) break;
        begin = end + 1;
    }
    int width = 0;
    for (SDL_Surface* s : lines)
        if (s) width = std::max(width, s->w);
    const int skip =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing)));
    // Text in which no line produced pixels gets a 0 by 0 texture, yet the call still returns
    // true.
    const int height = width > 0 ? skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(f) : 0;
    out.resize(width, height);
    // Transparent but white: colour is the same in every pixel, and only alpha carries the glyph
    // shapes.
    out.fill({255, 255, 255, 0});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* s = lines[i];
        if (!s) continue;
        const int x0 =
            static_cast<int>(std::lround(static_cast<float>(width - s->w) * std::clamp(hAlign, 0.0f, 1.0f)));
        const int y0 = static_cast<int>(i) * skip;
        SDL_LockSurface(s);
        // Rows that would fall below the texture are cut off, since a rendered line can be taller
        // than the room left under its top.
        for (int y = 0; y < s->h && y0 + y < height; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const std::uint8_t a = row[x * 4 + 3];
                // Skipping empty pixels matters when lines are set tightly: a line's transparent
                // rows would otherwise erase the glyphs of the line above where they overlap.
                if (a) out.setPixel(x0 + x, y0 + y, {255, 255, 255, a});
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    out.markChanged();
    return true;
}

} // namespace engine
