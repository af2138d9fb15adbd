// Scratch directories and file helpers for the preference store tests.
#pragma once

#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::test {

namespace fs = std::filesystem;

/// A fresh directory under the system temp dir, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Tests may have taken permissions away; give them back so the tree can go.
        for (auto it = fs::recursive_directory_iterator(m_path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path operator/(std::string_view name) const { return m_path / name; }

private:
    fs::path m_path;
};

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Files in `dir` whose names start with `prefix`.
inline std::vector<fs::path> filesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

inline bool logHas(const LogCapture& log, LogLevel level, std::string_view part) {
    for (const LogLine& line : log.lines())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

/// Whether permission bits bind this process (they do not for root or with CAP_DAC_OVERRIDE).
inline bool permissionsAreEnforced(const fs::path& scratchDir) {
    const fs::path probeDir = scratchDir / "permission-probe";
    std::error_code ec;
    fs::create_directory(probeDir, ec);
    fs::permissions(probeDir, fs::perms::owner_read | fs::perms::owner_exec, ec);
    const fs::path probeFile = probeDir / "probe";
    { std::ofstream out(probeFile); }
    const bool enforced = !fs::exists(probeFile, ec);
    fs::permissions(probeDir, fs::perms::owner_all, ec);
    fs::remove_all(probeDir, ec);
    return enforced;
}

} // namespace engine::test
