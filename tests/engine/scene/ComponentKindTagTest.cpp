// Kind tags: set by a class, kept by clones, zero elsewhere.
#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Tagged : Behaviour<Tagged> {
    Tagged() { setKindTag(0x42); }
};
struct Plain : Behaviour<Plain> {};

TEST(ComponentKindTagTest, ClassTagSurvivesCloning) {
    World world;
    SceneNode* n = world.createNode("n");
    n->addComponent<Tagged>();
    n->addComponent<Plain>();
    SceneNode* copy = world.instantiate(*n);
    EXPECT_EQ(copy->getComponent<Tagged>()->kindTag(), 0x42);
    EXPECT_EQ(copy->getComponent<Plain>()->kindTag(), 0);
}

} // namespace
