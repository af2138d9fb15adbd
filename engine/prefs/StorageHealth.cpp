// StorageHealth: a small table of live stores under one mutex.
#include "engine/prefs/StorageHealth.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Keeps one row per live Reporter in a process-wide table, with its latest problem and count of
// waiting changes. Reporters add, update and remove their rows, and the static queries combine the
// rows under the same mutex. A version counter moves when a row changes or goes, so a caller can
// compare numbers instead of rereading the table.
struct Entry {
    int id;
    StorageProblem problem = StorageProblem::None;
    std::size_t waiting = 0;
};

struct Table {
    std::mutex mutex;
    std::vector<Entry> entries;
    int nextId = 1;
    std::size_t lost = 0;
    std::atomic<unsigned> version{0};
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

StorageHealth::Reporter::Reporter() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    m_id = t.nextId++;
    t.entries.push_back({m_id});
}

StorageHealth::Reporter::~Reporter() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it =
        std::find_if(t.entries.begin(), t.entries.end(), [this](const Entry& e) { return e.id == m_id; });
    if (it == t.entries.end()) return;
    // Changes still waiting when the reporter goes count as lost: 3 waiting with lost at 2 makes
    // 5.
    t.lost += it->waiting;
    t.entries.erase(it);
    t.version.fetch_add(1);
}

void StorageHealth::Reporter::report(StorageProblem problem, std::size_t waiting) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (Entry& e : t.entries) {
        if (e.id != m_id) continue;
        // A repeated report leaves the version alone, so it does not look like news.
        if (e.problem == problem && e.waiting == waiting) return;
        e.problem = problem;
        e.waiting = waiting;
        t.version.fetch_add(1);
        return;
    }
}

StorageProblem StorageHealth::current() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // The smallest enumerator other than None wins, so the enum's order is the ranking.
    StorageProblem worst = StorageProblem::None;
    for (const Entry& e : t.entries)
        if (e.problem != StorageProblem::None && (worst == StorageProblem::None || e.problem < worst))
            worst = e.problem;
    return worst;
}

std::size_t StorageHealth::waitingChanges() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::size_t sum = 0;
    for (const Entry& e : t.entries)
        sum += e.waiting;
    return sum;
}

std::size_t StorageHealth::lostChanges() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.lost;
}

void StorageHealth::resetLostChanges() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.lost = 0;
}

// Reads the atomic without the mutex, so polling does not wait for a reporter.
unsigned StorageHealth::version() {
    return table().version.load();
}

} // namespace engine
