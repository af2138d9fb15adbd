// Local creatives: a word-list advertiser and a little emblem drawn for it.
#include "engine/platform/ads/desktop/DesktopAdCreatives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// Builds a complete local ad from one seed, with no file or network access. The seed is hashed
// into a running state, and each pick advances that state to choose from a word or colour list.
// The chosen accent then colours an emblem drawn pixel by pixel. The same seed therefore gives the
// same ad, as long as the lists and the order of picks stay unchanged.
constexpr std::array<std::string_view, 12> kFirst = {"Maple",  "Copper",  "Lantern", "Harbor",
                                                     "Pebble", "Juniper", "Saffron", "Willow",
                                                     "Cobalt", "Tinder",  "Orchard", "Comet"};
constexpr std::array<std::string_view, 10> kSecond = {"Kite",  "Fox",   "Garden", "Forge", "Otter",
                                                      "Cloud", "Anvil", "Bloom",  "Quill", "Lark"};
constexpr std::array<std::string_view, 6> kKind = {"Games", "Studios", "Apps", "Labs", "Works", "Play"};
constexpr std::array<std::string_view, 8> kTagline = {"Puzzles that fit in a coffee break",
                                                      "Build a city one tile at a time",
                                                      "Race the tide, beat the clock",
                                                      "Grow a garden that grows with you",
                                                      "Tap, match, repeat",
                                                      "Your next favourite word game",
                                                      "Stack, balance, celebrate",
                                                      "A calm game for busy days"};
constexpr std::array<std::string_view, 3> kAction = {"INSTALL", "PLAY", "OPEN"};
constexpr std::array<Rgba8, 8> kAccent = {
    Rgba8{233, 84, 96, 255},  Rgba8{246, 150, 52, 255}, Rgba8{60, 170, 120, 255}, Rgba8{58, 120, 220, 255},
    Rgba8{140, 90, 210, 255}, Rgba8{20, 160, 180, 255}, Rgba8{210, 70, 150, 255}, Rgba8{110, 150, 40, 255}};

/// A small, well-mixed hash: neighbouring seeds give unrelated creatives.
std::uint32_t mix(std::uint32_t x) {
    // Each step is reversible in 32 bits, so distinct seeds start from distinct states. Zero maps
    // to zero.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

template <class T, std::size_t N> const T& pick(const std::array<T, N>& list, std::uint32_t& state) {
    // The added constant moves a zero state off zero, where mix alone would stay forever. The
    // caller's state is updated, so the next pick draws a fresh value.
    state = mix(state + 0x9e3779b9u);
    return list[state % N];
}

Rgba8 shade(Rgba8 c, float k) {
    // Clamping comes before the cast because a float beyond the byte range has no defined
    // conversion: 233 * 1.35 is about 314 and becomes 255.
    auto ch = [k](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * k, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

std::string lowerWord(std::string_view word) {
    std::string out(word);
    // tolower is undefined for negative values other than EOF, hence the unsigned char step.
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

/// A rounded square in the accent colour with a lighter ring and, inside, a stack of three bars
/// or a dot, anti-aliased by coverage at the edges.
void drawEmblem(AdCreative& c, std::uint32_t style) {
    const int n = DesktopAdCreatives::kPictureSize;
    c.pictureSize = n;
    // Starts fully transparent, since the loop skips pixels outside the shape and leaves them as
    // they are here.
    c.picture.assign(static_cast<std::size_t>(n) * n, Rgba8{0, 0, 0, 0});
    const float half = n * 0.5f;
    const float radius = n * 0.22f;
    const Rgba8 light = shade(c.accent, 1.35f);
    const Rgba8 dark = shade(c.accent, 0.7f);
    const bool bars = (style & 1u) != 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the picture's centre to the pixel's centre, which keeps the outline
            // symmetric.
            const float px = x + 0.5f - half, py = y + 0.5f - half;
            // Signed distance to the rounded square's edge (negative inside).
            const float qx = std::abs(px) - (half - radius), qy = std::abs(py) - (half - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float edge = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            // Turns distance into a one-pixel ramp: half a pixel inside is full, on the edge is
            // 0.5 (alpha 128), half a pixel outside is nothing.
            const float cover = std::clamp(0.5f - edge, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            Rgba8 colour = c.accent;
            if (edge > -n * 0.06f) colour = dark; // the rim
            const float r = std::hypot(px, py);
            if (bars) {
                const float bandY = py / (n * 0.13f);
                // Half the bar's width, shrinking downwards: bands -1, 0 and 1 give 0.35, 0.30 and
                // 0.25 of the picture size.
                const float width = n * (0.30f - 0.05f * std::round(bandY));
                // The first test drops bands beyond -1 to 1, the second leaves gaps between bars,
                // since each covers only 0.36 of a band either side of its centre.
                if (std::abs(bandY) < 1.6f && std::abs(bandY - std::round(bandY)) < 0.36f &&
                    std::abs(px) < width)
                    colour = light;
            } else if (r < n * 0.24f) {
                colour = r < n * 0.12f ? dark : light;
            }
            // Coverage goes into alpha alone and the colour isn't scaled by it, as the picture
            // holds straight alpha.
            colour.a = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
            c.picture[static_cast<std::size_t>(y) * n + x] = colour;
        }
}

} // namespace

std::shared_ptr<const AdCreative> DesktopAdCreatives::make(std::uint32_t seed) {
    auto c = std::make_shared<AdCreative>();
    std::uint32_t state = mix(seed);
    // These picks share one state, so adding, removing or reordering one changes what later picks
    // return for every seed. The views point into the constant lists and stay valid.
    const std::string_view first = pick(kFirst, state);
    const std::string_view second = pick(kSecond, state);
    const std::string_view kind = pick(kKind, state);
    c->advertiser = std::string(first) + " " + std::string(second) + " " + std::string(kind);
    c->tagline = std::string(pick(kTagline, state));
    c->callToAction = std::string(pick(kAction, state));
    c->link = "https://" + lowerWord(first) + "-" + lowerWord(second) + ".example/";
    c->accent = pick(kAccent, state);
    // The accent must be set by now, as the emblem's shades derive from it. Hashing the state once
    // more gives the style bits that choose bars or a dot.
    drawEmblem(*c, mix(state));
    return c;
}

} // namespace engine
