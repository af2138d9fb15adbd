// Preference store speed: cached reads, and writes that are committed to the file before returning.
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/runtime/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A store file in its own temp directory, removed afterwards.
class BenchStoreFile {
public:
    BenchStoreFile() {
        // mkdtemp replaces the six X characters inside the string's own buffer, so the pattern
        // must be mutable, and it names a real directory only once the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_dir = pattern;
    }
    ~BenchStoreFile() {
        // Removal errors land in ec and are dropped, because an exception leaving a destructor
        // would end the program. An empty m_dir means no directory was made, so nothing is
        // removed.
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
    }
    fs::path file() const { return m_dir / "prefs.sqlite3"; }

private:
    fs::path m_dir;
};

/// About as many keys as the game has, plus shop items.
std::vector<std::string> gameLikeKeys() {
    std::vector<std::string> keys = {"Coins",
                                     "TopScore",
                                     "RunApp",
                                     "RATE_GAME",
                                     "SOUND",
                                     "MUSIC",
                                     "SOUND_VOLUME",
                                     "CurrPen",
                                     "ads_i_max",
                                     "ads_i_min",
                                     "ads_cb_i",
                                     "ads_cb_rv",
                                     "CgkI0123456789abcdEAIQAQ"};
    // Pads the number to three digits: 9 gives Pen009 and 30 gives Pen030. With the 13 names above
    // this makes 43 keys, the count quoted in BM_PrefsSqliteOpen's label, so the two must change
    // together.
    for (int i = 1; i <= 30; ++i)
        keys.push_back("Pen" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    return keys;
}

// Takes either store type and saves each key's index as its value, so Coins becomes 0 and Pen002
// becomes 14. It runs before the timed loops, which then work on keys that already exist.
template <typename Store> void fill(Store& store, const std::vector<std::string>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        store.setInt(keys[i], static_cast<int>(i));
}

void BM_PrefsSqliteCachedRead(benchmark::State& state) {
    // Declared before the store because locals are destroyed in reverse order: the store goes
    // first, then the directory that holds its file.
    BenchStoreFile file;
    auto store = engine::SqlitePreferenceStore::open(file.file());
    if (!store) return state.SkipWithError("cannot open the store");
    const std::vector<std::string> keys = gameLikeKeys();
    fill(*store, keys);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[next], 0));
        // Wraps from index 42 back to 0, so the reads cycle through the whole key set.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("reads/s");
}
BENCHMARK(BM_PrefsSqliteCachedRead);

void BM_PrefsSqliteCachedReadLiteral(benchmark::State& state) {
    BenchStoreFile file;
    auto store = engine::SqlitePreferenceStore::open(file.file());
    if (!store) return state.SkipWithError("cannot open the store");
    fill(*store, gameLikeKeys());
    // A literal keeps any conversion to the key parameter's type inside the timing, whereas
    // BM_PrefsSqliteCachedRead passes ready std::string objects.
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("Coins", 0)); // the game reads literals
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("reads/s");
}
BENCHMARK(BM_PrefsSqliteCachedReadLiteral);

void BM_PrefsSqliteWriteThrough(benchmark::State& state) {
    BenchStoreFile file;
    auto store = engine::SqlitePreferenceStore::open(file.file());
    if (!store) return state.SkipWithError("cannot open the store");
    fill(*store, gameLikeKeys());
    // fill left Coins at 0 and the pre-increment starts at 1, so successive writes carry different
    // values.
    int coins = 0;
    for (auto _ : state)
        store->setInt("Coins", ++coins);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("committed writes/s");
}
// Measured in wall-clock time, since a committed write may wait for the disk and CPU time leaves
// such waiting out.
BENCHMARK(BM_PrefsSqliteWriteThrough)->UseRealTime();

// A shop purchase: the price paid, the item owned and the item selected, as one transaction.
void BM_PrefsSqliteGroupWrite(benchmark::State& state) {
    BenchStoreFile file;
    auto store = engine::SqlitePreferenceStore::open(file.file());
    if (!store) return state.SkipWithError("cannot open the store");
    fill(*store, gameLikeKeys());
    // Starting at 1073741824 and taking 200 per pass leaves room for over five million purchases
    // before the balance turns negative.
    int coins = 1 << 30;
    for (auto _ : state) {
        const engine::PreferenceStore::IntWrite purchase[] = {
            {"Coins", coins -= 200}, {"Pen002", 1}, {"CurrPen", 2}};
        store->setInts(purchase);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("3-key purchases/s");
}
BENCHMARK(BM_PrefsSqliteGroupWrite)->UseRealTime();

void BM_PrefsSqliteFlush(benchmark::State& state) {
    BenchStoreFile file;
    auto store = engine::SqlitePreferenceStore::open(file.file());
    if (!store) return state.SkipWithError("cannot open the store");
    fill(*store, gameLikeKeys());
    float volume = 0.0f;
    for (auto _ : state) {
        store->setFloat("SOUND_VOLUME", volume += 0.001f);
        store->flush();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("write + flush/s");
}
BENCHMARK(BM_PrefsSqliteFlush)->UseRealTime();

void BM_PrefsSqliteOpen(benchmark::State& state) {
    BenchStoreFile file;
    // The store lives only as long as the if statement, so it is closed again before the timed
    // loop reopens the filled file.
    if (auto store = engine::SqlitePreferenceStore::open(file.file())) fill(*store, gameLikeKeys());
    // The opened store is a temporary that dies at the end of the statement, so a pass times
    // closing as well as opening.
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::SqlitePreferenceStore::open(file.file()));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("opens/s (43 keys)");
}
BENCHMARK(BM_PrefsSqliteOpen)->UseRealTime();

// The same loop as BM_PrefsSqliteWriteThrough but without a file, so the gap between the two shows
// what persistence costs.
void BM_PrefsMemoryWrite(benchmark::State& state) {
    engine::MemoryPreferenceStore store;
    fill(store, gameLikeKeys());
    int coins = 0;
    for (auto _ : state)
        store.setInt("Coins", ++coins);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("writes/s");
}
BENCHMARK(BM_PrefsMemoryWrite);

} // namespace
