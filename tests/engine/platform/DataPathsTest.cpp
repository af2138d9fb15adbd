// Where data and cache go, from the environment and the command line.
#include "engine/platform/DataPaths.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// One row of inputs and the folders they must give. In dataDirOption no value means the option was
// not given, which is kept apart from an empty path. A variable missing from environment is unset,
// while one mapped to an empty string is set but empty. Expected paths may be relative, since the
// test makes them absolute before it compares.
struct PathsCase {
    const char* name;
    std::optional<fs::path> dataDirOption;
    std::map<std::string, std::string> environment;
    fs::path expectedData;
    fs::path expectedCache;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failure messages then show the row's name.
void PrintTo(const PathsCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows fix an order of choice: a non-empty option, then the XDG variable, then HOME, then a
// folder under the working directory. Variables with empty or relative values are passed over.
// Data and cache are chosen separately, so one may come from XDG and the other from HOME. An
// option is used without the program name appended, and its cache is a subfolder even when
// XDG_CACHE_HOME is set.
const PathsCase kPathsCases[] = {
    {"XdgVariables",
     std::nullopt,
     {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}, {"HOME", "/home/ann"}},
     "/xdg/data/brickloft",
     "/xdg/cache/brickloft"},
    {"HomeOnly",
     std::nullopt,
     {{"HOME", "/home/ann"}},
     "/home/ann/.local/share/brickloft",
     "/home/ann/.cache/brickloft"},
    {"OneXdgVariable",
     std::nullopt,
     {{"XDG_CACHE_HOME", "/var/cache/ann"}, {"HOME", "/home/ann"}},
     "/home/ann/.local/share/brickloft",
     "/var/cache/ann/brickloft"},
    {"EmptyXdgVariablesAreIgnored",
     std::nullopt,
     {{"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", "/home/ann"}},
     "/home/ann/.local/share/brickloft",
     "/home/ann/.cache/brickloft"},
    {"RelativeXdgVariablesAreIgnored",
     std::nullopt,
     {{"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "./cache"}, {"HOME", "/home/ann"}},
     "/home/ann/.local/share/brickloft",
     "/home/ann/.cache/brickloft"},
    {"NoHome", std::nullopt, {}, "./.brickloft", "./.brickloft/cache"},
    {"RelativeHome", std::nullopt, {{"HOME", "ann"}}, "./.brickloft", "./.brickloft/cache"},
    {"OptionBeatsEnvironment",
     fs::path("/srv/game"),
     {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}, {"HOME", "/home/ann"}},
     "/srv/game",
     "/srv/game/cache"},
    {"RelativeOption", fs::path("saves"), {{"HOME", "/home/ann"}}, "saves", "saves/cache"},
    // A folder whose name an SQLite URI would begin with stays a folder of that literal name.
    {"UriLikeOption",
     fs::path("file:saves?mode=memory"),
     {},
     "file:saves?mode=memory",
     "file:saves?mode=memory/cache"},
    {"EmptyOptionIsNoOption",
     fs::path(""),
     {{"HOME", "/home/ann"}},
     "/home/ann/.local/share/brickloft",
     "/home/ann/.cache/brickloft"},
};

class DataPathsTest : public testing::TestWithParam<PathsCase> {};

TEST_P(DataPathsTest, Resolves) {
    const PathsCase& c = GetParam();
    const DataPaths paths =
        DataPaths::resolve("brickloft", c.dataDirOption, [&](const char* name) -> const char* {
            // Null stands for an unset variable, as with getenv. The pointer returned for a set
            // one leads into the row's own map, which outlives the call.
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
    // A relative answer is made absolute against the working directory: every file of the game
    // (the lock, the databases, the analytics) then lands in the one real folder.
    auto expected = [](const fs::path& p) {
        // Paths compare element by element, so a leftover dot would fail the test: from /w,
        // ./.brickloft joins to /w/./.brickloft and normalises to /w/.brickloft.
        return p.is_absolute() ? p : (fs::current_path() / p).lexically_normal();
    };
    EXPECT_EQ(paths.dataDir(), expected(c.expectedData));
    EXPECT_EQ(paths.cacheDir(), expected(c.expectedCache));
    EXPECT_TRUE(paths.dataDir().is_absolute());
}

INSTANTIATE_TEST_SUITE_P(Cases, DataPathsTest, testing::ValuesIn(kPathsCases),
                         [](const testing::TestParamInfo<PathsCase>& info) { return info.param.name; });

TEST(DataPathsEnvironmentTest, ReadsTheProcessEnvironment) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The text is copied before setenv runs, because that call may invalidate the pointer from
    // getenv. The optional also tells an unset variable from an empty one, so either is put back
    // as it was.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", "/tmp/brickloft-xdg-test", 1);
    const DataPaths paths = DataPaths::fromEnvironment("brickloft", std::nullopt);
    if (previous)
        setenv("XDG_DATA_HOME", previous->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(paths.dataDir(), fs::path("/tmp/brickloft-xdg-test/brickloft"));
}

struct ArgumentCase {
    const char* name;
    std::vector<const char*> arguments; // without the program name
    std::optional<fs::path> expected;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

// The last occurrence decides even when it is empty: "/a" followed by an empty value gives no
// folder, not "/a". The word after --data-dir is taken whatever it looks like, and a longer option
// that merely starts the same does not match.
const ArgumentCase kArgumentCases[] = {
    {"None", {"--headless", "--frames", "10"}, std::nullopt},
    {"Separate", {"--headless", "--data-dir", "/tmp/d"}, fs::path("/tmp/d")},
    {"Joined", {"--data-dir=/tmp/e", "--seed", "3"}, fs::path("/tmp/e")},
    {"LastWins", {"--data-dir", "/a", "--data-dir=/b"}, fs::path("/b")},
    {"MissingValue", {"--data-dir"}, std::nullopt},
    {"EmptyValue", {"--data-dir="}, std::nullopt},
    {"EmptyValueAfterAnother", {"--data-dir", "/a", "--data-dir", ""}, std::nullopt},
    {"SimilarOptionIsNotIt", {"--data-dirs", "/a", "--data-directory=/b"}, std::nullopt},
    {"ValueThatLooksLikeAnOption", {"--data-dir", "--headless"}, fs::path("--headless")},
    {"SpacesKept", {"--data-dir", "/my saves/"}, fs::path("/my saves/")},
};

class DataDirArgumentTest : public testing::TestWithParam<ArgumentCase> {};

TEST_P(DataDirArgumentTest, Finds) {
    std::vector<const char*> argv = {"brickloft"};
    // No null pointer closes this array, so the count is the only end the search has. In
    // MissingValue the count is 2 and the option sits at index 1, with nothing behind it to read.
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    EXPECT_EQ(DataPaths::dataDirArgument(static_cast<int>(argv.size()), argv.data()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataDirArgumentTest, testing::ValuesIn(kArgumentCases),
                         [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

} // namespace
} // namespace engine
