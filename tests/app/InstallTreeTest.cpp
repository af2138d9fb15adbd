// `cmake --install` into a fresh prefix: the game, its launcher entry, metainfo and icons, valid for
// the desktop's own tools, and a game that runs from anywhere.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/ImageIo.h"
#include "scenes/AppIcon.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

using Ran = test_support::ShellResult;

/// Runs a shell command line and collects what it printed on both streams.
Ran run(const std::string& command) {
    // In a line such as "cd / && game" the redirect belongs to the last command, so the game's
    // stderr joins its stdout in output, in the order it was written.
    return test_support::runShell(command + " 2>&1");
}

bool toolPresent(const std::string& tool) {
    // The shell answers this itself, without starting the tool, and the status is 0 when the name
    // resolves to something it could run.
    return run("command -v " + tool).status == 0;
}

// Single quotes carry spaces and dollar signs through the shell unchanged; the path itself must
// hold no single quote, which would end the quoting early.
std::string quoted(const fs::path& p) {
    std::string q = "'"; // appended: GCC 12 reports a false -Wstringop-overflow for "'" + p.string()
    q += p.string();
    q += "'";
    return q;
}

// Each test makes its own install in a folder named after the test, so files added by one, such as
// the data folder of the headless run, are not seen by another.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        prefix = fs::path(::testing::TempDir()) / (std::string("brickloft_install_") + info->name());
        // A tree left by an aborted run would let the existence checks pass on files that are no
        // longer installed.
        fs::remove_all(prefix);
        // cmake --install copies from a finished build tree and builds nothing, so the build has
        // to be complete before this test runs.
        const Ran install = run(std::string(CMAKE_COMMAND) + " --install " + quoted(BRICKLOFT_BINARY_DIR) +
                                " --prefix " + quoted(prefix));
        // A fatal failure in SetUp skips the test body, while TearDown still removes the folder.
        ASSERT_EQ(install.status, 0) << install.output;
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path share() const { return prefix / "share"; }
    fs::path desktopEntry() const {
        return share() / "applications" / (std::string(BRICKLOFT_APP_ID) + ".desktop");
    }
    fs::path metainfo() const {
        return share() / "metainfo" / (std::string(BRICKLOFT_APP_ID) + ".metainfo.xml");
    }
    // The size names the folder and the application id names the file: icon(48) is
    // share/icons/hicolor/48x48/apps/<id>.png.
    fs::path icon(int size) const {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        return share() / "icons" / "hicolor" / square / "apps" / (std::string(BRICKLOFT_APP_ID) + ".png");
    }

    fs::path prefix;
};

TEST_F(InstallTree, PutsTheGameItsLauncherEntryMetainfoAndEveryIconSize) {
    const fs::path game = prefix / "bin" / "brickloft";
    ASSERT_TRUE(fs::is_regular_file(game));
    // Being a regular file says nothing about the mode: an install rule for plain files would drop
    // the execute bit.
    EXPECT_NE(fs::status(game).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::is_regular_file(desktopEntry()));
    EXPECT_TRUE(fs::is_regular_file(metainfo()));
    for (const int size : AppIcon::SIZES) {
        SCOPED_TRACE(size);
        engine::Image picture;
        // The picture is decoded, not just looked for, because its real size has to agree with the
        // folder it lies in.
        ASSERT_TRUE(engine::loadImage(icon(size).string(), picture)) << icon(size);
        EXPECT_EQ(picture.width, size);
        EXPECT_EQ(picture.height, size);
    }
    // From hicolor/16x16/apps/<id>.png the three parent steps lead to apps, 16x16 and hicolor,
    // where no 8x8 folder may lie.
    EXPECT_FALSE(fs::exists(icon(16).parent_path().parent_path().parent_path() / "8x8"))
        << "only theme sizes";
}

TEST_F(InstallTree, TheLauncherEntryAndMetainfoPassTheDesktopsValidators) {
    // scripts/test installs both tools (desktop-file-utils, appstream), so CI always runs this.
    if (!toolPresent("desktop-file-validate") || !toolPresent("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (Debian: desktop-file-utils, "
                        "appstream); scripts/setup installs them";
    const Ran desktop = run("desktop-file-validate " + quoted(desktopEntry()));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The validator can print hints and still exit with 0, so the output is checked as well.
    EXPECT_EQ(desktop.output, "") << "not even a hint";
    // Without --no-net the tool would try the addresses in the metainfo, and the result would
    // depend on the network.
    const Ran appstream = run("appstreamcli validate --no-net " + quoted(metainfo()));
    EXPECT_EQ(appstream.status, 0) << appstream.output;
    EXPECT_EQ(appstream.output.find("W: "), std::string::npos) << appstream.output;
    EXPECT_EQ(appstream.output.find("E: "), std::string::npos) << appstream.output;
    // grep -c prints the number of matching lines, so "1" fails both a missing release entry (0)
    // and a repeated one (2). The single quotes let the double quotes reach grep.
    const Ran version = run("grep -c 'release version=\"" BRICKLOFT_VERSION "\"' " + quoted(metainfo()));
    EXPECT_EQ(version.output, "1\n") << "the metainfo names this version";
}

TEST_F(InstallTree, TheInstalledGameTellsItsVersionFromAnyDirectory) {
    // From the root directory, with the checkout out of reach: nothing relative to it is needed.
    const Ran version = run("cd / && " + quoted(prefix / "bin" / "brickloft") + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    // stderr is part of the output here, so a stray warning fails the comparison too.
    EXPECT_EQ(version.output, std::string("brickloft ") + BRICKLOFT_VERSION + "\n");
}

TEST_F(InstallTree, TheInstalledGamePlaysAHeadlessRunFromAnyDirectory) {
    const fs::path data = prefix / "data";
    // SDL's dummy audio driver needs no sound device, and the data folder lies under the prefix so
    // that TearDown removes it with the install.
    const Ran game =
        run("cd / && SDL_AUDIODRIVER=dummy " + quoted(prefix / "bin" / "brickloft") +
            " --headless --autoplay --frames 400 --ad-load-seconds 0 --data-dir " + quoted(data));
    EXPECT_EQ(game.status, 0) << game.output;
    // An exit status of 0 alone would not show that the run got as far as the play scene.
    EXPECT_NE(game.output.find("\"scene\":\"IngameScene\""), std::string::npos) << game.output;
}

} // namespace
