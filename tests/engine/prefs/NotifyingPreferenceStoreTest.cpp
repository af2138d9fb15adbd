// A write to the store, and only a write, says it has landed, after the inner store has it.
#include "engine/prefs/NotifyingPreferenceStore.h"

#include "engine/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace engine::test {
namespace {

// Checks that the notifying store runs its callback once for a write, after the inner store has
// the value, and not for reads. The rig lays it over a memory store, counts the landings and reads
// the inner store at each one. The kinds of write run as parameterized cases, while ordering and
// reads have tests of their own.
struct NotifyRig {
    MemoryPreferenceStore* inner = nullptr;
    int landed = 0;
    int coinsSeenAtLanding = -1;
    // Declared last so that it is destroyed first, while the counters its callback writes to still
    // exist.
    std::unique_ptr<NotifyingPreferenceStore> store;

    NotifyRig() {
        auto memory = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move, which hands over ownership but leaves the object where it is.
        inner = memory.get();
        store = std::make_unique<NotifyingPreferenceStore>(std::move(memory), [this] {
            ++landed;
            coinsSeenAtLanding = inner->getInt("Coins", -1);
        });
    }
};

struct WriteCase {
    const char* name;
    std::function<void(PreferenceStore&)> write;
};

class NotifyingPreferenceStoreWriteTest : public testing::TestWithParam<WriteCase> {};

// The rig starts empty, so deleting an absent key and a bare flush count as landings too.
TEST_P(NotifyingPreferenceStoreWriteTest, EachWriteLandsOnce) {
    NotifyRig rig;
    GetParam().write(*rig.store);
    EXPECT_EQ(rig.landed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, NotifyingPreferenceStoreWriteTest,
    testing::Values(WriteCase{"SetInt", [](PreferenceStore& s) { s.setInt("Coins", 3); }},
                    WriteCase{"SetFloat", [](PreferenceStore& s) { s.setFloat("Volume", 0.5f); }},
                    WriteCase{"SetIntsAsOne",
                              [](PreferenceStore& s) {
                                  // Two keys written as one group must land once, not twice.
                                  const PreferenceStore::IntWrite purchase[] = {{"Coins", 0}, {"Pen002", 1}};
                                  s.setInts(purchase);
                              }},
                    WriteCase{"DeleteKey", [](PreferenceStore& s) { s.deleteKey("Coins"); }},
                    WriteCase{"DeleteAll", [](PreferenceStore& s) { s.deleteAll(); }},
                    WriteCase{"Flush", [](PreferenceStore& s) { s.flush(); }}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(NotifyingPreferenceStoreTest, TheInnerStoreHasTheValueWhenTheWriteLands) {
    NotifyRig rig;
    rig.store->setInt("Coins", 42);
    // Had the callback run before the inner write, it would have seen the default, -1.
    EXPECT_EQ(rig.coinsSeenAtLanding, 42);
    EXPECT_EQ(rig.store->getInt("Coins", 0), 42);
}

TEST(NotifyingPreferenceStoreTest, ReadsNeverLand) {
    NotifyRig rig;
    // Written past the notifying store, so the setup itself does not count as a landing.
    rig.inner->setInt("Coins", 5);
    EXPECT_EQ(rig.store->getInt("Coins", 0), 5);
    EXPECT_FLOAT_EQ(rig.store->getFloat("Volume", 1.0f), 1.0f);
    EXPECT_TRUE(rig.store->hasKey("Coins"));
    EXPECT_EQ(rig.landed, 0);
}

} // namespace
} // namespace engine::test
