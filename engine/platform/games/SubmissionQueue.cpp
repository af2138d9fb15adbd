// SubmissionQueue: JSON files named by score and time, read back by listing the folder.
#include "engine/platform/games/SubmissionQueue.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/platform/games/detail/PrivateFile.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Keeps each waiting score as its own JSON file and treats the folder as the queue: adding and
// listing both read the directory afresh, so no list in memory can drift from the disk. The path
// of each file travels with its entry, and removal goes by that path.
std::vector<QueuedScore> readAll(const std::filesystem::path& folder) {
    std::vector<QueuedScore> out;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        // A write still in progress, or cut short, is named ".json.tmp"; its extension is ".tmp",
        // so it is passed over here.
        if (item.path().extension() != ".json") continue;
        const auto text = games_detail::readFile(item.path(), SubmissionQueue::kMaxFileBytes);
        const json doc = text ? json::parse(*text, nullptr, false) : json();
        if (!doc.is_object() || !doc.contains("score") || !doc["score"].is_number_integer() ||
            !doc.contains("server") || !doc["server"].is_string() || !doc.contains("board") ||
            !doc["board"].is_string() || !doc.contains("replay") || !doc["replay"].is_string()) {
            Log::warning("games: skipping the queued score " + item.path().string() + ": it cannot be read");
            continue;
        }
        out.push_back({doc["server"].get<std::string>(), doc["board"].get<std::string>(),
                       doc["score"].get<std::int64_t>(), doc["replay"].get<std::string>(), item.path()});
    }
    return out;
}

} // namespace

bool SubmissionQueue::add(QueuedScore& entry, std::string& error) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    // The counter keeps names apart when two adds fall on the same clock reading; the third add,
    // of score 1200, is named "score-1200-<stamp>-3.json".
    entry.file = m_folder / ("score-" + std::to_string(entry.score) + "-" + std::to_string(stamp) + "-" +
                             std::to_string(++m_counter) + ".json");
    const json doc = {
        {"server", entry.server}, {"board", entry.board}, {"score", entry.score}, {"replay", entry.replay}};
    if (!games_detail::writePrivateFile(entry.file, doc.dump(-1, ' ', false, json::error_handler_t::replace),
                                        error))
        return false;
    // Runs only after the new file is written, so a crash in between leaves too many entries
    // rather than none. With 900 and 1200 waiting, adding 1000 removes 900 and leaves 1200.
    for (const QueuedScore& other : readAll(m_folder))
        if (other.file != entry.file && other.server == entry.server && other.board == entry.board &&
            other.score < entry.score)
            remove(other);
    return true;
}

std::vector<QueuedScore> SubmissionQueue::waiting(const std::string& server) const {
    std::vector<QueuedScore> all = readAll(m_folder);
    std::erase_if(all, [&server](const QueuedScore& q) { return q.server != server; });
    // Best first; of equal scores the one queued first (the session that reached it, where a later
    // launch queued the same best again).
    std::sort(all.begin(), all.end(), [](const QueuedScore& a, const QueuedScore& b) {
        // Equal scores share the same name prefix, so comparing names compares their time stamps.
        return a.score != b.score ? a.score > b.score
                                  : a.file.filename().string() < b.file.filename().string();
    });
    return all;
}

void SubmissionQueue::remove(const QueuedScore& entry) {
    std::error_code ec;
    // A failed removal is not reported; the file stays and waiting() lists it again.
    std::filesystem::remove(entry.file, ec);
}

} // namespace engine
