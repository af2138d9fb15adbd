// Tile colours: the four-colour loop, its exact ends, byte truncation and the levels' painting.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTestSupport.h"

namespace {

using engine::Rgba8;
using game_test::kPalette;
using game_test::TowerWorld;

const Rgba8 A{200, 0, 0, 255}, B{0, 200, 0, 255}, C{0, 0, 200, 255}, D{100, 100, 100, 255};

TEST(Lerp4, HitsEachColourAtItsQuarterAndClosesTheLoop) {
    struct Case {
        float t;
        Rgba8 expected;
    } cases[] = {{0.0f, A},
                 {0.25f, B},
                 {0.5f, C},
                 {0.75f, D},
                 {1.0f, A},
                 // halfway along each leg, alpha blended too
                 {0.125f, {100, 100, 0, 255}},
                 {0.375f, {0, 100, 100, 255}},
                 {0.625f, {50, 50, 150, 255}},
                 {0.875f, {150, 50, 50, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(TheStack::Lerp4(A, B, C, D, c.t), c.expected);
    }
}

TEST(Lerp4, EndsAreExactForEveryByteValue) {
    // A blend written as x + (y - x) f can land a hair under y and truncate to y - 1.
    for (int x = 0; x < 256; x += 3)
        for (int y = 0; y < 256; ++y) {
            const Rgba8 from{static_cast<std::uint8_t>(x), 0, 0, 255};
            const Rgba8 to{static_cast<std::uint8_t>(y), 0, 0, 255};
            ASSERT_EQ(TheStack::Lerp4(to, to, from, from, 1.0f).r, y) << x << " -> " << y;
            ASSERT_EQ(TheStack::Lerp4(to, from, from, from, 0.0f).r, y) << x << " -> " << y;
        }
}

TEST(Lerp4, TruncatesTowardZeroAndClampsTheFactor) {
    const Rgba8 black{0, 0, 0, 0}, white{255, 255, 255, 255};
    // 0.999 of the way to 255 is 254.7: truncated, not rounded.
    EXPECT_EQ(TheStack::Lerp4(black, white, black, black, 0.999f * 0.25f).r, 254);
    EXPECT_EQ(engine::toRgba8({0.999f, 0.5f, 1.2f, -0.1f}), (Rgba8{254, 127, 255, 0}));
    // Outside 0..1 the last leg's factor is clamped.
    EXPECT_EQ(TheStack::Lerp4(A, B, C, D, 3.0f), A);
    EXPECT_EQ(TheStack::Lerp4(A, B, C, D, -1.0f), A);
}

TEST(ColorMesh, PaintsEveryVertexWithTheLevelsColourAndRemembersIt) {
    TowerWorld t;
    TheStack& s = *t.stack;
    engine::MeshFilter* mesh = t.moving()->getComponent<engine::MeshFilter>();
    const struct {
        int level;
        Rgba8 expected;
    } levels[] = {
        {0, kPalette[2]},        // t = 0.5: exactly P2
        {1, {49, 49, 150, 255}}, // t = 0.624: a quarter of the way from P2 to P3, truncated
        {6, {199, 0, 0, 255}},   // t = 0.9987: P3 -> P0, all but there
        {13, {0, 43, 156, 255}}, // past P2 again, now towards P1
        {19, {199, 0, 0, 255}},  // t = 0.0003: P0 from the P1 side
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        s.m_nScoreCount = l.level;
        s.ColorMesh(mesh);
        ASSERT_EQ(mesh->mesh().colors.size(), mesh->vertexCount());
        for (const Rgba8& c : mesh->mesh().colors)
            ASSERT_EQ(c, l.expected);
        EXPECT_EQ(s.m_lastColor, engine::toRgba(l.expected));
    }
}

TEST(ColorMesh, EachRingTileStartsInTheColourOfTheLevelItWillTake) {
    TowerWorld t(6);
    // Child i is painted as level 5 - i: the first moving tile (the last child) is P2, and the foot
    // (child 4), which moves up first, already wears level 1.
    std::vector<std::vector<Rgba8>> before;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TheStack probe;
        probe.m_gameColors = kPalette;
        probe.m_nScoreCount = 5 - i;
        engine::MeshFilter expected(engine::unitCube());
        probe.ColorMesh(&expected);
        before.push_back(t.tower->child(i)->getComponent<engine::MeshFilter>()->mesh().colors);
        EXPECT_EQ(before.back(), expected.mesh().colors);
    }
    ASSERT_FALSE(before[5].empty());
    EXPECT_EQ(before[5].front(), kPalette[2]);

    t.freezeSwing();
    t.stack->m_bStarted = true;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        t.tap();
        t.app.tick();
        EXPECT_EQ(t.moving(), t.tower->child(5 - level));
        EXPECT_EQ(t.moving()->getComponent<engine::MeshFilter>()->mesh().colors, before[5 - level]);
    }
}

TEST(ColorMesh, RubbleTakesTheColourOfTheTileItWasCutFrom) {
    TowerWorld t;
    TheStack& s = *t.stack;
    s.m_nScoreCount = 7;
    s.ColorMesh(t.moving()->getComponent<engine::MeshFilter>());
    t.offsetMovingTile(0.2f);
    ASSERT_TRUE(s.PlaceTile());
    ASSERT_EQ(t.rubble().size(), 1u);
    EXPECT_EQ(t.rubble()[0]->getComponent<engine::MeshFilter>()->mesh().colors,
              t.moving()->getComponent<engine::MeshFilter>()->mesh().colors);
}

} // namespace
