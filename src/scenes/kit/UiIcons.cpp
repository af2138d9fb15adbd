// UiIcons: each icon is a set of simple shapes (discs, rings, capsules, boxes, triangles) tested
// point by point and supersampled 4 x 4 per pixel for smooth edges.
#include "scenes/kit/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/ui/UiTexture.h"

namespace {

using Icon = UiIcons::Icon;

struct P {
    float x, y;
};

bool disc(P p, P c, float r) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

bool ring(P p, P c, float r0, float r1) {
    return disc(p, c, r1) && !disc(p, c, r0);
}

/// A line from a to b, `w` thick, with round ends.
bool capsule(P p, P a, P b, float w) {
    const float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const float t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    const float dx = px - bx * t, dy = py - by * t;
    return dx * dx + dy * dy <= w * w * 0.25f;
}

bool box(P p, P c, float hx, float hy) {
    return std::fabs(p.x - c.x) <= hx && std::fabs(p.y - c.y) <= hy;
}

float cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool triangle(P p, P a, P b, P c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

/// An arc of a ring between the angles a0 and a1 (radians, counter-clockwise from +x).
bool arc(P p, P c, float r0, float r1, float a0, float a1) {
    if (!ring(p, c, r0, r1)) return false;
    const float a = std::atan2(p.y - c.y, p.x - c.x);
    return a >= a0 && a <= a1;
}

bool gear(P p) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r < 0.30f) return false; // the hole
    if (r <= 0.66f) return true;
    if (r > 0.92f) return false;
    // Eight teeth, a little narrower at their tips.
    const float a = std::atan2(p.y, p.x);
    const float step = 2.0f * std::numbers::pi_v<float> / 8.0f;
    const float local = std::remainder(a, step); // -step/2 .. step/2 around the nearest tooth
    const float halfWidth = 0.20f - (r - 0.66f) * 0.22f;
    return std::fabs(std::sin(local) * r) <= halfWidth;
}

bool speakerBody(P p) {
    return box(p, {-0.58f, 0}, 0.16f, 0.22f) ||
           triangle(p, {-0.46f, 0.22f}, {-0.08f, 0.58f}, {-0.08f, -0.58f}) ||
           triangle(p, {-0.46f, 0.22f}, {-0.46f, -0.22f}, {-0.08f, -0.58f});
}

bool speakerWaves(P p) {
    const float q = std::numbers::pi_v<float> / 4;
    return arc(p, {-0.10f, 0}, 0.30f, 0.44f, -q, q) || arc(p, {-0.10f, 0}, 0.60f, 0.74f, -q, q);
}

bool note(P p) {
    // Two heads tilted a little, their stems and the beam joining them.
    auto head = [&](P c) {
        const float dx = (p.x - c.x) * 0.9f + (p.y - c.y) * 0.35f;
        const float dy = (p.y - c.y) * 0.9f - (p.x - c.x) * 0.35f;
        return dx * dx / (0.22f * 0.22f) + dy * dy / (0.15f * 0.15f) <= 1.0f;
    };
    const float beamBase = 0.43f + (p.x + 0.265f) * 0.157f; // rising from the left stem to the right
    const bool beam = p.x >= -0.265f && p.x <= 0.625f && p.y >= beamBase && p.y <= beamBase + 0.18f;
    return head({-0.38f, -0.52f}) || head({0.40f, -0.38f}) || box(p, {-0.21f, 0.05f}, 0.055f, 0.56f) ||
           box(p, {0.57f, 0.19f}, 0.055f, 0.56f) || beam;
}

/// The "off" slash: a bar from the top left to the bottom right, with a clear gap around it so it
/// reads on any drawing under it.
bool slash(P p) {
    return capsule(p, {-0.78f, 0.78f}, {0.78f, -0.78f}, 0.16f);
}
bool slashGap(P p) {
    return capsule(p, {-0.86f, 0.86f}, {0.86f, -0.86f}, 0.36f);
}

bool star(P p) {
    // Five outer points at radius 0.92, inner corners at 0.38: the union of the five triangles
    // from the centre.
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 5; ++i) {
        const float a = pi / 2 + 2 * pi * static_cast<float>(i) / 5;
        const P tip{0.92f * std::cos(a), 0.92f * std::sin(a) - 0.06f};
        const P l{0.38f * std::cos(a + pi / 5), 0.38f * std::sin(a + pi / 5) - 0.06f};
        const P r{0.38f * std::cos(a - pi / 5), 0.38f * std::sin(a - pi / 5) - 0.06f};
        if (triangle(p, tip, l, {0, -0.06f}) || triangle(p, tip, r, {0, -0.06f})) return true;
    }
    return false;
}

bool share(P p) {
    const P a{0.52f, 0.58f}, b{-0.52f, 0}, c{0.52f, -0.58f};
    return disc(p, a, 0.26f) || disc(p, b, 0.26f) || disc(p, c, 0.26f) || capsule(p, a, b, 0.14f) ||
           capsule(p, b, c, 0.14f);
}

bool trophy(P p) {
    const float pi = std::numbers::pi_v<float>;
    const bool bowl = p.y >= 0 && p.y <= 0.80f && std::fabs(p.x) <= 0.18f + 0.40f * std::sqrt(p.y / 0.80f);
    const bool handles = (p.x < -0.5f && arc(p, {-0.56f, 0.50f}, 0.12f, 0.24f, -pi, pi)) ||
                         (p.x > 0.5f && arc(p, {0.56f, 0.50f}, 0.12f, 0.24f, -pi, pi));
    return bowl || handles || box(p, {0, -0.2f}, 0.09f, 0.22f) || box(p, {0, -0.5f}, 0.34f, 0.09f) ||
           box(p, {0, -0.72f}, 0.46f, 0.12f);
}

bool home(P p) {
    const bool roof = triangle(p, {0, 0.86f}, {-0.9f, 0.02f}, {0.9f, 0.02f});
    const bool walls = box(p, {0, -0.42f}, 0.6f, 0.46f);
    const bool door = box(p, {0, -0.56f}, 0.16f, 0.32f);
    return (roof || walls) && !door;
}

bool back(P p) {
    return capsule(p, {-0.62f, 0}, {0.70f, 0}, 0.24f) || capsule(p, {-0.62f, 0}, {-0.12f, 0.52f}, 0.24f) ||
           capsule(p, {-0.62f, 0}, {-0.12f, -0.52f}, 0.24f);
}

/// Four rounded tiles in a square: a shelf of games, not a "+" that reads as "buy".
bool moreGames(P p) {
    auto tile = [&](P c) {
        const float h = 0.30f, r = 0.12f;
        const float qx = std::max(std::fabs(p.x - c.x) - (h - r), 0.0f);
        const float qy = std::max(std::fabs(p.y - c.y) - (h - r), 0.0f);
        return qx * qx + qy * qy <= r * r;
    };
    return tile({-0.38f, 0.38f}) || tile({0.38f, 0.38f}) || tile({-0.38f, -0.38f}) || tile({0.38f, -0.38f});
}

bool heart(P p) {
    return disc(p, {-0.38f, 0.28f}, 0.44f) || disc(p, {0.38f, 0.28f}, 0.44f) ||
           triangle(p, {-0.80f, 0.12f}, {0.80f, 0.12f}, {0, -0.84f});
}

/// A head over round shoulders: the player's own name.
bool person(P p) {
    const bool head = disc(p, {0, 0.40f}, 0.34f);
    const bool shoulders = p.y <= -0.16f && p.y >= -0.86f && disc(p, {0, -0.86f}, 0.72f);
    return head || shoulders;
}

/// A phone standing upright with a shake mark on each side.
bool vibrate(P p) {
    const bool body = box(p, {0, 0}, 0.30f, 0.62f) && !box(p, {0, 0.04f}, 0.18f, 0.44f);
    const float pi = std::numbers::pi_v<float>;
    const bool left = arc(p, {-0.30f, 0}, 0.28f, 0.40f, pi * 0.72f, pi) ||
                      arc(p, {-0.30f, 0}, 0.28f, 0.40f, -pi, -pi * 0.72f);
    const bool right = arc(p, {0.30f, 0}, 0.28f, 0.40f, -pi * 0.28f, pi * 0.28f);
    return body || left || right;
}

} // namespace

bool UiIcons::Inside(Icon icon, float x, float y) {
    const P p{x, y};
    switch (icon) {
    case Icon::Gear:
        return gear(p);
    case Icon::Speaker:
        return speakerBody(p) || speakerWaves(p);
    case Icon::SpeakerOff:
        return slash(p) || (!slashGap(p) && (speakerBody(p) || speakerWaves(p)));
    case Icon::Note:
        return note(p);
    case Icon::NoteOff:
        return slash(p) || (!slashGap(p) && note(p));
    case Icon::Star:
        return star(p);
    case Icon::Share:
        return share(p);
    case Icon::Trophy:
        return trophy(p);
    case Icon::Home:
        return home(p);
    case Icon::Back:
        return back(p);
    case Icon::MoreGames:
        return moreGames(p);
    case Icon::Heart:
        return heart(p);
    case Icon::Person:
        return person(p);
    case Icon::Vibrate:
        return vibrate(p);
    }
    return false;
}

const char* UiIcons::Name(Icon icon) {
    switch (icon) {
    case Icon::Gear:
        return "gear";
    case Icon::Speaker:
        return "speaker";
    case Icon::SpeakerOff:
        return "speaker_off";
    case Icon::Note:
        return "note";
    case Icon::NoteOff:
        return "note_off";
    case Icon::Star:
        return "star";
    case Icon::Share:
        return "share";
    case Icon::Trophy:
        return "trophy";
    case Icon::Home:
        return "home";
    case Icon::Back:
        return "back";
    case Icon::MoreGames:
        return "more_games";
    case Icon::Heart:
        return "heart";
    case Icon::Person:
        return "person";
    case Icon::Vibrate:
        return "vibrate";
    }
    return "none";
}

std::shared_ptr<engine::UiSprite> UiIcons::Sprite(Icon icon) {
    const std::string name = std::string("Icons/") + Name(icon);
    engine::UiTexture* tex = m_library.find(name);
    if (!tex) {
        // Painted when first drawn: most pages, and so most icons, are never shown in a session.
        auto paint = [icon](engine::UiTexture& made) {
            constexpr int kSub = 4;
            for (int y = 0; y < PIXELS; ++y)
                for (int x = 0; x < PIXELS; ++x) {
                    int hits = 0;
                    for (int sy = 0; sy < kSub; ++sy)
                        for (int sx = 0; sx < kSub; ++sx) {
                            const float u = (static_cast<float>(x) + (sx + 0.5f) / kSub) / PIXELS * 2 - 1;
                            // Texture rows run top to bottom; the shapes have y up.
                            const float v = 1 - (static_cast<float>(y) + (sy + 0.5f) / kSub) / PIXELS * 2;
                            hits += Inside(icon, u, v) ? 1 : 0;
                        }
                    made.setPixel(x, y,
                                  {255, 255, 255, static_cast<std::uint8_t>(hits * 255 / (kSub * kSub))});
                }
        };
        tex = m_library.add(name, engine::UiTexture::painted(PIXELS, PIXELS, {255, 255, 255, 0}, paint));
    }
    return engine::UiSprite::create(tex);
}
