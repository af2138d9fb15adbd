// scripts/check-layers on small made-up trees: allowed and refused edges, libraries, detail/
// folders, cycles, forbidden names, and a list that names what does not exist.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/CaseName.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

using Ran = test_support::ShellResult;

/// Runs a shell command line and collects what it printed on both streams.
Ran run(const std::string& command) {
    // The redirection comes last so that it merges the error stream into the captured output. In a
    // compound command line it would apply to the last command only.
    return test_support::runShell(command + " 2>&1");
}

/// The libraries and the edges every case starts from; a case adds its own lines.
constexpr const char* kBaseLayers = "roots . src\n"
                                    "library sdl SDL2/*\n"
                                    "engine/physics -> engine/math  bodies have poses\n";

// One row is a whole scenario: the files to create, the rules to add, and the verdict and message
// the script must give for them.
struct LayerCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; ///< path, content
    // Appended straight after kBaseLayers, which ends in a newline, so the first extra rule starts
    // on a line of its own. An empty string leaves just the base rules.
    const char* extraLayers;
    bool passes;
    // Matched as a plain substring, so a row can pin a file, line and edge without repeating the
    // full report.
    const char* expected; ///< a piece of the output
};

// clang-format off
const LayerCase kCases[] = {
    {"an allowed edge passes",
     {{"src/game/Run.cpp", "// the run\n#include \"ui/Menu.h\"\n"}, {"src/ui/Menu.h", "#pragma once\n"}},
     "src/game -> src/ui  the run opens menus\n", true, "keep to"},
    {"an edge the list lacks fails at its file and line",
     {{"src/game/Run.cpp", "// the run\n#include \"ui/Menu.h\"\n"}, {"src/ui/Menu.h", "#pragma once\n"}},
     "", false, "src/game/Run.cpp:2: \"ui/Menu.h\" crosses src/game -> src/ui"},
    {"the engine includes no game header",
     {{"engine/math/Vec.cpp", "#include \"game/Run.h\"\n"}, {"src/game/Run.h", ""}},
     "", false, "engine/math -> src/game"},
    {"a library header needs an edge to its library",
     {{"src/game/Run.cpp", "#include <SDL2/SDL.h>\n#include <vector>\n"}},
     "", false, "src/game/Run.cpp:1: <SDL2/SDL.h> crosses src/game -> <sdl>"},
    {"a header of no known library fails",
     {{"src/game/Run.cpp", "#include <other/lib.h>\n"}},
     "", false, "<other/lib.h> belongs to no library"},
    {"another module's detail folder stays closed even along an edge",
     {{"engine/physics/World.cpp", "#include \"engine/math/detail/Simd.h\"\n"},
      {"engine/math/detail/Simd.h", ""}},
     "", false, "is private to engine/math"},
    {"a module and its own tests reach its detail folder",
     {{"engine/physics/World.cpp", "#include \"engine/physics/detail/Slot.h\"\n"},
      {"engine/physics/detail/Slot.h", "#include \"engine/math/Vec.h\"\n"}, {"engine/math/Vec.h", ""},
      {"tests/engine/physics/SlotTest.cpp", "#include \"engine/physics/detail/Slot.h\"\n"}},
     "tests/** -> engine/**  tests see the engine\n", true, "keep to"},
    {"forward edges that form a cycle fail",
     {{"src/a/A.h", ""}, {"src/b/B.h", ""}},
     "src/a -> src/b  one way\nsrc/b -> src/a  and back\n", false, "form a cycle"},
    {"a back edge may close a cycle",
     {{"src/a/A.h", ""}, {"src/b/B.h", ""}},
     "src/a -> src/b  one way\nback src/b -> src/a  and back, as a behaviour needs\n", true, "keep to"},
    {"a forbidden name fails outside comments",
     {{"src/game/Run.cpp", "float f() { return glm::length(v); }\n"}},
     "forbid-name src/** glm:: the game spells the engine's names\n", false, "src/game/Run.cpp:1: uses glm::"},
    {"a forbidden name in a comment passes",
     {{"src/game/Run.cpp", "// unlike glm::length, this...\n"}},
     "forbid-name src/** glm:: the game spells the engine's names\n", true, "keep to"},
    {"an edge naming a folder that does not exist fails",
     {{"src/game/Run.cpp", ""}},
     "src/gone -> src/game  left over\n", false, "no folder src/gone exists"},
    {"an edge without a reason fails",
     {{"src/game/Run.cpp", ""}, {"src/ui/Menu.h", ""}},
     "src/game -> src/ui\n", false, "expected [back] FROM -> TO reason"},
    {"an include found nowhere fails",
     {{"src/game/Run.cpp", "#include \"ui/Missing.h\"\n"}},
     "", false, "\"ui/Missing.h\" is found in no include folder"},
};
// clang-format on

class CheckLayersCases : public ::testing::TestWithParam<LayerCase> {
protected:
    void SetUp() override {
        // The case's name is part of the folder's, which keeps cases apart when they run at the
        // same time. Two rows with the same name would share a tree.
        tree = fs::path(::testing::TempDir()) / ("brickloft_layers_" + test::caseName(GetParam().name));
        // Clears what an interrupted run may have left behind. Stale files could alter the
        // verdict, and copy_file below throws if its target already exists.
        fs::remove_all(tree);
        fs::create_directories(tree / "scripts");
        // The real script is tested, but from a copy placed beside the made-up layers.txt. The
        // scripts folder has to exist before the copy.
        fs::copy_file(fs::path(BRICKLOFT_SOURCE_DIR) / "scripts" / "check-layers",
                      tree / "scripts" / "check-layers");
        write("scripts/layers.txt", std::string(kBaseLayers) + GetParam().extraLayers);
        // These two files give the base edge from engine/physics to engine/math real folders at
        // both ends and an include that uses it. Without them the base list would name missing
        // folders, which the script reports as a failure.
        write("engine/math/Types.h", "#pragma once\n");
        write("engine/physics/Body.h", "#include \"engine/math/Types.h\"\n");
    }
    void TearDown() override { fs::remove_all(tree); }

    // Creates missing parent folders and replaces an existing file. The temporary stream closes at
    // the end of its statement, so the text is on disk before the script runs.
    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((tree / relative).parent_path());
        std::ofstream(tree / relative) << text;
    }

    fs::path tree;
};

TEST_P(CheckLayersCases, ReportsWhatCrossesTheLayers) {
    const LayerCase& c = GetParam();
    // Written after SetUp, so a row that names one of the stub files replaces its content.
    for (const auto& [path, text] : c.files)
        write(path, text);
    // The single quotes keep a temporary path with spaces in one piece, and calling bash
    // explicitly means the copy needs no execute permission.
    const Ran ran = run("bash '" + (tree / "scripts" / "check-layers").string() + "'");
    // A refusal must be exactly status 1. Any other failure, such as the shell's 127 for a command
    // it cannot find, does not count as a caught violation.
    EXPECT_EQ(ran.status, c.passes ? 0 : 1) << ran.output;
    // Checked for passing rows too, so a script that exits with 0 but prints nothing still fails,
    // and a refusal must come for the expected reason.
    EXPECT_NE(ran.output.find(c.expected), std::string::npos) << ran.output;
}

// Each row of kCases becomes a test of its own, with its own tree, so one failing row does not
// hide the others.
INSTANTIATE_TEST_SUITE_P(Table, CheckLayersCases, ::testing::ValuesIn(kCases), test::CaseName());

} // namespace
