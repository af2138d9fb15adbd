// One copy per data folder: the second claim sees the first, and a dead holder frees the folder.
#include "engine/platform/DataDirLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PrefsTestFiles.h"

namespace engine {
namespace {

using test::TempDir;

// Claims temporary folders through DataDirLock and checks the three outcomes: held, held elsewhere
// with the holder's pid, and unavailable with a problem text. A claim lasts as long as its lock
// object or its process, whichever ends first, and a move hands it on. A second claim is refused
// even inside the same process, which is why the reported holder can be the test itself.
TEST(DataDirLockTest, ASecondClaimSeesTheFirstAndWhoHoldsIt) {
    TempDir dir;
    DataDirLock first = DataDirLock::acquire(dir.path() / "brickloft");
    ASSERT_TRUE(first.held()) << first.problem();
    DataDirLock second = DataDirLock::acquire(dir.path() / "brickloft");
    EXPECT_EQ(second.state(), DataDirLock::State::HeldElsewhere);
    EXPECT_EQ(second.holderPid(), static_cast<long>(getpid()));
    EXPECT_EQ(second.file(), dir.path() / "brickloft" / DataDirLock::kFileName);
}

TEST(DataDirLockTest, TheFolderIsFreeOnceTheHolderGoesAndAMoveKeepsIt) {
    TempDir dir;
    {
        DataDirLock first = DataDirLock::acquire(dir.path());
        DataDirLock moved = std::move(first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(first.held());
        EXPECT_EQ(DataDirLock::acquire(dir.path()).state(), DataDirLock::State::HeldElsewhere);
    }
    EXPECT_TRUE(DataDirLock::acquire(dir.path()).held());
}

TEST(DataDirLockTest, AFolderThatCannotExistIsUnavailable) {
    TempDir dir;
    // A regular file stands where a parent folder is needed, so creating the folder below it must
    // fail.
    std::ofstream(dir / "file") << "x";
    DataDirLock lock = DataDirLock::acquire(dir / "file" / "brickloft");
    EXPECT_EQ(lock.state(), DataDirLock::State::Unavailable);
    EXPECT_NE(lock.problem().find("cannot create"), std::string::npos) << lock.problem();
}

// A copy that crashes or is killed does not leave the folder claimed for ever.
TEST(DataDirLockTest, AKilledHolderFreesTheFolder) {
    TempDir dir;
    // The child reports through this pipe once it has tried its claim, so the parent does not look
    // too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner, so it waits here until it is killed or
    // leaves through _Exit, which skips the exit handlers inherited from the parent.
    if (child == 0) {
        DataDirLock lock = DataDirLock::acquire(dir.path());
        const char state = lock.held() ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) std::_Exit(2);
        for (;;)
            pause();
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fail instead of hang.
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'y');
    DataDirLock whileAlive = DataDirLock::acquire(dir.path());
    EXPECT_EQ(whileAlive.state(), DataDirLock::State::HeldElsewhere);
    EXPECT_EQ(whileAlive.holderPid(), static_cast<long>(child));
    kill(child, SIGKILL);
    // Waits until the child is really gone; without this the last claim could race with its death.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(DataDirLock::acquire(dir.path()).held());
}

} // namespace
} // namespace engine
