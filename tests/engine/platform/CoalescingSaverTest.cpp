// One save at a time and none lost: requests during a save make exactly one more.
#include "engine/platform/CoalescingSaver.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

/// A save that ends when the test says so, or at once.
struct FakeStorage {
    int started = 0;
    bool finishAtOnce = false;
    // Must be set before a start with finishAtOnce, which calls back through it.
    CoalescingSaver* saver = nullptr;

    void start() {
        ++started;
        // Reports the end while the saver is still inside its start callback.
        if (finishAtOnce) saver->finished(true);
    }
};

// The callback and the back pointer both refer to this very object, so a rig must stay where it
// was built and not be copied.
struct SaverRig {
    FakeStorage storage;
    CoalescingSaver saver{[this] { storage.start(); }};
    SaverRig() { storage.saver = &saver; }
};

TEST(CoalescingSaverTest, ARequestStartsASaveAtOnce) {
    SaverRig rig;
    rig.saver.request();
    EXPECT_EQ(rig.storage.started, 1);
    EXPECT_TRUE(rig.saver.running());
    rig.saver.finished(true);
    EXPECT_FALSE(rig.saver.running());
    EXPECT_EQ(rig.storage.started, 1);
}

// The first request starts save 1 and the next three merge into one pending flag. Ending save 1
// starts save 2 from within finished, and ending save 2 finds nothing waiting.
TEST(CoalescingSaverTest, RequestsDuringASaveMakeExactlyOneMore) {
    SaverRig rig;
    rig.saver.request();
    rig.saver.request();
    rig.saver.request();
    rig.saver.request();
    EXPECT_EQ(rig.storage.started, 1) << "saves never overlap";
    EXPECT_TRUE(rig.saver.pending());
    rig.saver.finished(true);
    EXPECT_EQ(rig.storage.started, 2) << "the changes made meanwhile are saved right after";
    EXPECT_FALSE(rig.saver.pending());
    rig.saver.finished(true);
    EXPECT_EQ(rig.storage.started, 2);
    EXPECT_FALSE(rig.saver.running());
}

// With no request pending, a failure does not start a retry by itself; save 2 comes from the new
// request.
TEST(CoalescingSaverTest, AFailedSaveIsCountedAndTheNextRequestTriesAgain) {
    SaverRig rig;
    rig.saver.request();
    rig.saver.finished(false);
    EXPECT_EQ(rig.saver.failures(), 1);
    EXPECT_FALSE(rig.saver.running());
    rig.saver.request();
    EXPECT_EQ(rig.storage.started, 2);
}

// The running state must be cleared by the nested finish, or the second request would wait for
// ever.
TEST(CoalescingSaverTest, ASaveThatEndsInsideItsStartDoesNotRecurse) {
    SaverRig rig;
    rig.storage.finishAtOnce = true;
    rig.saver.request();
    rig.saver.request();
    EXPECT_EQ(rig.storage.started, 2);
    EXPECT_FALSE(rig.saver.running());
    EXPECT_FALSE(rig.saver.pending());
}

// The stray failure is not counted and does not block the next save.
TEST(CoalescingSaverTest, AFinishWithoutASaveIsIgnored) {
    SaverRig rig;
    rig.saver.finished(false);
    EXPECT_EQ(rig.saver.failures(), 0);
    rig.saver.request();
    EXPECT_EQ(rig.storage.started, 1);
}

} // namespace
} // namespace engine::test
