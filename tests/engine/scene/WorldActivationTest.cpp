// Waking of whole subtrees: loaded scenes, clones, roots that leave their scene, scene-loaded listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

/// Records the hooks it receives, with its node's name.
struct HookProbe : Behaviour<HookProbe> {
    // Static because the probes are created inside scene builders and by cloning, where no test
    // object is at hand. The fixture points it at the current test's vector and clears it
    // afterwards.
    static inline std::vector<std::string>* log = nullptr;
    void awake() override { record("awake"); }
    void onEnable() override { record("enable"); }
    void record(const char* hook) {
        // With no log attached a hook is dropped instead of going through a null pointer.
        if (log) log->push_back(node()->name() + ":" + hook);
    }
};

/// Moves its own root to the persistent scene when it wakes, as process-wide objects do.
struct SurviveLoads : Behaviour<SurviveLoads> {
    // Called from inside awake, so the node changes scene while the scene it was loaded with is
    // still waking its roots.
    void awake() override { world()->dontDestroyOnLoad(node()); }
};

class WorldActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is process-wide state, so each test starts it afresh instead of inheriting the
        // previous test's clock.
        Time::reset();
        HookProbe::log = &log;
    }
    // The vector is a member of the fixture, which is destroyed after each test; a pointer left
    // behind would dangle.
    void TearDown() override { HookProbe::log = nullptr; }
    // Compares the whole line, so asking for "child" is not satisfied by "grandchild:awake". It
    // says nothing about how often or in what order a node woke.
    bool woke(const std::string& name) const {
        for (const auto& line : log)
            if (line == name + ":awake") return true;
        return false;
    }
    std::vector<std::string> log;
};

TEST_F(WorldActivationTest, LoadedSceneWakesEveryLevelOfEveryRoot) {
    World world;
    world.registerScene("S", [](World& w, Scene& s) {
        SceneNode* root = w.createNode("root", nullptr, &s);
        root->addComponent<HookProbe>();
        SceneNode* child = w.createNode("child", root);
        child->addComponent<HookProbe>();
        w.createNode("grandchild", child)->addComponent<HookProbe>();
        SceneNode* off = w.createNode("off", root);
        off->addComponent<HookProbe>();
        // Switched off only after its probe was added, so its absence from the log also shows that
        // adding a component inside a builder does not wake it on the spot.
        off->setActive(false);
    });
    ASSERT_TRUE(world.loadSceneNow("S"));
    EXPECT_TRUE(woke("root"));
    EXPECT_TRUE(woke("child"));
    EXPECT_TRUE(woke("grandchild"));
    EXPECT_FALSE(woke("off"));
    // Parents first, each awake followed by its enable.
    const std::vector<std::string> expected = {"root:awake",   "root:enable",      "child:awake",
                                               "child:enable", "grandchild:awake", "grandchild:enable"};
    // Comparing the whole log also catches a hook that ran twice and a stray enable from "off",
    // neither of which woke() would notice.
    EXPECT_EQ(log, expected);
}

TEST_F(WorldActivationTest, InstantiatedTemplateWakesItsChildren) {
    World world;
    SceneNode* tpl = world.createNode("tpl", nullptr, &world.templates());
    tpl->addComponent<HookProbe>();
    world.createNode("part", tpl)->addComponent<HookProbe>();
    EXPECT_TRUE(log.empty()) << "templates are dormant";
    // The copy logs under the template's names. Because the log was empty just before, "tpl:awake"
    // and "part:awake" can only come from this call.
    world.instantiate(*tpl);
    EXPECT_TRUE(woke("tpl"));
    EXPECT_TRUE(woke("part"));
}

TEST_F(WorldActivationTest, BackgroundLoadWakesChildrenOnActivation) {
    World world;
    world.setBackgroundLoadFrames(2);
    world.registerScene("S", [](World& w, Scene& s) {
        // Only the child carries a probe, so an activation that woke roots alone would leave the
        // log empty.
        w.createNode("child", w.createNode("root", nullptr, &s))->addComponent<HookProbe>();
    });
    auto op = world.loadSceneAsync("S");
    ASSERT_TRUE(op);
    // Four switches leave slack over the two background frames, and the bound makes a load that
    // never finishes fail at the assertion below instead of hanging the run.
    for (int i = 0; i < 4 && !op->isDone(); ++i)
        world.runSceneSwitch();
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(woke("child"));
}

TEST_F(WorldActivationTest, RootThatLeavesTheSceneWhileWakingDoesNotSkipTheNextRoot) {
    World world;
    world.registerScene("S", [](World& w, Scene& s) {
        SceneNode* first = w.createNode("first", nullptr, &s);
        // This root leaves the scene's root list during its own awake. A walk by plain index would
        // then find "second" in slot 0 and go on to slot 1, which holds "third", so "second" would
        // stay asleep.
        first->addComponent<SurviveLoads>();
        w.createNode("second", nullptr, &s)->addComponent<HookProbe>();
        w.createNode("third", nullptr, &s)->addComponent<HookProbe>();
    });
    ASSERT_TRUE(world.loadSceneNow("S"));
    EXPECT_TRUE(woke("second"));
    EXPECT_TRUE(woke("third"));
    EXPECT_NE(world.persistentScene().find("first"), nullptr);
}

TEST_F(WorldActivationTest, SubtreeMovedFromDormantSceneIntoLiveSceneWakes) {
    World world;
    SceneNode* liveParent = world.createNode("liveParent");
    SceneNode* dormant = world.createNode("dormant", nullptr, &world.templates());
    dormant->addComponent<HookProbe>();
    // A probe one level below the node that is moved: setParent is not called on "inner" itself,
    // so it wakes only if the move carries through the subtree.
    world.createNode("inner", dormant)->addComponent<HookProbe>();
    dormant->setParent(liveParent, false);
    EXPECT_TRUE(woke("dormant"));
    EXPECT_TRUE(woke("inner"));
}

TEST_F(WorldActivationTest, SceneLoadedListenersRunInOrderAndCanBeRemoved) {
    World world;
    world.registerScene("A", [](World&, Scene&) {});
    std::vector<std::string> calls;
    world.setSceneLoadedListener([&](Scene& s) { calls.push_back("single:" + s.name()); });
    // The returned id is the handle for taking this listener out again. The next one's id is
    // dropped because that listener stays for the whole test.
    const int first = world.addSceneLoadedListener([&](Scene& s) { calls.push_back("first:" + s.name()); });
    world.addSceneLoadedListener([&](Scene& s) { calls.push_back("second:" + s.name()); });
    world.loadSceneNow("A");
    // The listener from setSceneLoadedListener runs ahead of the added ones, which follow in the
    // order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"single:A", "first:A", "second:A"}));
    calls.clear();
    world.removeSceneLoadedListener(first);
    // Loading the same scene again raises the event again, so listeners are not used up by one
    // load, and the removal took out only the one it named.
    world.loadSceneNow("A");
    EXPECT_EQ(calls, (std::vector<std::string>{"single:A", "second:A"}));
}

} // namespace
