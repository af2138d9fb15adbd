// Hook order on scene load, activation, cloning and destruction; weak references.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

using engine::SceneNode;
using engine::World;
using test::journal;
using test::Probe;
using Lines = std::vector<std::string>;

// Probe components write the hooks they receive to a shared journal, and the tests compare it with
// the expected order. A test changes the world, steps frames and then reads the journal, the
// update counts or weak references. Waking and enabling happen as soon as a component is live,
// while start and updates need a stepped frame. The journal and the clock outlive a world, so
// SetUp resets both.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::reset();
        journal().clear();
    }
    /// The latest hook, or "(none)": a fault that calls nothing fails the check instead of crashing.
    static std::string lastHook() { return journal().empty() ? "(none)" : journal().back(); }
    World world;
};

TEST_F(LifecycleTest, SceneLoadWakesAndEnablesThenStartsBeforeFirstUpdate) {
    world.registerScene("A", [](World& w, engine::Scene& s) {
        SceneNode* n = w.createNode("n", nullptr, &s);
        n->addComponent<Probe>("p");
        journal().push_back("built");
    });
    ASSERT_TRUE(world.loadScene("A"));
    EXPECT_TRUE(journal().empty()) << "a load takes effect at the next frame";
    test::stepFrame(world);
    // "built" comes first because components added by the scene's builder wake only once the
    // builder has returned. Start and the first update then follow in the same frame.
    EXPECT_EQ(journal(), (Lines{"built", "p.awake", "p.onEnable", "p.start"}));
    Probe* p = world.findObjectOfType<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, AddComponentInLiveSceneRunsAwakeAndEnableAtOnce) {
    SceneNode* n = world.createNode("n");
    n->addComponent<Probe>("p");
    // Start is missing here: it waits for the next stepped frame even though the node is already
    // live.
    EXPECT_EQ(journal(), (Lines{"p.awake", "p.onEnable"}));
    test::stepFrame(world);
    EXPECT_EQ(lastHook(), "p.start");
}

TEST_F(LifecycleTest, InactiveNodeWakesOnFirstActivation) {
    SceneNode* n = world.createNode("n");
    // The node is switched off before the Probe is added; added to an active node, the Probe would
    // wake at once.
    n->setActive(false);
    auto* p = n->addComponent<Probe>("p");
    test::stepFrame(world, 2);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(p->updates, 0);
    n->setActive(true);
    EXPECT_EQ(journal(), (Lines{"p.awake", "p.onEnable"}));
    n->setActive(false);
    n->setActive(true);
    // Awake runs once in a component's life, so the second activation brings only onEnable.
    EXPECT_EQ(journal(), (Lines{"p.awake", "p.onEnable", "p.onDisable", "p.onEnable"}));
    test::stepFrame(world);
    EXPECT_EQ(lastHook(), "p.start");
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ComponentSwitchedOffBeforeItsNodeFirstActivatesOnlyWakes) {
    SceneNode* n = world.createNode("n");
    n->setActive(false);
    auto* p = n->addComponent<Probe>("p");
    // Switching it off before it ever woke writes no onDisable, since there was no onEnable to
    // undo.
    p->setEnabled(false);
    n->setActive(true);
    EXPECT_EQ(journal(), (Lines{"p.awake"}));
    test::stepFrame(world);
    EXPECT_EQ(journal(), (Lines{"p.awake"})) << "no start while switched off";
    EXPECT_EQ(p->updates, 0);
    p->setEnabled(true);
    EXPECT_EQ(journal(), (Lines{"p.awake", "p.onEnable"}));
    test::stepFrame(world);
    EXPECT_EQ(journal(), (Lines{"p.awake", "p.onEnable", "p.start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, ChildFollowsParentActivity) {
    SceneNode* parent = world.createNode("parent");
    SceneNode* child = world.createNode("child", parent);
    child->addComponent<Probe>("c");
    parent->setActive(false);
    // activeInHierarchy also depends on the ancestors, while activeSelf reports the node's own
    // flag alone.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(lastHook(), "c.onDisable");
    // The child is already inactive through its parent, so clearing its own flag calls no hook. It
    // only decides what happens when the parent comes back.
    child->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(lastHook(), "c.onDisable") << "child stays inactive on its own flag";
    child->setActive(true);
    EXPECT_EQ(lastHook(), "c.onEnable");
}

TEST_F(LifecycleTest, DisablingComponentStopsItsUpdates) {
    SceneNode* n = world.createNode("n");
    auto* p = n->addComponent<Probe>("p");
    test::stepFrame(world);
    p->setEnabled(false);
    test::stepFrame(world, 3);
    // The count stays at 1 through three frames while disabled, and the one frame after
    // re-enabling makes it 2.
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(lastHook(), "p.onDisable");
    p->setEnabled(true);
    test::stepFrame(world);
    EXPECT_EQ(p->updates, 2);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadAsNoneAfterwards) {
    SceneNode* n = world.createNode("n");
    engine::Ref<Probe> ref = n->addComponent<Probe>("p");
    engine::Ref<SceneNode> nodeRef = n;
    world.destroy(n);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    EXPECT_TRUE(n->isDestroyPending());
    // Running the destroys directly skips the frame, which is why p.start is absent from the
    // journal. After this call n dangles, and only the Refs can still be asked.
    world.runDestroys();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(nodeRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(journal(), (Lines{"p.awake", "p.onEnable", "p.onDisable", "p.onDestroy"}));
}

TEST_F(LifecycleTest, OnlyComponentsThatWokeHearOfTheirDestruction) {
    SceneNode* never = world.createNode("never");
    never->setActive(false);
    // Neither this Probe, nor the child's, nor the one on "other" ever wakes, because their nodes
    // are inactive in the hierarchy when they are added.
    engine::Ref<Probe> sleeper = never->addComponent<Probe>("n");
    world.createNode("child", never)->addComponent<Probe>("c");
    SceneNode* other = world.createNode("other");
    other->setActive(false);
    auto* lone = other->addComponent<Probe>("l");
    SceneNode* once = world.createNode("once");
    once->addComponent<Probe>("o");
    // The onDisable is written here and cleared below, so the destruction itself may add only
    // onDestroy.
    once->setActive(false); // woke, then went inactive
    journal().clear();

    world.destroy(never);
    // This destroys the component alone; the node "other" must survive, as it is queried after the
    // frame.
    world.destroy(lone);
    world.destroy(once);
    test::stepFrame(world);
    EXPECT_FALSE(sleeper);
    EXPECT_EQ(other->getComponent<Probe>(), nullptr);
    EXPECT_EQ(journal(), (Lines{"o.onDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
    SceneNode* n = world.createNode("n");
    engine::Ref<SceneNode> ref = n;
    world.destroy(n, 0.5f);
    // The delay has to run out between frame 20 and frame 40. With a step of 1/60 s those are
    // about 0.33 s and 0.67 s, on either side of 0.5 s.
    test::stepFrame(world, 20);
    EXPECT_TRUE(ref);
    test::stepFrame(world, 20);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingComponentKeepsNode) {
    SceneNode* n = world.createNode("n");
    auto* p = n->addComponent<Probe>("p");
    world.destroy(p);
    test::stepFrame(world);
    EXPECT_EQ(n->getComponent<Probe>(), nullptr);
    // Destroying the component must not take its node along, so the same node is still found by
    // name.
    EXPECT_EQ(world.findNode("n"), n);
}

TEST_F(LifecycleTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    SceneNode* outside = world.createNode("outside");
    // Nodes made in the templates scene stay asleep, so adding Probes below writes nothing to the
    // journal.
    SceneNode* tmpl = world.createNode("tmpl", nullptr, &world.templates());
    SceneNode* inner = world.createNode("inner", tmpl);
    auto* a = tmpl->addComponent<Probe>("a");
    auto* b = inner->addComponent<Probe>("b");
    // Three of these four references stay inside the template tree and one, b's target, leaves it.
    // Cloning must turn the three into references to the copies and leave the fourth on the
    // original outside node.
    a->target = inner;
    a->peer = b;
    b->target = outside;
    b->peer = a;
    EXPECT_TRUE(journal().empty()) << "templates are dormant";

    SceneNode* copy = world.instantiate(*tmpl);
    auto* ca = copy->getComponent<Probe>();
    auto* cb = copy->findChild("inner")->getComponent<Probe>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->target.get(), copy->findChild("inner"));
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(cb->peer.get(), ca);
    EXPECT_EQ(cb->target.get(), outside);
    EXPECT_EQ(a->peer.get(), b) << "the template is untouched";
    // Each node's Probe wakes and enables before the next one does, parent first. The copies keep
    // their labels, so the lines read a and b.
    EXPECT_EQ(journal(), (Lines{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
}

TEST_F(LifecycleTest, InactiveTemplateClonesInactive) {
    SceneNode* tmpl = world.createNode("ring");
    tmpl->addComponent<Probe>("r");
    tmpl->setActive(false);
    // This template lives in the running scene, so its Probe already woke and was disabled.
    // Clearing leaves only what the clone adds.
    journal().clear();
    SceneNode* copy = world.instantiate(*tmpl);
    // The clone takes over the template's inactive flag, so its Probe sleeps until the first
    // activation.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(journal().empty());
    copy->setActive(true);
    EXPECT_EQ(journal(), (Lines{"r.awake", "r.onEnable"}));
}

TEST_F(LifecycleTest, SurvivingNodeOutlivesSceneLoad) {
    world.registerScene(
        "A", [](World& w, engine::Scene& s) { w.createNode("inA", nullptr, &s)->addComponent<Probe>("a"); });
    world.registerScene("B", [](World& w, engine::Scene& s) { w.createNode("inB", nullptr, &s); });
    // This load takes effect at once, so "keeper" is created while A is the active scene and has
    // to be marked to outlive it.
    world.loadSceneNow("A");
    SceneNode* keeper = world.createNode("keeper");
    keeper->addComponent<Probe>("k");
    world.dontDestroyOnLoad(keeper);
    engine::Ref<SceneNode> keep = keeper;
    journal().clear();
    world.loadScene("B");
    test::stepFrame(world);
    EXPECT_TRUE(keep);
    EXPECT_EQ(world.findNode("keeper"), keeper);
    EXPECT_EQ(world.findNode("inA"), nullptr);
    EXPECT_NE(world.findNode("inB"), nullptr);
    EXPECT_EQ(world.activeScene().name(), "B");
    // The survivor is neither disabled nor woken again. Its start was still pending from before
    // the load and runs in this frame, after the old scene is torn down.
    EXPECT_EQ(journal(), (Lines{"a.onDisable", "a.onDestroy", "k.start"}));
}

TEST_F(LifecycleTest, BackgroundLoadHoldsActivationUntilAllowed) {
    world.registerScene(
        "B", [](World& w, engine::Scene& s) { w.createNode("inB", nullptr, &s)->addComponent<Probe>("b"); });
    world.setBackgroundLoadFrames(4);
    auto op = world.loadSceneAsync("B");
    ASSERT_TRUE(op);
    // Without this hold the scene would go live as soon as its four background frames had passed.
    op->setAllowSceneActivation(false);
    float last = -1;
    for (int i = 0; i < 8; ++i) {
        test::stepFrame(world);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // Eight frames are twice what the load needs, yet progress waits at 0.9 until activation is
    // allowed. The last tenth stands for the activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.findNode("inB"), nullptr);
    EXPECT_TRUE(journal().empty()) << "a staged scene does not run";
    op->setAllowSceneActivation(true);
    test::stepFrame(world);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(world.findNode("inB"), nullptr);
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().front(), "b.awake");
}

TEST_F(LifecycleTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(world.loadScene("nope"));
    // The two loaders report an unknown name differently: loadScene returns false and
    // loadSceneAsync a null operation.
    EXPECT_EQ(world.loadSceneAsync("nope"), nullptr);
}

TEST_F(LifecycleTest, ResourceFolderBuildsTemplatesOnce) {
    int builds = 0;
    world.registerResourceFolder("UIPages", [&builds](World& w, SceneNode& folder) {
        ++builds;
        w.createNode("PageA", &folder);
        w.createNode("PageB", &folder);
    });
    auto pages = world.loadAll("UIPages");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]->name(), "PageB");
    // A path of folder and node name gives the very node that loadAll listed, not a copy.
    EXPECT_EQ(world.loadResource("UIPages/PageA"), pages[0]);
    world.loadAll("UIPages");
    // Two loadAll calls and one loadResource share a single build. Building again would leave the
    // pointers in pages out of step with the folder.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(world.loadAll("Missing").empty());
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : engine::Behaviour<Spawner> {
        bool spawned = false;
        void update() override {
            // Without this guard each frame would add another Probe.
            if (spawned) return;
            spawned = true;
            node()->addComponent<Probe>("late");
        }
    };
    SceneNode* n = world.createNode("n");
    n->addComponent<Spawner>();
    test::stepFrame(world);
    EXPECT_EQ(journal(), (Lines{"late.awake", "late.onEnable"}));
    test::stepFrame(world);
    EXPECT_EQ(lastHook(), "late.start");
    // Two frames have passed but the late Probe has one update: it got none in the frame that
    // added it.
    EXPECT_EQ(n->getComponent<Probe>()->updates, 1);
}
