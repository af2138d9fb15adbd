// The shipped game felt: a perfect drop asks for a short pulse and a lost run for a long one, the
// settings bar's vibration switch silences both and is stored like the sound switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHost.h"
#include "core/HapticFeedback.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "support/GameHostFixture.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UISettingsBar.h"

namespace {

using Pulse = engine::RecordingHaptics::Pulse;
using test_support::GameHostFixture;

/// "P" for a perfect drop's pulse, "M" for a miss's, "?" for any other: the sequence at a glance.
std::string kinds(const std::vector<Pulse>& pulses) {
    std::string s;
    // Strength and length must both match, so a pulse with the perfect drop's strength but the
    // miss's length reads as '?' and fails any comparison with "P" or "M".
    for (const Pulse& p : pulses) {
        if (p.strength == HapticFeedback::PERFECT_STRENGTH && p.milliseconds == HapticFeedback::PERFECT_MS)
            s += 'P';
        else if (p.strength == HapticFeedback::MISS_STRENGTH && p.milliseconds == HapticFeedback::MISS_MS)
            s += 'M';
        else
            s += '?';
    }
    return s;
}

TEST(HapticFeedback, APerfectDropIsAShortTickAndAMissALongFullPulse) {
    EXPECT_LT(HapticFeedback::PERFECT_MS, HapticFeedback::MISS_MS / 4) << "told apart by length alone";
    EXPECT_LT(HapticFeedback::PERFECT_STRENGTH, HapticFeedback::MISS_STRENGTH);
    // A pulse of zero length would pass both comparisons above and still not be felt.
    EXPECT_GT(HapticFeedback::PERFECT_MS, 0);
}

TEST(HapticFeedback, TheSwitchIsReadAtInstallAndStoredWhenTurned) {
    struct Case {
        const char* name;
        int stored; ///< -1: no value stored
        bool on;
    };
    // With nothing stored the switch must come up on, so the first two cases expect the same
    // result by different paths.
    const Case cases[] = {{"a first launch", -1, true}, {"stored on", 1, true}, {"stored off", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps the value that SetOn writes below from reaching the next
        // one.
        engine::MemoryPreferenceStore prefs;
        if (c.stored >= 0) prefs.setInt(PrefKeys::HAPTICS, c.stored);
        // The preferences go in first because HapticFeedback::Install takes the switch's state
        // from them.
        PlayerPrefs::Install(&prefs);
        engine::RecordingHaptics device;
        HapticFeedback::Install(&device);
        EXPECT_EQ(HapticFeedback::ON, c.on);
        HapticFeedback::Perfect();
        HapticFeedback::Miss();
        EXPECT_EQ(kinds(device.pulses), c.on ? "PM" : "");

        // Dropping the pulses recorded so far leaves only what SetOn itself causes. For "stored
        // off" that is SetOn(true): 1 is stored and one "P" is recorded.
        device.pulses.clear();
        HapticFeedback::SetOn(!c.on);
        EXPECT_EQ(prefs.getInt(PrefKeys::HAPTICS, -1), c.on ? 0 : 1);
        EXPECT_EQ(kinds(device.pulses), c.on ? "" : "P") << "switching on is felt at once, off is not";
        // Both installs are global and point at locals of this loop body, so they are undone
        // before the device and the store are destroyed.
        HapticFeedback::Install(nullptr);
        HapticFeedback::Perfect(); // nothing installed: nothing to reach, nothing fails
        PlayerPrefs::Install(nullptr);
    }
}

/// The shipped game on `prefs`, with a recording of what it asks to vibrate.
struct FeltGame {
    // Declared before the host so that it is built first and destroyed last: the host is handed
    // its address and may use it until its own end.
    engine::RecordingHaptics device;
    GameHostFixture g;

    explicit FeltGame(engine::PreferenceStore& prefs)
        : g(test_support::headlessOptions(), backends(prefs, device)) {}

    // Static because it runs in the constructor's initializer list, before the object is complete.
    static GameHost::Backends backends(engine::PreferenceStore& prefs, engine::RecordingHaptics& device) {
        GameHost::Backends b;
        b.prefs = &prefs;
        b.haptics = &device;
        return b;
    }
};

/// A run through the game host: the start, two perfect drops, a cut and a miss.
std::string pulsesOfARun(engine::PreferenceStore& prefs) {
    FeltGame felt(prefs);
    GameHostFixture& g = felt.g;
    const engine::RecordingHaptics& device = felt.device;
    EXPECT_TRUE(g.playUntilHome(30));
    g.tapAt({360, 400});
    g.run(20);
    EXPECT_EQ(kinds(device.pulses), "") << "starting a run is no drop";
    // Offset 0 lands exactly and counts as perfect, while 0.3 is cut but still lands. The three
    // drops therefore score 3 and give only two pulses.
    for (const float offset : {0.0f, 0.0f, 0.3f}) {
        // The offset is set right before the tap, with no frame between in which the tile could
        // move on.
        game_test::offsetMovingTile(g.stack(), offset);
        g.tapAt({360, 400});
        g.run(25);
    }
    EXPECT_EQ(g.stack().Score(), 3);
    game_test::offsetMovingTile(g.stack(), 1.0f);
    g.tapAt({360, 400});
    EXPECT_TRUE(g.stack().Dead());
    // Frames after the miss give any late or repeated pulse the chance to show up in the result.
    g.run(60);
    return kinds(device.pulses);
}

TEST(GameHaptics, PerfectDropsTickACutIsNotFeltAndTheMissPulsesLong) {
    engine::MemoryPreferenceStore prefs;
    EXPECT_EQ(pulsesOfARun(prefs), "PPM");
}

TEST(GameHaptics, WithTheSwitchStoredOffNothingVibrates) {
    engine::MemoryPreferenceStore prefs;
    // Stored before the game is built, since the switch is read as it starts.
    prefs.setInt(PrefKeys::HAPTICS, 0);
    EXPECT_EQ(pulsesOfARun(prefs), "");
}

// Searches depth first, the root included. The first match wins if a name occurs twice, and null
// means there is none.
engine::SceneNode* descendant(engine::SceneNode& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::SceneNode* found = descendant(*root.child(i), name)) return found;
    return nullptr;
}

/// The centre of the node named `name` under `root`, in screen pixels (taps land there).
engine::Vec2 centreOf(engine::SceneNode& root, const std::string& name) {
    engine::SceneNode* n = descendant(root, name);
    // ADD_FAILURE records the failure but does not return, so the null node still has to be
    // handled below.
    if (!n) ADD_FAILURE() << "no " << name;
    auto* rt = n ? n->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) return {-1, -1};
    const auto c = rt->worldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (180,
    // 260) give (140, 230).
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

TEST(GameHaptics, TheSettingsBarsSwitchTurnsVibrationsOffAndOnAndIsStored) {
    engine::MemoryPreferenceStore prefs;
    FeltGame felt(prefs);
    GameHostFixture& g = felt.g;
    const engine::RecordingHaptics& device = felt.device;
    ASSERT_TRUE(g.playUntilHome(30));
    UIHomeMenu& home = *UIHomeMenu::instance;
    ASSERT_TRUE(home.m_hapticsOn->activeSelf()) << "on by default, and shown so";
    g.tapAt(centreOf(*home.node(), "SettingsButton"));
    // centreOf reads a node's position at the moment of the call, so the bar must have come to
    // rest before its button is looked up.
    g.run(90); // the bar slides out
    ASSERT_FALSE(home.m_settingsBar->IsHidden());

    g.tapAt(centreOf(*home.node(), "HapticsButton"));
    EXPECT_FALSE(HapticFeedback::ON);
    EXPECT_EQ(prefs.getInt(PrefKeys::HAPTICS, -1), 0);
    EXPECT_FALSE(home.m_hapticsOn->activeSelf());
    EXPECT_EQ(kinds(device.pulses), "");
    EXPECT_FALSE(home.m_settingsBar->IsHidden()) << "the bar stays open";
    EXPECT_FALSE(g.stack().m_bStarted) << "the switch is not the backdrop";

    g.run(5);
    g.tapAt(centreOf(*home.node(), "HapticsButton"));
    EXPECT_TRUE(HapticFeedback::ON);
    EXPECT_EQ(prefs.getInt(PrefKeys::HAPTICS, -1), 1);
    EXPECT_TRUE(home.m_hapticsOn->activeSelf());
    // The recording is never cleared in this test, so a single "P" also shows that nothing else
    // vibrated from the launch on.
    EXPECT_EQ(kinds(device.pulses), "P") << "a sample tick as it comes on";
}

} // namespace
