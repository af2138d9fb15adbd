// Scene dressing: one background variant per load (random, or forced), the lights and ambient
// colour held every frame, and the sprite that fades out and removes itself.
#include <gtest/gtest.h>

#include <array>

#include "effects/ObjExplosion.h"
#include "engine/host/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "presentation/Background.h"
#include "presentation/BackgroundGradient.h"
#include "presentation/BackgroundHandler.h"
#include "presentation/LightingManager.h"
#include "support/WithNumber.h"

namespace {

// Runs small scenes without a window and checks what the background, lighting and fading
// components have done to them after whole frames. Every test builds its own Rig, which resets the
// shared clock, then adds nodes and components and lets frames() run them. The background tests
// build their scene through backgrounds() and mostly read the outcome with shown(). Random numbers
// come from one shared generator, so tests whose outcome depends on a draw seed it first.
struct Rig {
    engine::World world;
    engine::HeadlessBackend backend;
    engine::App app{world, backend};
    Rig() { engine::Time::reset(); }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }

    // The index is set after the handler is added, so it counts only because the variant is chosen
    // later, when the first frame runs.
    BackgroundHandler* backgrounds(int variants, int forced = -1) {
        engine::SceneNode* root = world.createNode("Backgrounds");
        for (int i = 0; i < variants; ++i)
            world.createNode(test::withNumber("V", i), root)->addComponent<Background>();
        // A child without a Background must not count as a variant. If it did, the random index
        // would be taken modulo one too many.
        world.createNode("NotAVariant", root);
        auto* h = root->addComponent<BackgroundHandler>();
        h->m_nTestBackground = forced;
        return h;
    }
    // Gives the index only when exactly one variant is active. None or several give -2, which
    // differs from the -1 that ShownIndex() returns when there is nothing to show.
    int shown(BackgroundHandler& h) {
        int on = -1, count = 0;
        for (std::size_t i = 0; i < h.m_backgrounds.size(); ++i)
            if (h.m_backgrounds[i]->node()->activeSelf()) {
                on = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? on : -2;
    }
};

TEST(BackgroundHandler, WithASingleVariantThatVariantIsAlwaysShown) {
    // Any number modulo 1 is 0, so no seed may lead to another index or to an empty background.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::seed(seed);
        Rig r;
        BackgroundHandler* h = r.backgrounds(1);
        r.frames(1);
        EXPECT_EQ(r.shown(*h), 0) << "seed " << seed;
    }
}

TEST(BackgroundHandler, AForcedIndexIsShownAndOneOutOfRangeMeansRandom) {
    Rig r;
    BackgroundHandler* forced = r.backgrounds(4, 2);
    r.frames(1);
    EXPECT_EQ(r.shown(*forced), 2);
    EXPECT_EQ(forced->ShownIndex(), 2);

    // The generator is seeded twice with the same value: once to read the draw in advance, once so
    // that the handler gets that same draw. Nothing else may draw in between. A draw of 0.4567,
    // for example, gives 456, and 456 mod 4 is 0.
    engine::Random::seed(5);
    const float u = engine::Random::value();
    engine::Random::seed(5);
    Rig other;
    // Index 7 lies outside the four variants, 0 to 3, so the handler falls back to the random
    // choice.
    BackgroundHandler* random = other.backgrounds(4, 7);
    other.frames(1);
    EXPECT_EQ(other.shown(*random), static_cast<int>(u * 1000.0f) % 4) << "trunc(r x 1000) mod 4";
}

TEST(BackgroundHandler, OverManyLoadsEveryVariantComesUpAboutEvenly) {
    // Seeded once for all the loads, so the counts are the same in every run of the test.
    engine::Random::seed(99);
    std::array<int, 4> counts{};
    for (int load = 0; load < 800; ++load) {
        Rig r;
        BackgroundHandler* h = r.backgrounds(4);
        r.frames(1);
        const int i = r.shown(*h);
        // Stops the test at once, because a negative result would be used as an array index on the
        // next line.
        ASSERT_GE(i, 0);
        ++counts[static_cast<std::size_t>(i)];
    }
    // 1000 divides evenly by 4, so each variant expects 800 / 4 = 200 loads. The margin of 45 is
    // more than three standard deviations, each about 12.
    for (int c : counts)
        EXPECT_NEAR(c, 200, 45);
}

TEST(BackgroundHandler, WithoutVariantsNothingIsShown) {
    Rig r;
    // Even the forced index 0 is out of range when there are no variants, and the handler must not
    // use it.
    BackgroundHandler* h = r.backgrounds(0, 0);
    r.frames(1);
    EXPECT_EQ(h->ShownIndex(), -1);
}

TEST(BackgroundGradient, TheShownVariantPaintsTheMainCamerasSky) {
    Rig r;
    engine::SceneNode* cam = r.world.createNode("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<engine::Camera>();
    engine::SceneNode* root = r.world.createNode("Backgrounds");
    for (int i = 0; i < 3; ++i) {
        engine::SceneNode* v = r.world.createNode(test::withNumber("V", i), root);
        v->addComponent<Background>();
        auto* g = v->addComponent<BackgroundGradient>();
        // Each variant gets its own red value, 0, 0.1 or 0.2, so the colour found on the camera
        // tells which one painted it.
        g->m_top = engine::Rgba(0.1f * static_cast<float>(i), 0, 0, 1);
    }
    root->addComponent<BackgroundHandler>()->m_nTestBackground = 1;
    r.frames(1);
    EXPECT_FLOAT_EQ(camera->backgroundTop.r, 0.1f);
    EXPECT_TRUE(camera->gradientBackground);
}

// The tag is what the manager searches for, so it has to match exactly. The node's name merely
// repeats it.
engine::Light* light(engine::World& world, const char* tag) {
    engine::SceneNode* n = world.createNode(tag);
    n->setTag(tag);
    return n->addComponent<engine::Light>();
}

TEST(LightingManager, HoldsBothLightsAndTheAmbientColourEveryFrame) {
    Rig r;
    engine::Light* one = light(r.world, "LIGHT01");
    engine::Light* two = light(r.world, "LIGHT02");
    auto* m = r.world.createNode("Lighting")->addComponent<LightingManager>();
    m->m_light01Color = {1, 0, 0, 1};
    m->m_light02Color = {0, 1, 0, 1};
    m->m_ambientColor = {0.2f, 0.3f, 0.4f, 1};
    r.frames(1);
    EXPECT_EQ(one->color, engine::Rgba(1, 0, 0, 1));
    EXPECT_EQ(two->color, engine::Rgba(0, 1, 0, 1));
    // Both values are overwritten from outside. One frame later they must be back, which shows
    // that the manager writes them each frame and not only at the start.
    one->color = {0, 0, 0, 1};
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    r.frames(1);
    EXPECT_EQ(one->color, engine::Rgba(1, 0, 0, 1)) << "forced again";
    EXPECT_EQ(engine::RenderSettings::ambientLight, engine::Rgba(0.2f, 0.3f, 0.4f, 1));
}

TEST(LightingManager, AMissingLightTagLeavesThatLightAloneAndStillForcesTheAmbient) {
    Rig r;
    engine::Light* one = light(r.world, "LIGHT01");
    engine::Light* other = light(r.world, "SOMETHING");
    // This light has a tag the manager does not look for. Its grey must survive, or the manager
    // would be colouring lights it did not find by tag.
    other->color = {0.5f, 0.5f, 0.5f, 1};
    auto* m = r.world.createNode("Lighting")->addComponent<LightingManager>();
    m->m_light01Color = {1, 0, 0, 1};
    m->m_light02Color = {0, 0, 1, 1};
    m->m_ambientColor = {0.1f, 0.1f, 0.1f, 1};
    // Two frames, so the missing light is also passed over on a later update.
    r.frames(2);
    EXPECT_EQ(m->m_light02.get(), nullptr);
    EXPECT_EQ(one->color, engine::Rgba(1, 0, 0, 1));
    EXPECT_EQ(other->color, engine::Rgba(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(engine::RenderSettings::ambientLight, engine::Rgba(0.1f, 0.1f, 0.1f, 1));
}

TEST(ObjExplosion, FadesAHundredthPerFrameAndRemovesItselfAfterAbout459Frames) {
    Rig r;
    engine::SceneNode* n = r.world.createNode("Flash");
    n->addComponent<engine::MeshFilter>(engine::unitQuad());
    engine::Material m;
    m.color = {1, 0.5f, 0.25f, 1};
    auto* renderer = n->addComponent<engine::MeshRenderer>(m);
    auto* fx = n->addComponent<ObjExplosion>();
    r.frames(100);
    // Each frame multiplies the alpha by 0.99, which leaves about 0.366 after 100 frames. The
    // colour channels stay as they are.
    EXPECT_NEAR(renderer->material.color.a, std::pow(0.99f, 100.0f), 1e-3f);
    EXPECT_FLOAT_EQ(renderer->material.color.g, 0.5f);
    // Starts the fade again from full alpha at a new place, so the frames counted below begin here
    // and the first 100 do not matter.
    fx->Explosion({1, 2, 3});
    EXPECT_FLOAT_EQ(renderer->material.color.a, 1.0f);
    EXPECT_EQ(n->position(), engine::Vec3(1, 2, 3));
    // The reference becomes empty when the node is destroyed. The plain pointer would dangle and
    // could not end the loop.
    engine::Ref<engine::SceneNode> ref(n);
    int frames = 0;
    // The limit of 1000 frames ends the loop even if the node never removes itself.
    while (ref && frames < 1000) {
        r.frames(1);
        ++frames;
    }
    // 0.99 to the power of 458 is still just above 0.01 and to the power of 459 just below it, so
    // the node goes when its alpha has dropped to about a hundredth.
    EXPECT_NEAR(frames, 459, 2);
}

} // namespace
