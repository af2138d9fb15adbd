// Where the game keeps what it saves (data) and what it can download again (cache).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

/// The XDG rules: data in $XDG_DATA_HOME/<app> (else ~/.local/share/<app>), cache in
/// $XDG_CACHE_HOME/<app> (else ~/.cache/<app>). Unset, empty and relative XDG values are ignored,
/// as the XDG rules ask. Without a usable HOME both fall back to ./.<app> and ./.<app>/cache.
/// A data directory given on the command line replaces both: data = DIR, cache = DIR/cache. DIR
/// is a folder path, never a URI: a relative one (and the ./.<app> fallback) is made absolute
/// against the working directory when resolved.
class DataPaths {
public:
    /// Answers an environment variable, or nullptr when it is unset (the shape of std::getenv).
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    /// Pure but for the working directory: everything else comes in through the arguments.
    static DataPaths resolve(std::string_view appName,
                             const std::optional<std::filesystem::path>& dataDirOverride,
                             const EnvironmentLookup& environment);
    /// resolve() with this process's environment.
    static DataPaths fromEnvironment(std::string_view appName,
                                     const std::optional<std::filesystem::path>& dataDirOverride);

    /// The DIR of "--data-dir DIR" or "--data-dir=DIR" in argv (argv[0] is the program); the last
    /// one wins. A missing or empty DIR counts as not given.
    static std::optional<std::filesystem::path> dataDirArgument(int argc, const char* const* argv);

    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& cacheDir() const { return m_cacheDir; }

private:
    DataPaths(std::filesystem::path dataDir, std::filesystem::path cacheDir);

    std::filesystem::path m_dataDir;
    std::filesystem::path m_cacheDir;
};

} // namespace engine
