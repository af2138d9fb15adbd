// Change stamps: what a change stamps, how far up it goes, and that moving a subtree keeps the
// newest stamp at or below every node.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/World.h"

using namespace engine;

namespace {

// Checks the epoch stamps by which a cache can tell whether a scene subtree changed since it was
// built. A small tree is made, the global epoch is advanced and its value kept as the build time,
// and then one change is applied. A node's own stamp tells of changes to itself, while its subtree
// stamp also covers those below, so a change has to climb the parent chain. Reparenting, repeated
// writes, later epochs and barriers are the cases where that climb must go further or stop.
struct Probe : Behaviour<Probe> {};

/// root > a > b > c, and root > d > e.
struct Tree {
    // Members initialise in the order they are declared, so the world has to precede the nodes,
    // each parent its children, and everything must precede built. Were the epoch advanced
    // earlier, the stamps from building the tree would already count as changes.
    World world;
    SceneNode* root = world.createNode("root");
    SceneNode* a = world.createNode("a", root);
    SceneNode* b = world.createNode("b", a);
    SceneNode* c = world.createNode("c", b);
    SceneNode* d = world.createNode("d", root);
    SceneNode* e = world.createNode("e", d);
    Probe* probe = c->addComponent<Probe>();
    std::uint32_t built = SceneNode::advanceChangeEpoch(); ///< as a cache built now would be

    // The comparison includes equality because a change made right after the build is stamped with
    // the very epoch that the build recorded.
    bool stale(const SceneNode* n) const { return n->subtreeChangeEpoch() >= built; }
    bool own(const SceneNode* n) const { return n->ownChangeEpoch() >= built; }
};

struct StampCase {
    const char* name;
    std::function<void(Tree&)> change;
    const char* stamped; ///< the node whose own stamp it is: its ancestors' subtrees are stale
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangeStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(ChangeStamp, StampsTheNodeAndItsAncestorsOnly) {
    Tree t;
    ASSERT_FALSE(t.stale(t.root));
    GetParam().change(t);
    const std::string stamped = GetParam().stamped;
    const SceneNode* stampedNode = nullptr;
    // e is left out because the ChildDestroyed case frees it, and reading its stamps afterwards
    // would touch a dead node.
    for (SceneNode* n : {t.root, t.a, t.b, t.c, t.d})
        if (n->name() == stamped) stampedNode = n;
    ASSERT_NE(stampedNode, nullptr);
    for (SceneNode* n : {t.root, t.a, t.b, t.c, t.d}) {
        bool below = false; // n is the stamped node or one of its ancestors
        // Climbs from the stamped node to the root. For a change on c this marks c, b, a and root
        // as stale and leaves d, on the other branch, fresh.
        for (const SceneNode* m = stampedNode; m; m = m->parent())
            below = below || m == n;
        EXPECT_EQ(t.stale(n), below) << n->name();
        EXPECT_EQ(t.own(n), n->name() == stamped) << n->name();
    }
}

// A change to a node's transform, active flag or components stamps that node. A change to a list
// of children stamps the parent that holds the list, so adding f under d stamps d, and reordering
// a stamps root.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeStamp,
    ::testing::Values(StampCase{"Moved",
                                [](Tree& t) {
                                    t.c->setLocalPosition({1, 0, 0});
                                },
                                "c"},
                      StampCase{"Turned",
                                [](Tree& t) {
                                    t.b->setLocalEulerAngles({0, 0, 5});
                                },
                                "b"},
                      StampCase{"Scaled",
                                [](Tree& t) {
                                    t.d->setLocalScale({2, 2, 2});
                                },
                                "d"},
                      StampCase{"Deactivated", [](Tree& t) { t.b->setActive(false); }, "b"},
                      StampCase{"ComponentDisabled", [](Tree& t) { t.probe->setEnabled(false); }, "c"},
                      StampCase{"ComponentAdded", [](Tree& t) { t.a->addComponent<Probe>(); }, "a"},
                      StampCase{"ComponentDestroyed", [](Tree& t) { t.world.destroy(t.probe); }, "c"},
                      StampCase{"ChildAdded", [](Tree& t) { t.world.createNode("f", t.d); }, "d"},
                      StampCase{"ChildDestroyed", [](Tree& t) { t.world.destroyImmediate(t.e); }, "d"},
                      StampCase{"SiblingOrder", [](Tree& t) { t.a->setAsLastSibling(); }, "root"},
                      StampCase{"MarkedByAComponent", [](Tree& t) { t.a->markChanged(); }, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeStampTest, TheSameValueWrittenAgainIsNoChange) {
    Tree t;
    // The transform version is kept apart from the change stamps: writing an equal value leaves
    // every stamp alone but still moves the version on.
    const std::uint32_t version = t.c->transformVersion();
    t.c->setLocalPosition(t.c->localPosition());
    t.c->setLocalScale(t.c->localScale());
    t.c->setLocalRotation(t.c->localRotation());
    t.b->setActive(true);
    t.probe->setEnabled(true);
    EXPECT_FALSE(t.stale(t.root));
    EXPECT_NE(t.c->transformVersion(), version) << "the physics still sees a write";
}

TEST(ChangeStampTest, AMovedSubtreeStampsBothParentsChains) {
    Tree t;
    // This puts the current epoch on c and its ancestors before the move, so the new parent must
    // be stamped even though the arriving subtree already carries the newest stamp.
    t.c->setLocalPosition({3, 0, 0}); // c carries this epoch's stamp already
    t.c->setParent(t.d);
    EXPECT_TRUE(t.stale(t.d)) << "the new parent's subtree changed";
    EXPECT_TRUE(t.own(t.d));
    EXPECT_TRUE(t.own(t.b)) << "the old parent lost a child";
    EXPECT_TRUE(t.stale(t.root));
    // In the next epoch a change below the new parent still reaches the root.
    t.built = SceneNode::advanceChangeEpoch();
    // c now hangs under d, so the climb runs c, d, root and passes by a and b.
    t.c->setLocalPosition({4, 0, 0});
    EXPECT_TRUE(t.stale(t.d));
    EXPECT_TRUE(t.stale(t.root));
    EXPECT_FALSE(t.stale(t.a)) << "the old chain is not stamped again";
}

TEST(ChangeStampTest, AChangeInAnEarlierEpochIsOlderThanABuildAfterIt) {
    Tree t;
    t.c->setLocalPosition({5, 0, 0});
    // Advancing after the change makes the new build epoch greater than the stamp on c, so the old
    // change no longer counts.
    t.built = SceneNode::advanceChangeEpoch();
    EXPECT_FALSE(t.stale(t.root));
    EXPECT_FALSE(t.own(t.c));
}

} // namespace

namespace {

TEST(ChangeStampBarrier, StopsStampsAboveItUntilItIsLifted) {
    Tree t;
    t.b->setChangeBarrier(true);
    t.c->markChanged();
    EXPECT_TRUE(t.stale(t.c));
    EXPECT_TRUE(t.stale(t.b)) << "the barrier's own subtree sees the change";
    EXPECT_FALSE(t.stale(t.a));
    EXPECT_FALSE(t.stale(t.root));
    t.c->markChanged(); // again in the same epoch: still held
    EXPECT_FALSE(t.stale(t.root));
    // Lifting the barrier hands the held stamp on to a and root without a new change below. d lies
    // on another branch and stays fresh.
    t.b->setChangeBarrier(false);
    EXPECT_TRUE(t.stale(t.a)) << "lifted, the subtree is its ancestors' again";
    EXPECT_TRUE(t.stale(t.root));
    EXPECT_FALSE(t.stale(t.d));
}

} // namespace
