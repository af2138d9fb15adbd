// The local leaderboard file: best scores kept, ranks by score then by who got there first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/games/LocalLeaderboard.h"
#include "support/WithNumber.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a board file in a folder named after the test, so tests do not see each other's
// scores.
class LocalLeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("brickloft_board_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left. The folder itself is gone after this, so
        // open() has to create it.
        fs::remove_all(dir);
        board = engine::LocalLeaderboard::open(dir / "games.sqlite3");
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override {
        // The board is closed before its folder is deleted, so no open database is left on removed
        // files.
        board.reset();
        fs::remove_all(dir);
    }
    // Saves the player before the score, so the name is there for the view to show. A lower score
    // than the stored one must also return true: it is accepted and changes nothing.
    void play(const std::string& player, std::int64_t score) {
        ASSERT_TRUE(board->savePlayer(player, "Name " + player, true));
        ASSERT_TRUE(board->reportScore("top", player, score));
    }

    fs::path dir;
    std::unique_ptr<engine::LocalLeaderboard> board;
};

// Ends with b at 30 and both a and c at 20. Equal scores do not share a rank: a reached 20 first
// and is second, c is third.
TEST_F(LocalLeaderboardTest, KeepsTheBestScoreOfEachPlayerAndRanksThemBestFirst) {
    play("a", 10);
    play("b", 30);
    play("a", 20);
    play("b", 5);  // lower: kept at 30
    play("c", 20); // ties with a, who got there first
    const engine::LeaderboardView v = board->view("top", "c", 10);
    ASSERT_EQ(v.top.size(), 3u);
    EXPECT_EQ(v.top[0].playerId, "b");
    EXPECT_EQ(v.top[0].score, 30);
    EXPECT_EQ(v.top[1].playerId, "a");
    EXPECT_EQ(v.top[1].score, 20);
    EXPECT_EQ(v.top[2].playerId, "c");
    EXPECT_EQ(v.top[2].rank, 3);
    EXPECT_EQ(v.top[0].displayName, "Name b");
    ASSERT_TRUE(v.player);
    EXPECT_EQ(v.player->rank, 3);
}

// Twelve players score 100 down to 89, so a score of 1 ranks 13th, outside the ten rows asked for
// but still given in the player field.
TEST_F(LocalLeaderboardTest, ThePlayerBelowTheTableStillGetsTheirRank) {
    for (int i = 0; i < 12; ++i)
        play(test::withNumber("p", i), 100 - i);
    play("me", 1);
    const engine::LeaderboardView v = board->view("top", "me", 10);
    EXPECT_EQ(v.top.size(), 10u);
    ASSERT_TRUE(v.player);
    EXPECT_EQ(v.player->rank, 13);
    EXPECT_EQ(v.player->score, 1);
    EXPECT_FALSE(board->view("top", "nobody", 10).player) << "no score yet";
}

// Seeding twice must leave two house rows, not four; with the player's 30 between 50 and 20 the
// table has three.
TEST_F(LocalLeaderboardTest, TheHouseScoresAreSeededOncePerBoard) {
    const std::vector<engine::HouseScore> house = {{"ACE", 50}, {"BOB", 20}};
    ASSERT_TRUE(board->seedBoard("top", house));
    ASSERT_TRUE(board->seedBoard("top", house));
    play("me", 30);
    const engine::LeaderboardView v = board->view("top", "me", 10);
    ASSERT_EQ(v.top.size(), 3u);
    EXPECT_EQ(v.top[0].displayName, "ACE");
    EXPECT_EQ(v.top[1].playerId, "me");
    EXPECT_EQ(v.top[2].displayName, "BOB");
    EXPECT_TRUE(board->view("other", "me", 10).top.empty()) << "another board is not seeded by this one";
}

// Uses the text as player and as board name. Pasted into a statement, its quote would end the
// literal and the rest would run; the rows must come back with the identifier unchanged.
TEST_F(LocalLeaderboardTest, IdentifiersAreDataNeverSql) {
    const std::string evil = "x'); DROP TABLE scores; --";
    play(evil, 7);
    ASSERT_TRUE(board->reportScore(evil, evil, 3));
    const engine::LeaderboardView v = board->view("top", evil, 10);
    ASSERT_EQ(v.top.size(), 1u);
    EXPECT_EQ(v.top[0].playerId, evil);
    EXPECT_EQ(board->view(evil, evil, 10).top.size(), 1u);
}

TEST_F(LocalLeaderboardTest, SignInStateAndAchievementStepsAreKeptAcrossOpens) {
    // The result is an optional, so this checks that nothing is known of the player yet, not that
    // they are signed out. After a sign-out it holds false, as the last check expects.
    ASSERT_FALSE(board->isSignedIn("me"));
    ASSERT_TRUE(board->savePlayer("me", "Me", true));
    ASSERT_TRUE(board->incrementAchievement("ach", "me", 3));
    ASSERT_TRUE(board->incrementAchievement("ach", "me", 4));
    // The new board opens before the assignment closes the old one, so for a moment two
    // connections share the file.
    board = engine::LocalLeaderboard::open(dir / "games.sqlite3");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->isSignedIn("me"), true);
    EXPECT_EQ(board->achievementSteps("ach", "me"), 7);
    ASSERT_TRUE(board->savePlayer("me", "Me", false));
    EXPECT_EQ(board->isSignedIn("me"), false);
}

TEST_F(LocalLeaderboardTest, AFileThatIsNotADatabaseIsMovedAsideForAFreshBoardNeverOverAnEarlierCopy) {
    board.reset();
    auto asideCopies = [this] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("games.sqlite3.corrupt-"))
                found.push_back(entry.path().filename().string());
        return found;
    };
    for (int damage = 1; damage <= 2; ++damage) {
        {
            // The inner block closes the stream, so all 4096 bytes are on disk before the board
            // opens. They repeat one character, 0x71 then 0x72, and so lack the header of a SQLite
            // file.
            std::ofstream junk(dir / "games.sqlite3", std::ios::binary | std::ios::trunc);
            junk << std::string(4096, static_cast<char>(0x70 + damage));
        }
        std::ofstream(dir / "games.sqlite3-wal", std::ios::binary | std::ios::trunc) << "log " << damage;
        board = engine::LocalLeaderboard::open(dir / "games.sqlite3");
        ASSERT_NE(board, nullptr);
        // Moving the damaged file aside has to leave a board that saves normally, not one that
        // keeps changes waiting.
        EXPECT_FALSE(board->savingPaused());
        play("me", 4);
        EXPECT_EQ(board->view("top", "me", 10).top.size(), 1u);
        board.reset();
    }
    // Two copies in the same second: the second takes a new name; each keeps its -wal.
    int files = 0, logs = 0;
    for (const std::string& name : asideCopies()) {
        // Names ending in "-wal" count as logs and those ending in "-shm" are passed over, so two
        // rounds of damage give two files and two logs.
        if (name.ends_with("-wal")) ++logs;
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) ++files;
    }
    EXPECT_EQ(files, 2);
    EXPECT_EQ(logs, 2) << "a -wal is moved with its file, never deleted";
}

} // namespace
