// The title logo: glides in from the right, settles and floats without a run, pulses between cyan
// and blue, and glides out and switches off once the run has started.
#include <gtest/gtest.h>

#include <cmath>

#include "../game/GameTestSupport.h"
#include "presentation/StackLogo.h"
#include "util/Math.h"

namespace {

using engine::Rgba8;
using engine::Vec3;

// The node is placed and its letter added before StackLogo is attached, because the logo takes its
// resting place and gathers its meshes as it wakes: the first test reads both without running a
// frame. The rig above the logo gives it a parent, so that its sway can be checked as a local
// rotation.
struct LogoWorld : game_test::TowerWorld {
    engine::SceneNode* root = nullptr;
    engine::MeshFilter* letter = nullptr;
    StackLogo* logo = nullptr;

    LogoWorld() {
        engine::SceneNode* rig = world.createNode("Rig");
        root = world.createNode("Logo", rig);
        root->setPosition({2, 3, 4});
        engine::SceneNode* l = world.createNode("Letter", root);
        letter = l->addComponent<engine::MeshFilter>(engine::unitCube());
        logo = root->addComponent<StackLogo>();
    }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
    // The first vertex stands for the whole letter. The mesh must already have colours, since
    // front() on an empty list is undefined.
    Rgba8 colour() const { return letter->mesh().colors.front(); }
};

// The distance still to go shrinks to nine tenths each frame: 10, 9, 8.1, 7.29.
TEST(StackLogo, StartsTenUnitsRightOfItsPlaceAndGlidesInATenthOfTheWayPerFrame) {
    LogoWorld w;
    EXPECT_EQ(w.logo->m_orgPos, Vec3(2, 3, 4));
    EXPECT_EQ(w.root->position(), Vec3(12, 3, 4));
    EXPECT_EQ(w.logo->m_meshes.size(), 1u);
    const float expected[] = {9.0f, 8.1f, 7.29f};
    for (float e : expected) {
        w.frames(1);
        // m_pos is measured and not the node's position, which also carries the float offset.
        EXPECT_NEAR(w.logo->m_pos.x - 2, e, 1e-4f);
    }
}

TEST(StackLogo, ALongerGlideStartsFartherOffAndKeepsTheTenthOfTheWayPaceBothWays) {
    game_test::TowerWorld tower;
    engine::SceneNode* root = tower.world.createNode("Logo", tower.world.createNode("Rig"));
    root->setPosition({2, 3, 4});
    tower.world.createNode("Letter", root)->addComponent<engine::MeshFilter>(engine::unitCube());
    // An inactive node puts off the logo's waking, which leaves time to set m_fGlide before the
    // start position is worked out as 2 + 30 = 32.
    root->setActive(false);
    auto* logo = root->addComponent<StackLogo>();
    logo->m_fGlide = 30.0f; // set before the logo wakes, as its placement does
    root->setActive(true);
    EXPECT_EQ(root->position(), Vec3(32, 3, 4));
    tower.app.run(1);
    EXPECT_NEAR(logo->m_pos.x - 2, 27.0f, 1e-3f) << "a tenth of 30, not a capped 1";
    // After 200 more frames the rest of the glide is far below a millionth of a unit, so the way
    // out starts from x = 2 and its first step is a tenth of 30.
    tower.app.run(200);
    tower.stack->m_bStarted = true;
    tower.app.run(1);
    EXPECT_NEAR(logo->m_pos.x - 2, -3.0f, 1e-2f) << "out: a tenth of the way too";
    tower.app.run(120);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_NEAR(logo->m_pos.x, 2.0f - 30.0f, 0.01f);
}

TEST(StackLogo, ItsPositionIsTheBasePlusTheLastFramesFloatAndItSwaysInItsParentsFrame) {
    LogoWorld w;
    w.frames(5);
    // Saved before the frame runs: the frame places the node with this offset and only then works
    // out the next one from the new time.
    const Vec3 offset = w.logo->m_offset;
    const float before = engine::Time::time();
    w.frames(1);
    EXPECT_NEAR(glm::distance(w.root->position(), w.logo->m_pos + offset), 0.0f, 1e-4f);
    const float t = engine::Time::time();
    EXPECT_GT(t, before);
    EXPECT_NEAR(glm::distance(w.logo->m_offset, StackLogo::FloatOffset(t)), 0.0f, 1e-5f);
    const Vec3 sway = StackLogo::SwayAngles(t);
    const Vec3 euler = w.root->localEulerAngles();
    EXPECT_NEAR(euler.x, sway.x, 1e-2f);
    EXPECT_NEAR(euler.y, sway.y, 1e-2f);
}

TEST(StackLogo, WithoutARunItSettlesAtItsPlaceAndKeepsFloatingForever) {
    LogoWorld w;
    w.frames(600);
    EXPECT_TRUE(w.root->activeSelf());
    EXPECT_NEAR(glm::distance(w.logo->m_pos, w.logo->m_orgPos), 0.0f, 1e-3f);
    const Vec3 a = w.root->position();
    w.frames(30);
    EXPECT_GT(glm::distance(a, w.root->position()), 0.01f) << "still floating";
    EXPECT_LT(glm::distance(w.root->position(), w.logo->m_orgPos), 0.6f) << "within the float's reach";
}

TEST(StackLogo, TheColourPulsesFromCyanToBlueWithAPeriodOfPi) {
    LogoWorld w;
    // Called by hand, so that the starting colour can be read before any frame runs.
    w.logo->start();
    EXPECT_EQ(w.colour(), (Rgba8{0, 255, 0, 255})) << "green before the first frame";
    for (int frame = 0; frame < 200; ++frame) {
        w.frames(1);
        // The sine is mapped to 0..1. At m_stateTime = pi/4 k is 1 and the letter is BLUE, at 3
        // pi/4 k is 0 and it is CYAN. The 200 frames last 3.33 seconds, a little over one period.
        const float k = std::sin(w.logo->m_stateTime * 2.0f) * 0.5f + 0.5f;
        const Rgba8 expected = engine::toRgba8(StackLogo::CYAN + (StackLogo::BLUE - StackLogo::CYAN) * k);
        ASSERT_EQ(w.colour(), expected) << "frame " << frame;
    }
    // Half a period after the bluest moment it is cyan again.
    EXPECT_NEAR(w.logo->m_stateTime, 200.0f / 60.0f, 1e-3f);
}

TEST(StackLogo, OnceTheRunHasStartedItGlidesOutToTheLeftAndSwitchesOff) {
    LogoWorld w;
    w.frames(120);
    w.stack->m_bStarted = true;
    int frames = 0;
    float lowest = 1e9f;
    // The cap of 600 frames ends the loop even if the logo never switches off. At a tenth of the
    // way per frame it comes within 0.01 of its goal after about 66 frames, so the limit of 120
    // below leaves room.
    while (w.root->activeSelf() && frames < 600) {
        w.frames(1);
        ++frames;
        lowest = std::min(lowest, w.logo->m_pos.x);
    }
    EXPECT_FALSE(w.root->activeSelf());
    EXPECT_LT(frames, 120) << "it leaves within two seconds";
    EXPECT_NEAR(w.logo->m_pos.x, 2.0f - 10.0f, 0.01f);
    EXPECT_GT(lowest, 2.0f - 10.0f - 0.01f) << "it never overshoots";
    const Vec3 gone = w.logo->m_pos;
    w.frames(60);
    EXPECT_EQ(w.logo->m_pos, gone) << "switched off, it is not updated any more";
}

} // namespace
