// Where the game keeps what it saves (data) and what it can download again (cache).
#include "engine/platform/DataPaths.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

/// An absolute directory from the environment, or nothing.
std::optional<fs::path> absoluteDirectory(const DataPaths::EnvironmentLookup& environment, const char* name) {
    // An empty std::function throws when called, so a missing lookup is treated like an unset
    // variable.
    const char* value = environment ? environment(name) : nullptr;
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

/// A folder given as text is a path and nothing else (never a URI such as "file:..."): made
/// absolute against the working directory, so every file in it lands in the one real folder.
fs::path folderPath(const fs::path& given) {
    // The error_code overload does not throw; on failure the given path is kept and only
    // normalised. Normalising works on the text alone, without resolving symlinks:
    // "./saves/../data" under /home/u becomes /home/u/data.
    std::error_code ec;
    const fs::path absolute = fs::absolute(given, ec);
    return (ec ? given : absolute).lexically_normal();
}

// Tries the variable, then HOME, then the fallback. For app "game", a variable of /data gives
// /data/game, while HOME=/home/u with .local/share gives /home/u/.local/share/game. The fallback
// is returned untouched, so it must already contain the app's name.
fs::path xdgDirectory(const DataPaths::EnvironmentLookup& environment, const char* variable,
                      const fs::path& underHome, std::string_view appName, const fs::path& withoutHome) {
    if (std::optional<fs::path> base = absoluteDirectory(environment, variable)) return *base / appName;
    if (std::optional<fs::path> home = absoluteDirectory(environment, "HOME"))
        return *home / underHome / appName;
    return withoutHome;
}

} // namespace

DataPaths::DataPaths(std::filesystem::path dataDir, std::filesystem::path cacheDir)
    : m_dataDir(std::move(dataDir)), m_cacheDir(std::move(cacheDir)) {}

DataPaths DataPaths::resolve(std::string_view appName,
                             const std::optional<std::filesystem::path>& dataDirOverride,
                             const EnvironmentLookup& environment) {
    // An empty override counts as none and falls through to the environment.
    if (dataDirOverride && !dataDirOverride->empty()) {
        const fs::path dir = folderPath(*dataDirOverride);
        return DataPaths(dir, dir / "cache");
    }
    const fs::path local = folderPath(fs::path(".") / std::string(".").append(appName));
    // Data and cache are looked up independently, so one may come from its XDG variable while the
    // other falls back to HOME.
    return DataPaths(xdgDirectory(environment, "XDG_DATA_HOME", fs::path(".local") / "share", appName, local),
                     xdgDirectory(environment, "XDG_CACHE_HOME", ".cache", appName, local / "cache"));
}

DataPaths DataPaths::fromEnvironment(std::string_view appName,
                                     const std::optional<std::filesystem::path>& dataDirOverride) {
    return resolve(appName, dataDirOverride,
                   [](const char* name) -> const char* { return std::getenv(name); });
}

std::optional<std::filesystem::path> DataPaths::dataDirArgument(int argc, const char* const* argv) {
    constexpr std::string_view option = "--data-dir";
    std::optional<fs::path> found;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        std::string_view value;
        if (argument == option) {
            // A trailing option without a value also discards an earlier one: "--data-dir a
            // --data-dir" yields nothing.
            if (i + 1 >= argc || !argv[i + 1]) {
                found.reset();
                break;
            }
            // Advancing i consumes the value, so a folder name that looks like an option is not
            // parsed again.
            value = argv[++i];
        } else if (argument.size() > option.size() && argument.starts_with(option) &&
                   argument[option.size()] == '=') {
            // The check for '=' right after the name keeps longer options such as "--data-dirs"
            // from matching.
            value = argument.substr(option.size() + 1);
        } else {
            continue;
        }
        // The last occurrence decides even when empty: "--data-dir=a --data-dir=" yields nothing.
        if (value.empty())
            found.reset();
        else
            found = fs::path(value);
    }
    return found;
}

} // namespace engine
