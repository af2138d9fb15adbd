// BulletArena: Bullet's memory from the reserved block, blocks reused by size, the heap only past it,
// and worlds stepping piles of bodies without touching the heap.
#include "engine/physics/BulletArena.h"

#include "PhysicsTestScene.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace engine;
using namespace physics_test;

bool alignedTo(const void* p, std::uintptr_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

TEST(BulletArena, ServesBulletsSizesFromTheBlockAlignedAndReusesFreedBlocks) {
    BulletArena::install();
    for (const std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200},
                                   std::size_t{257}, std::size_t{5000}, std::size_t{300000}}) {
        SCOPED_TRACE(size);
        const std::uint64_t fallbacks = BulletArena::heapFallbacks();
        void* first = btAlignedAlloc(size, 16);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(BulletArena::owns(first)) << "Bullet's allocations come from the block";
        EXPECT_TRUE(alignedTo(first, 16));
        std::memset(first, 0xAB, size); // the whole size is usable
        btAlignedFree(first);
        // The same size class hands the freed block straight back.
        void* again = btAlignedAlloc(size, 16);
        EXPECT_EQ(again, first);
        btAlignedFree(again);
        EXPECT_EQ(BulletArena::heapFallbacks(), fallbacks);
    }
}

TEST(BulletArena, LiveBlocksNeverOverlap) {
    BulletArena::install();
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 200; ++i) {
        const std::size_t size = 8 + static_cast<std::size_t>(i) * 13;
        auto* p = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
        std::memset(p, i, size);
        blocks.push_back(p);
    }
    for (int i = 0; i < 200; ++i) {
        const std::size_t size = 8 + static_cast<std::size_t>(i) * 13;
        for (std::size_t b = 0; b < size; ++b)
            ASSERT_EQ(blocks[static_cast<std::size_t>(i)][b], static_cast<unsigned char>(i)) << i;
    }
    for (unsigned char* p : blocks)
        btAlignedFree(p);
}

TEST(BulletArena, WideAlignmentsAndHugeRequestsGoToTheHeapAndComeBack) {
    BulletArena::install();
    const std::uint64_t fallbacks = BulletArena::heapFallbacks();
    void* wide = btAlignedAlloc(100, 64);
    EXPECT_TRUE(alignedTo(wide, 64));
    void* huge = btAlignedAlloc(std::size_t{3} << 20, 16);
    ASSERT_NE(huge, nullptr);
    std::memset(huge, 1, std::size_t{3} << 20);
    EXPECT_EQ(BulletArena::heapFallbacks(), fallbacks + 2);
    EXPECT_FALSE(BulletArena::owns(wide));
    EXPECT_FALSE(BulletArena::owns(huge));
    btAlignedFree(wide);
    btAlignedFree(huge);
    btAlignedFree(nullptr); // as free(nullptr)
}

TEST(BulletArena, WorldsOnSeveralThreadsShareItAndPlayAlike) {
    // Each thread drops the same pile; memory handed to two threads at once would show as piles that
    // come to rest differently (and in the sanitised build as a race).
    const auto pile = [](float* topHeight) {
        PhysicsWorld world;
        addGround(world);
        BodyId top;
        for (int i = 0; i < 12; ++i)
            top = world.createBody(
                box(BodyKind::Dynamic, {0.1f * static_cast<float>(i % 3), 0.6f + 1.1f * i, 0}));
        runFor(world, 1.5f);
        *topHeight = positionOf(world, top).y;
    };
    std::vector<float> heights(4, 0.0f);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < heights.size(); ++t)
        threads.emplace_back(pile, &heights[t]);
    for (std::thread& t : threads)
        t.join();
    for (const float h : heights)
        EXPECT_EQ(h, heights[0]);
    EXPECT_GT(heights[0], 0.0f);
}

TEST(BulletArena, ATowerFallingOntoAPileStepsWithoutTheHeap) {
    PhysicsWorld world;
    addGround(world);
    // The bodies first, then the steps that bring ever more of them into contact: Bullet's contact
    // lists grow from their first sizes in the middle of those steps.
    for (int i = 0; i < 30; ++i)
        world.createBody(
            box(BodyKind::Dynamic, {0.3f * static_cast<float>(i % 5), 0.6f + 1.2f * i, 0.2f * (i % 2)}));
    const std::uint64_t before = BulletArena::heapFallbacks();
    runFor(world, 4.0f);
    EXPECT_GT(world.touchingPairCount(), 20u);
    EXPECT_EQ(BulletArena::heapFallbacks(), before);
}

} // namespace
