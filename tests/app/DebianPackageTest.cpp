// scripts/package on this build: a Debian package that lintian passes, that apt could install here,
// and that installs into a scratch root, runs from its installed path and removes without a trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

using Ran = test_support::ShellResult;

Ran run(const std::string& command) {
    return test_support::runShell(command + " 2>&1");
}

std::string quoted(const fs::path& p) {
    std::string q = "'";
    q += p.string();
    q += "'";
    return q;
}

bool toolsPresent() {
    return run("command -v dpkg-deb && command -v dpkg-shlibdeps && command -v lintian").status == 0;
}

/// Every file and folder under `root` but dpkg's own database.
std::string leftovers(const fs::path& root) {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).string();
        if (path == "var" || path == "var/lib" || path.starts_with("var/lib/dpkg")) continue;
        found += path + "\n";
    }
    return found;
}

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!toolsPresent()) return;
        // Each test is a process of its own, and they may run at once.
        dir = fs::path(::testing::TempDir()) / ("brickloft_debian_package_" + std::to_string(getpid()));
        fs::remove_all(dir);
        // The build is made already (the tests depend on the game): packaging it builds nothing.
        made = run(quoted(fs::path(BRICKLOFT_SOURCE_DIR) / "scripts" / "package") + " --build " +
                   quoted(BRICKLOFT_BINARY_DIR) + " --no-build --no-web --out " + quoted(dir / "dist"));
        deb = dir / "dist" / (std::string("brickloft_") + BRICKLOFT_VERSION + "_" + arch() + ".deb");
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override {
        if (!toolsPresent())
            GTEST_SKIP() << "dpkg-dev or lintian is not installed; scripts/setup installs them";
        ASSERT_EQ(made.status, 0) << made.output;
        ASSERT_TRUE(fs::is_regular_file(deb)) << made.output;
    }

    static std::string arch() {
        std::string a = run("dpkg --print-architecture").output;
        while (!a.empty() && a.back() == '\n')
            a.pop_back();
        return a;
    }

    /// A root with an empty dpkg database: the package's own files are all that lands there.
    static fs::path scratchRoot(const std::string& name) {
        const fs::path root = dir / name;
        fs::create_directories(root / "var/lib/dpkg/info");
        fs::create_directories(root / "var/lib/dpkg/updates");
        std::ofstream(root / "var/lib/dpkg/status").flush();
        return root;
    }

    static std::string dpkg(const fs::path& root) {
        // The libraries it depends on are this machine's, not the scratch root's.
        return "dpkg --root=" + quoted(root) + " --force-not-root --force-depends --log=/dev/null ";
    }

    static inline fs::path dir;
    static inline fs::path deb;
    static inline Ran made;
};

TEST_F(DebianPackage, PassesLintianAndNamesTheLibrariesTheGameLinksAndOpens) {
    // scripts/package fails on any error or warning; its report is in the output either way.
    EXPECT_NE(made.output.find("lintian brickloft_"), std::string::npos) << made.output;
    EXPECT_EQ(made.output.find("\n  E: "), std::string::npos) << made.output;
    EXPECT_EQ(made.output.find("\n  W: "), std::string::npos) << made.output;

    const Ran control = run("dpkg-deb -f " + quoted(deb) + " Package Version Section Depends Recommends");
    ASSERT_EQ(control.status, 0) << control.output;
    EXPECT_NE(control.output.find("Version: " BRICKLOFT_VERSION "\n"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("Section: games"), std::string::npos) << control.output;
    for (const char* library :
         {"libsdl2-2.0-0 (>=", "libsdl2-ttf-2.0-0", "libsqlite3-0", "libbullet", "libc6"})
        EXPECT_NE(control.output.find(library), std::string::npos) << library << "\n" << control.output;
    // The game mixes its own sounds over SDL's audio device: no mixer library is asked for.
    EXPECT_EQ(control.output.find("libsdl2-mixer"), std::string::npos) << control.output;
    // libcurl and SDL2_image are opened on first use: recommended, not required.
    const std::size_t at = control.output.find("Recommends:");
    ASSERT_NE(at, std::string::npos) << control.output;
    const std::string recommends = control.output.substr(at);
    EXPECT_NE(recommends.find("libcurl"), std::string::npos) << control.output;
    EXPECT_NE(recommends.find("libsdl2-image"), std::string::npos) << control.output;

    // apt's simulation resolves the dependencies against this machine without changing it.
    const Ran apt = run("apt-get install -s " + quoted(deb));
    EXPECT_EQ(apt.status, 0) << apt.output;
    EXPECT_NE(apt.output.find("Inst brickloft"), std::string::npos) << apt.output;
}

TEST_F(DebianPackage, InstallsRunsFromItsInstalledPathAndRemovesCleanly) {
    const fs::path root = scratchRoot("root");
    const Ran install = run(dpkg(root) + "-i " + quoted(deb));
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path game = root / "usr/games/brickloft";
    for (const char* file : {"usr/share/man/man6/brickloft.6.gz", "usr/share/doc/brickloft/copyright",
                             "usr/share/applications/" BRICKLOFT_APP_ID ".desktop",
                             "usr/share/metainfo/" BRICKLOFT_APP_ID ".metainfo.xml",
                             "usr/share/icons/hicolor/512x512/apps/" BRICKLOFT_APP_ID ".png"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    const Ran manual = run("gzip -dc " + quoted(root / "usr/share/man/man6/brickloft.6.gz") +
                           " | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null");
    EXPECT_EQ(manual.output, "") << "the manual page reads without groff's warnings";

    const Ran version = run("cd / && " + quoted(game) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, std::string("brickloft ") + BRICKLOFT_VERSION + "\n");
    const Ran play =
        run("cd / && SDL_AUDIODRIVER=dummy " + quoted(game) +
            " --headless --autoplay --frames 300 --ad-load-seconds 0 --data-dir " + quoted(dir / "data"));
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_NE(play.output.find("\"frames\":300"), std::string::npos) << play.output;

    const Ran remove = run(dpkg(root) + "--purge brickloft");
    ASSERT_EQ(remove.status, 0) << remove.output;
    EXPECT_EQ(leftovers(root), "");
}

} // namespace
