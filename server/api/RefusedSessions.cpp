// RefusedSessions: numbered files in one folder, the oldest removed past the limit.
#include "api/RefusedSessions.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <vector>

namespace server {

namespace {

/// The number of a file this class wrote ("12.replay"), or 0 for anything else.
unsigned long long numberOf(const std::filesystem::path& file) {
    if (file.extension() != ".replay") return 0;
    const std::string stem = file.stem().string();
    unsigned long long n = 0;
    const auto [p, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    // The whole stem must be digits: "12a" stops the parse early and counts as foreign. Returning
    // 0 for that is unambiguous because m_next starts at 1.
    return ec == std::errc() && p == stem.data() + stem.size() ? n : 0;
}

std::vector<unsigned long long> keptNumbers(const std::filesystem::path& dir) {
    std::vector<unsigned long long> numbers;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (const auto n = numberOf(entry.path())) numbers.push_back(n);
    // Sorted as numbers, so 10 follows 9; the constructor takes the last as the highest and
    // dropOldest() removes from the front.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::filesystem::path fileOf(const std::filesystem::path& dir, unsigned long long n) {
    return dir / (std::to_string(n) + ".replay");
}

} // namespace

RefusedSessions::RefusedSessions(std::filesystem::path dir, std::size_t limit)
    : m_dir(std::move(dir)), m_limit(limit) {
    std::error_code ec;
    std::filesystem::create_directories(m_dir, ec);
    const auto numbers = keptNumbers(m_dir);
    if (!numbers.empty()) m_next = numbers.back() + 1;
}

std::string RefusedSessions::keep(const std::string& replayText) {
    const std::lock_guard lock(m_mutex);
    // The number is used up even if the write then fails, so a later call does not return to that
    // name.
    const std::filesystem::path file = fileOf(m_dir, m_next++);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << replayText;
        if (!out.flush()) {
            std::cerr << "brickloft-server: cannot keep a refused session in " << file.string() << "\n";
            return {};
        }
    }
    dropOldest();
    return file.string();
}

// Called by keep() with m_mutex held, so no other keep() on this object adds files between the
// listing and the removals.
void RefusedSessions::dropOldest() {
    const auto numbers = keptNumbers(m_dir);
    std::error_code ec;
    // With 7 files and a limit of 5, i takes 0 and 1. Written as a sum because size minus limit
    // would wrap around when fewer files exist.
    for (std::size_t i = 0; i + m_limit < numbers.size(); ++i)
        std::filesystem::remove(fileOf(m_dir, numbers[i]), ec);
}

} // namespace server
