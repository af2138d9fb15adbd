// Every text a player reads stands out from what is behind it, measured on GL screenshots: at the
// supported shapes, on each page, each text's glyphs against the same pixels with the text hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "presentation/LogoPlacement.h"
#include "scenes/TitleLogo.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"
#include "support/PageButtons.h"
#include "ui/UIHandler.h"
#include "ui/pages/UILeaderboardMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIShopMenu.h"

namespace {

using test_support::tapButton;

struct Shape {
    const char* name;
    int width, height;
};

/// The WCAG relative luminance of an sRGB pixel.
double luminance(engine::Rgba8 c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int difference(engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// A box in image pixels (top-left origin), clipped to the image.
struct Box {
    int x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Reading {
    std::string what;
    double contrast = 0; ///< of the text's glyph pixels against what is behind them (a low quantile)
    double needed = 4.5;
};

/// A text a player reads: shown, drawn, opaque, not a shadow laid under another label.
bool isReadText(engine::UiText& t) {
    if (!t.isActiveAndEnabled() || t.depth() < 0 || t.text().empty() || t.color.a < 0.5f) return false;
    const std::string& name = t.node()->name();
    if (name.size() >= 6 && name.compare(name.size() - 6, 6, "Shadow") == 0) return false;
    return engine::CanvasGroup::effective(t.node()).alpha > 0.95f;
}

Box boxOf(engine::UiText& t, int w, int h) {
    const auto c = t.node()->getComponent<engine::RectTransform>()->worldCorners(); // lower-left origin
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const auto clampX = [w](float v) { return std::clamp(static_cast<int>(v), 0, w); };
    const auto clampY = [h](float v) { return std::clamp(static_cast<int>(v), 0, h); };
    return {clampX(x0), clampY(static_cast<float>(h) - y1), clampX(x1), clampY(static_cast<float>(h) - y0)};
}

/// The glyph pixels of a text: those that changed most when it was hidden. The contrast is the
/// tenth-lowest percentile of theirs, so a few pixels do not decide but a whole stroke over a light
/// patch does.
double glyphContrast(const engine::Image& shown, const engine::Image& hidden, const Box& box) {
    int strongest = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            strongest = std::max(strongest, difference(shown.at(x, y), hidden.at(x, y)));
    if (strongest < 30) return -1; // nothing of it changed: not measurable here
    std::vector<double> ratios;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (difference(shown.at(x, y), hidden.at(x, y)) >= strongest * 0.7)
                ratios.push_back(ratio(luminance(shown.at(x, y)), luminance(hidden.at(x, y))));
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 10];
}

class Contrast : public ::testing::TestWithParam<Shape> {
protected:
    /// Frames drawn with the game's clock held, so only what a test hides changes between them.
    engine::Image draw(test_support::GameHostFixture& g, engine::GlRenderer& gl) {
        g.tick();
        engine::Image image;
        EXPECT_TRUE(gl.readPixels(image));
        return image;
    }

    /// Every read text of the frame, measured; texts that overlap are hidden in separate frames.
    std::vector<Reading> measureTexts(test_support::GameHostFixture& g, engine::GlRenderer& gl) {
        const engine::Image shown = draw(g, gl);
        const int w = shown.width, h = shown.height;
        struct Item {
            engine::UiText* text;
            Box box;
        };
        std::vector<std::vector<Item>> groups;
        for (engine::UiText* t : g.world().findObjectsOfType<engine::UiText>()) {
            if (!isReadText(*t)) continue;
            const Item item{t, boxOf(*t, w, h)};
            if (item.box.x0 >= item.box.x1 || item.box.y0 >= item.box.y1) continue;
            const auto free = std::find_if(groups.begin(), groups.end(), [&](const std::vector<Item>& items) {
                return std::none_of(items.begin(), items.end(),
                                    [&](const Item& o) { return o.box.overlaps(item.box); });
            });
            const auto index = static_cast<std::size_t>(free - groups.begin());
            if (index == groups.size()) groups.emplace_back();
            groups[index].push_back(item);
        }
        std::vector<Reading> readings;
        for (const auto& items : groups) {
            std::vector<float> alphas;
            for (const Item& i : items) {
                alphas.push_back(i.text->color.a);
                i.text->color.a = 0;
            }
            const engine::Image hidden = draw(g, gl);
            for (std::size_t k = 0; k < items.size(); ++k) {
                engine::UiText& t = *items[k].text;
                t.color.a = alphas[k];
                const double c = glyphContrast(shown, hidden, items[k].box);
                if (c < 0) continue;
                const float scale = t.canvas() ? t.canvas()->rootCanvas()->scaleFactor() : 1.0f;
                const float pixels = static_cast<float>(t.appliedFontSize()) * scale;
                // Large text (WCAG: 24 px, or 18.7 px bold) needs 3:1, the rest 4.5:1.
                const bool large = pixels >= 24.0f || (t.bold() && pixels >= 18.7f);
                readings.push_back({t.node()->name() + " \"" + t.text() + "\"", c, large ? 3.0 : 4.5});
            }
        }
        draw(g, gl); // the texts back
        return readings;
    }

    /// The 3D title logo: its letters against their rim, and the rim against the sky behind it.
    std::vector<Reading> measureLogo(test_support::GameHostFixture& g, engine::GlRenderer& gl) {
        std::vector<Reading> readings;
        for (LogoPlacement* logo : g.world().findObjectsOfType<LogoPlacement>()) {
            if (!logo->node()->activeInHierarchy()) continue;
            const engine::Image shown = draw(g, gl);
            logo->node()->setActive(false);
            const engine::Image hidden = draw(g, gl);
            logo->node()->setActive(true);
            draw(g, gl);
            std::vector<double> lit, rim, sky;
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x) {
                    if (difference(shown.at(x, y), hidden.at(x, y)) < 60) continue;
                    const double l = luminance(shown.at(x, y));
                    (l > 0.08 ? lit : rim).push_back(l);
                    sky.push_back(luminance(hidden.at(x, y)));
                }
            if (lit.empty() || rim.empty()) continue;
            const auto median = [](std::vector<double> v) {
                std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
                return v[v.size() / 2];
            };
            readings.push_back(
                {"the title logo's letters on their rim", ratio(median(lit), median(rim)), 3.0});
            readings.push_back({"the title logo's rim on the sky", ratio(median(rim), median(sky)), 3.0});
        }
        return readings;
    }

    void check(const std::string& page, const std::vector<Reading>& readings) {
        std::ostringstream table;
        for (const Reading& r : readings) {
            table << "  " << page << ": " << r.what << " " << r.contrast << ":1 (needs " << r.needed << ")\n";
            EXPECT_GE(r.contrast, r.needed) << page << ": " << r.what;
        }
        if (std::getenv("BRICKLOFT_CONTRAST_TABLE")) std::cout << table.str();
        EXPECT_FALSE(readings.empty()) << page << ": something to read";
    }
};

TEST_P(Contrast, EveryTextStandsOutFromWhatIsBehindIt) {
    const Shape& shape = GetParam();
    test_support::GlScreenshotContext context(shape.width, shape.height);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer& gl = context.renderer();
    test_support::GameHostFixture g(test_support::headlessOptions(shape.width, shape.height),
                                    {.window = &context.window(), .renderer = &gl});
    // Each stop is looked at with the game's clock held: nothing moves while texts are hidden.
    const auto look = [&](const std::string& page, bool logo) {
        engine::Time::setTimeScale(0);
        std::vector<Reading> readings = measureTexts(g, gl);
        if (logo) {
            const std::vector<Reading> mark = measureLogo(g, gl);
            readings.insert(readings.end(), mark.begin(), mark.end());
        }
        engine::Time::setTimeScale(1);
        check(page, readings);
    };
    ASSERT_TRUE(g.playUntilHome(180));
    look("home", true);

    UIPage& home = *g.handler().GetCurrMenu();
    ASSERT_TRUE(tapButton(g, home, "ShopButton"));
    g.run(60);
    look("shop", false);
    ASSERT_TRUE(tapButton(g, *g.handler().GetMenu<UIShopMenu>(), "BackButton"));
    g.run(60);

    const engine::Vec2 middle{shape.width * 0.5f, shape.height * 0.5f};
    g.tapAt(middle);
    g.run(40);
    for (int i = 0; i < 4; ++i) {
        game_test::offsetMovingTile(g.stack(), 0);
        g.tapAt(middle);
        g.run(8);
    }
    look("in game at a streak", false);

    game_test::offsetMovingTile(g.stack(), 5.0f);
    g.tapAt(middle);
    ASSERT_TRUE(g.runUntil([] {
        const UILoseMenu* lose = UILoseMenu::instance.get();
        return lose && lose->IsEnabled() && lose->TransitionFactor() > 0.99f;
    }));
    g.run(120); // the coins have landed
    look("lose", false);

    ASSERT_TRUE(tapButton(g, *g.handler().GetMenu<UILoseMenu>(), "LeaderboardButton"));
    g.run(90);
    look("leaderboard", false);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Contrast,
                         ::testing::Values(Shape{"540x1170", 540, 1170}, Shape{"720x720", 720, 720},
                                           Shape{"768x1024", 768, 1024}, Shape{"1280x720", 1280, 720}),
                         test::CaseName());

} // namespace
