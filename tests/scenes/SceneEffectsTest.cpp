// The game scene's dressing and effects, headless: sparkles and a glow on perfect drops, dust where
// rubble lands, the mascot's states, and the title logo's place on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "anim/PWSkelAnimationController.h"
#include "core/PlayerPrefs.h"
#include "effects/CombineEffect.h"
#include "effects/EffectHelper.h"
#include "effects/MovEffect.h"
#include "effects/ObjExplosion.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/host/App.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "game/DustPuffPool.h"
#include "game/MascotBinding.h"
#include "game/MovingTile.h"
#include "game/PerfectSparkle.h"
#include "game/TheStack.h"
#include "presentation/StackLogo.h"
#include "presentation/TowerFraming.h"
#include "scenes/IngameScene.h"
#include "scenes/MascotContent.h"
#include "scenes/TitleLogo.h"
#include "support/RecordingGamesService.h"
#include "tagfile/TagFile.h"

namespace {

using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;

// Builds the game scene in a headless app over an in-memory preference store and checks it by
// looking at nodes, emitters and cameras after a counted number of frames. Input goes in as an
// injected tap that one tick consumes; the first tap only starts the run, so dropAt() must follow
// it. The tests treat 60 frames as one second and step in whole frames, which makes the moments
// they look at repeatable. Time, Input, Screen and PlayerPrefs are shared by the whole process:
// the constructor resets or installs what it needs, and the tests that change the screen size put
// it back.
struct EffectsWorld {
    engine::LogCapture log;
    engine::MemoryPreferenceStore prefs;
    test::RecordingGamesService games;
    engine::World world;
    engine::HeadlessBackend backend;
    engine::PhysicsSystem physics{world};
    engine::NullRenderer renderer;
    engine::RenderSystem render{world, renderer};
    engine::SkeletonSystem skeletons{world};
    engine::ParticleSystem particles{world, render};
    engine::App app{world, backend};

    /// The game scene loaded, after `warmup` frames (the tower has risen, the logo has glided in).
    explicit EffectsWorld(int warmup = 240) {
        // The clock and pending input are global, so what an earlier test left there must go
        // before the scene runs its first frame.
        engine::Time::reset();
        engine::Input::reset();
        // Installed before the scene loads, so that a preference read during loading already comes
        // from this world's own store.
        PlayerPrefs::Install(&prefs);
        app.addSystem(&physics);
        app.addSystem(&render);
        app.addSystem(&skeletons);
        app.addSystem(&particles);
        IngameScene::Register(world);
        world.loadScene(IngameScene::NAME);
        frames(warmup);
    }
    // A destructor's body runs before the members are destroyed, so PlayerPrefs lets go of the
    // store while it still exists.
    ~EffectsWorld() { PlayerPrefs::Install(nullptr); }
    TheStack& stack() const { return *TheStack::instance; }
    // The count must not be negative: the cast to an unsigned type would turn -1 into a
    // practically endless run.
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
    // Runs exactly one frame, so a test that needs to see what follows from the tap has to add
    // frames of its own.
    void tap() {
        engine::Input::injectTap({360, 400});
        app.tick();
    }
    // The offset decides the outcome: 0 is a perfect drop that raises the combo, 0.3 cuts the tile
    // and lets rubble fall. The tile is placed first because the tap drops it from where it
    // stands.
    void dropAt(float offset) {
        game_test::offsetMovingTile(stack(), offset);
        tap();
    }
    PerfectSparkle* sparkle() { return world.findObjectOfType<PerfectSparkle>(); }
    /// Particles of the playing sparkle effects' parts named `part`.
    int sparkleParticles(const char* part) {
        // Empty pool slots and inactive effects are skipped, and an effect without a part of that
        // name adds nothing. A misspelled name therefore also gives 0, which is why the tests pair
        // a zero with a count above zero for the same part.
        int n = 0;
        for (const auto& e : sparkle()->m_pool)
            if (e && e->node()->activeSelf())
                if (EffectHelper* h = e->GetEffectHelperByName(part))
                    n += h->getComponent<engine::ParticleEmitter>()->particleCount();
        return n;
    }
};

// Follows one perfect drop through its whole life: burst after 2 frames, glitter after 22,
// everything put away after 142.
TEST(SceneEffects, APerfectDropBurstsSparklesOffTheTileAndLeavesAGlowOnItsTop) {
    EffectsWorld w;
    w.tap(); // starts the run
    EXPECT_EQ(w.sparkleParticles(PerfectSparkle::BURST_PART), 0);
    // Taken before the drop, because the glow is looked for on the tile that was dropped, while
    // MovingTile() gives the one waiting to be dropped.
    SceneNode* tile = w.stack().MovingTile();
    w.dropAt(0);
    // The burst expected below contains the per-combo share once, which only holds for a combo of
    // 1.
    ASSERT_EQ(w.stack().m_nCombo, 1);
    w.frames(2);
    EXPECT_EQ(w.sparkleParticles(PerfectSparkle::BURST_PART),
              PerfectSparkle::BURST_MIN + PerfectSparkle::BURST_PER_COMBO)
        << "the burst grows with the combo";
    const SceneNode* glow = tile->findChild("PerfectGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->activeInHierarchy());
    // The tile's position is its middle, so half a tile height above it is the top face.
    EXPECT_NEAR(glow->position().y, tile->position().y + w.stack().m_fStackHeigh * 0.5f, 0.01f);
    w.frames(20);
    EXPECT_GT(w.sparkleParticles("Rise"), 0) << "the glitter rises after the burst";
    w.frames(120);
    // A sum of 0 could also come from effects that are still active but have run empty, so the
    // loop below checks the nodes themselves.
    EXPECT_EQ(w.sparkleParticles(PerfectSparkle::BURST_PART) + w.sparkleParticles("Rise"), 0);
    for (const auto& e : w.sparkle()->m_pool)
        EXPECT_FALSE(e->node()->activeSelf()) << "put away once finished";
}

// Twelve perfect drops in a row, one frame apart, ask for more particles than the emitter may
// hold.
TEST(SceneEffects, ALongComboBurstIsHeldToTheBudget) {
    EffectsWorld w;
    w.tap();
    for (int i = 0; i < 12; ++i)
        w.dropAt(0);
    w.frames(2);
    EXPECT_EQ(w.stack().m_nCombo, 12);
    // The test does not rely on which pool entry served the last drop: it takes the fullest burst
    // of them all.
    int largest = 0;
    for (const auto& e : w.sparkle()->m_pool) {
        auto* burst =
            e->GetEffectHelperByName(PerfectSparkle::BURST_PART)->getComponent<engine::ParticleEmitter>();
        // 48 * 0.85 is 40.8, and the fraction is dropped.
        EXPECT_EQ(burst->maxParticles(), 40) << "85 % of the authored 48";
        largest = std::max(largest, burst->particleCount());
    }
    // Exactly the cap, not merely below it: the burst filled its budget and was held there.
    EXPECT_EQ(largest, 40);
}

TEST(SceneEffects, RubbleRaisesDustWhereItLeavesTheBottomOfTheScreen) {
    EffectsWorld w;
    w.tap();
    w.dropAt(0.3f); // a cut: rubble falls
    DustPuffPool* dust = w.world.findObjectOfType<DustPuffPool>();
    ASSERT_NE(dust, nullptr);
    ASSERT_EQ(dust->m_pool.size(), static_cast<std::size_t>(DustPuffPool::POOL));
    SceneNode* rubble = w.world.findNode("Rubble");
    ASSERT_NE(rubble, nullptr);
    // Kept as a value before the fall, so the comparison with the chips' tint further down does
    // not touch the rubble node again.
    const engine::Rgba chips = DustPuffPool::ChipColor(*rubble);
    CombineEffect* puffed = nullptr;
    // One frame at a time, so the puff is caught on the first frame it plays and its position is
    // the one where it was raised. After 240 frames, four seconds, the search gives up and the
    // assertion reports it.
    for (int i = 0; i < 240 && !puffed; ++i) {
        w.frames(1);
        for (const auto& p : dust->m_pool)
            if (p->node()->activeSelf() && p->IsPlaying()) puffed = p.get();
    }
    ASSERT_NE(puffed, nullptr) << "the rubble fell out of view";
    // Where a player sees it: on the screen, at its bottom edge.
    const Vec3 seen = engine::Camera::main()->worldToScreenPoint(puffed->node()->position());
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    EXPECT_GT(seen.x, 0.0f);
    EXPECT_LT(seen.x, width);
    EXPECT_GE(seen.y, 0.0f) << "not below the screen";
    EXPECT_LT(seen.y, height * 0.1f) << "at the bottom edge";
    // One more frame lets the emitters of the puff that has just begun put out their particles
    // before they are counted.
    w.frames(1);
    int particles = 0;
    for (const auto& e : puffed->m_particles) {
        particles += e->particleCount();
        // The emitter on the puff's own node is counted but left out of the tint check; only
        // emitters on its other nodes must carry the rubble's colour.
        if (e->node() != puffed->node()) {
            EXPECT_EQ(e->tint, chips) << "chips of the rubble's colour";
        }
    }
    EXPECT_GT(particles, 10) << "dust and chips";
    // The piece lands on the catcher far below the screen: no second, unseen puff.
    for (int i = 0; i < 180 && w.world.findNode("Rubble"); ++i)
        w.frames(1);
    EXPECT_EQ(w.world.findNode("Rubble"), nullptr) << "removed by the catcher";
    // Counted right when the loop above finds the rubble gone, when a puff raised by the landing
    // would still be playing.
    int playing = 0;
    for (const auto& p : dust->m_pool)
        playing += p->node()->activeSelf() && p->IsPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 0);
    w.frames(120);
    EXPECT_FALSE(puffed->node()->activeSelf()) << "switched off once settled";
}

// Watches the mascot through the controller's last state, first at rest on the waiting tile and
// then through its exit.
TEST(SceneEffects, TheMascotIdlesOnTheWaitingTileAndLeavesWhenTheRunStarts) {
    EffectsWorld w;
    SceneNode* mascot = w.world.findNode("MascotAnchor/Mascot");
    ASSERT_NE(mascot, nullptr);
    auto* controller = mascot->getComponent<PW::PWSkelAnimationController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_sLastState, MascotBinding::IDLE);
    // IsIdle() is false while the state called IDLE runs, so it must not be read as a test for
    // that state.
    EXPECT_FALSE(controller->IsIdle());
    // SPOT is in the tile's own space. The transformed point is compared with the mascot's parent,
    // the anchor, since the mascot itself may move within it while animating.
    const Vec3 top = w.stack().MovingTile()->transformPoint(MascotBinding::SPOT);
    EXPECT_NEAR(glm::distance(mascot->parent()->position(), top), 0.0f, 1e-3f) << "riding the tile";
    // Twelve seconds, so a state that ended by itself would have been left by now.
    w.frames(60 * 12);
    EXPECT_EQ(controller->m_sLastState, MascotBinding::IDLE) << "the idle state runs for good";

    w.tap();
    w.frames(1); // the tap starts the run after the updates; the mascot sees it in the next frame
    EXPECT_EQ(controller->m_sLastState, MascotBinding::LEAVE);
    int frames = 0;
    // The limit of 180 frames keeps a mascot that never leaves from hanging the test.
    while (mascot->activeInHierarchy() && frames < 180) {
        w.frames(1);
        ++frames;
    }
    EXPECT_FALSE(mascot->activeInHierarchy()) << "switched off once gone";
    // The tolerance allows 48 to 72 frames.
    EXPECT_NEAR(frames / 60.0f, 1.0f, 0.2f) << "its jump takes about a second";
}

// Needs no scene: it reads the script and the skeleton as data, so a renamed animation shows up
// here and not as a mascot that stands still.
TEST(SceneEffects, TheMascotsScriptHasItsThreeStatesAndEveryAnimationItNames) {
    PW::TagFile file;
    ASSERT_EQ(file.LoadFromData(MascotContent::Script()), 0);
    const auto skeleton = MascotContent::Skeleton();
    ASSERT_TRUE(skeleton->validate().empty());
    int states = 0;
    // Each directory below the root is one state of the script.
    for (const auto& dir : file.GetRoot().GetDirs()) {
        ++states;
        for (const auto& line : dir->GetLines()) {
            // Only these two commands name an animation, as their first argument; other lines have
            // nothing to look up.
            if (line->m_name != "ANIM" && line->m_name != "ANIM_LAST") continue;
            std::string name;
            ASSERT_TRUE(line->GetArgString(0, name));
            // The lookup gives an index, and a negative one means the skeleton has no such
            // animation.
            EXPECT_GE(skeleton->findAnimation(name), 0) << name;
        }
    }
    EXPECT_EQ(states, 3);
}

TEST(SceneEffects, TheLogoIsOnlyInItsOwnCamerasViewAndSwitchesOffAfterTheStart) {
    EffectsWorld w;
    StackLogo* logo = w.world.findObjectOfType<StackLogo>();
    ASSERT_NE(logo, nullptr);
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    // The scene's camera must lack the logo's layer bit, or the letters would be drawn a second
    // time through it.
    EXPECT_FALSE(main->cullingMask & engine::Camera::layerBit(TitleLogo::LAYER));
    for (const auto& m : logo->m_meshes)
        EXPECT_EQ(m->node()->layer(), TitleLogo::LAYER);
    EXPECT_EQ(logo->m_meshes.size(), 18u) << "one mesh per letter and one for its rim";
    // Counted while the logo is up, so that the camera missing after the start can be told from
    // the difference.
    const std::size_t cameras = engine::Camera::enabledCameras().size();
    w.tap();
    w.frames(90);
    EXPECT_FALSE(logo->node()->activeInHierarchy());
    EXPECT_EQ(engine::Camera::enabledCameras().size(), cameras - 1) << "its camera went off with it";
}

struct ShapeCase {
    const char* name;
    int width, height;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class LogoOnEveryShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    /// The enabled camera that is not the scene's: the logo's own.
    static engine::Camera* LogoCamera() {
        // Gives null when only the scene's camera is enabled, and the last one found if there were
        // several others, so it relies on the logo's being the only extra camera.
        engine::Camera* found = nullptr;
        for (engine::Camera* c : engine::Camera::enabledCameras())
            if (c != engine::Camera::main()) found = c;
        return found;
    }
};

/// The logo's letters on screen (pixels, origin lower left) while it floats, and the highest point
/// of the tower's top tiles.
TEST_P(LogoOnEveryShape, StaysOnScreenAndClearOfTheTowerTop) {
    const ShapeCase& shape = GetParam();
    const int savedW = engine::Screen::width(), savedH = engine::Screen::height();
    // Set before the world is built, so that the scene is framed for this shape from its first
    // frame. The inner block then ends the world before the old size returns.
    engine::Screen::setSize(shape.width, shape.height);
    {
        EffectsWorld w;
        StackLogo* logo = w.world.findObjectOfType<StackLogo>();
        ASSERT_NE(logo, nullptr);
        engine::Camera* logoCamera = LogoCamera();
        ASSERT_NE(logoCamera, nullptr);
        const float width = static_cast<float>(shape.width), height = static_cast<float>(shape.height);

        // The bounds start inside out, so the first vertex replaces both; the tower's top starts
        // below any real pixel for the same reason.
        Vec2 lo(1e9f), hi(-1e9f);
        float towerTop = -1e9f;
        for (int sample = 0; sample < 40; ++sample) { // eight seconds: the float's whole cycle
            w.frames(12);
            for (const auto& m : logo->m_meshes) {
                const engine::Mat4& toWorld = m->node()->localToWorld();
                for (const Vec3& p : m->mesh().positions) {
                    // The fourth component of 1 makes the matrix apply its translation as well as
                    // its rotation and scale.
                    const Vec3 s = logoCamera->worldToScreenPoint(Vec3(toWorld * engine::Vec4(p, 1)));
                    lo = glm::min(lo, Vec2(s));
                    hi = glm::max(hi, Vec2(s));
                }
            }
            // The waiting tile and the one below it (the tower's top), every corner.
            TheStack& stack = w.stack();
            // The tiles sit in a ring of 40 where the next index holds the tile below, so index 39
            // wraps to 0.
            for (SceneNode* tile : {stack.MovingTile(), stack.theStack[(stack.m_nStackIndex + 1) % 40].get()})
                for (int c = 0; c < 8; ++c) {
                    // The three bits of c pick the signs of a unit cube's corner: c = 5, binary
                    // 101, gives (0.5, -0.5, 0.5).
                    const Vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
                    // The tower is measured through the scene's camera and the letters through
                    // their own; the results compare because both are pixels of the same screen.
                    towerTop = std::max(
                        towerTop, engine::Camera::main()->worldToScreenPoint(tile->transformPoint(corner)).y);
                }
        }
        // On a 720 pixel wide screen these margins keep the letters between 21.6 and 698.4.
        EXPECT_GT(lo.x, width * 0.03f) << "left edge";
        EXPECT_LT(hi.x, width * 0.97f) << "right edge";
        EXPECT_LT(hi.y, height * 0.97f) << "top edge";
        EXPECT_GT(lo.y, towerTop + height * 0.02f) << "clear of the tower's top";
        // The band above the tower is a fixed share of the height: a wide screen gets a short title.
        EXPECT_GT(hi.x - lo.x, std::min(width * 0.5f, height * 0.3f)) << "a title, not a footnote";
    }
    engine::Screen::setSize(savedW, savedH);
}

/// The letters' horizontal extent on screen (pixels), seen through the logo's own camera.
Vec2 logoSpan(const StackLogo& logo, const engine::Camera& camera) {
    // Not a point: x holds the leftmost pixel and y the rightmost. A logo without vertices would
    // return the inside-out start values.
    Vec2 span(1e9f, -1e9f);
    for (const auto& m : logo.m_meshes) {
        const engine::Mat4& toWorld = m->node()->localToWorld();
        for (const Vec3& p : m->mesh().positions) {
            const float x = camera.worldToScreenPoint(Vec3(toWorld * engine::Vec4(p, 1))).x;
            span = Vec2(std::min(span.x, x), std::max(span.y, x));
        }
    }
    return span;
}

/// The glide carries every letter in from beyond the right edge and out beyond the left one: the
/// first frame drawn and the last one show nothing of the logo.
TEST_P(LogoOnEveryShape, GlidesInFromAndOutToFullyOffScreen) {
    const ShapeCase& shape = GetParam();
    const int savedW = engine::Screen::width(), savedH = engine::Screen::height();
    engine::Screen::setSize(shape.width, shape.height);
    {
        // With the usual 240 frames of warmup the glide in would already be over.
        EffectsWorld w(1); // the scene's first frame
        StackLogo* logo = w.world.findObjectOfType<StackLogo>();
        ASSERT_NE(logo, nullptr);
        engine::Camera* logoCamera = LogoCamera();
        ASSERT_NE(logoCamera, nullptr);
        const float width = static_cast<float>(shape.width);

        const Vec2 first = logoSpan(*logo, *logoCamera);
        int framesIn = 0;
        // The logo comes from the right, so its right edge is the last to enter; once that is
        // within the width the whole title is in view.
        while (logoSpan(*logo, *logoCamera).y > width && framesIn < 600) {
            w.frames(1);
            ++framesIn;
        }
        w.frames(60);
        const Vec2 rest = logoSpan(*logo, *logoCamera);
        w.tap();
        // Starts at the resting place, so if the logo were off at once the check for the left side
        // would fail instead of reading an unset value.
        Vec2 last = rest;
        int framesOut = 0;
        while (logo->node()->activeInHierarchy() && framesOut < 600) {
            // Measured before the step, so after the loop it holds the last frame on which the
            // logo was still active.
            last = logoSpan(*logo, *logoCamera);
            w.frames(1);
            ++framesOut;
        }
        std::cout << shape.width << "x" << shape.height << ": first [" << first.x << ", " << first.y
                  << "] rest [" << rest.x << ", " << rest.y << "] last [" << last.x << ", " << last.y
                  << "] in " << framesIn << " frames, out " << framesOut << "\n";
        // The left edge lies beyond the screen's right side, so no part can be visible; on the way
        // out the right edge must be left of 0.
        EXPECT_GT(first.x, width) << "the first frame shows nothing of it";
        EXPECT_LT(last.y, 0.0f) << "the last frame shows nothing of it";
        EXPECT_FALSE(logo->node()->activeInHierarchy()) << "it switched off";
        EXPECT_LT(framesIn, 90) << "wholly in view within a second and a half";
        EXPECT_LT(framesOut, 150) << "gone within two and a half seconds";
    }
    engine::Screen::setSize(savedW, savedH);
}

// GoogleTest takes only letters, digits and underscores in a case name, hence 19_5 for 19.5.
INSTANTIATE_TEST_SUITE_P(Shapes, LogoOnEveryShape,
                         ::testing::Values(ShapeCase{"Portrait9x16", 720, 1280},
                                           ShapeCase{"Tall9x19_5", 720, 1560},
                                           ShapeCase{"Tablet3x4", 960, 1280},
                                           ShapeCase{"Landscape16x9", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneEffects, WhenTheScreenChangesTheLogoIsPlacedAgainFromTheCamerasView) {
    const int savedW = engine::Screen::width(), savedH = engine::Screen::height();
    engine::Screen::setSize(720, 1280);
    {
        EffectsWorld w;
        StackLogo* logo = w.world.findObjectOfType<StackLogo>();
        // Copied, because the logo rewrites its resting place when it is placed again.
        const Vec3 before = logo->m_orgPos;
        const float scale = logo->node()->localScale().x;
        // A framing for another shape that leaves the title less room: the tower's top sits higher.
        engine::Camera::main()->getComponent<TowerFraming>()->m_fTitleBand *= 0.75f;
        // Changed while the scene is running: the new size is what makes the logo take up the
        // smaller band set above.
        engine::Screen::setSize(720, 1400);
        w.frames(120);
        EXPECT_LT(logo->node()->localScale().x, scale * 0.95f) << "a lower band";
        EXPECT_GT(logo->m_orgPos.y, before.y) << "its middle is higher";
        // m_pos is where the logo is now and m_orgPos where it rests, so nearly equal values mean
        // the move has finished within the 120 frames.
        EXPECT_NEAR(glm::distance(logo->m_pos, logo->m_orgPos), 0.0f, 1e-2f) << "settled at the new place";
    }
    engine::Screen::setSize(savedW, savedH);
}

} // namespace
