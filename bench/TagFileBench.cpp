// Tag text parsing speed and tree memory, against nlohmann::json parsing the same content.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "tagfile/TagFile.h"

namespace {

// A lower bound, not an exact size: Generate checks it only between top-level sections.
constexpr std::size_t TARGET_BYTES = 10 * 1000 * 1000;

/// Writes plausible configuration text: nested sections of animation, app and scene lines with
/// quoted, bracketed and plain arguments, with comments and blank lines here and there.
class TagTextGenerator {
public:
    // Appends whole sections until the target is passed, so the text overshoots by part of the
    // last one; the extra 64 KiB reserved absorbs some of that, and the string grows if it is not
    // enough. The clear matters because an earlier call moved the buffer away. The random engine
    // is not reset, so a second call on the same object yields different text.
    std::string Generate(std::size_t targetBytes) {
        m_out.clear();
        m_out.reserve(targetBytes + 64 * 1024);
        m_out += "BRICKLOFT data // generated\n{\n";
        int section = 0;
        while (m_out.size() < targetBytes)
            Dir(1, "SECTION_" + std::to_string(section++));
        m_out += "}\n";
        // m_out is a member, so without the explicit move the return would copy the whole text.
        return std::move(m_out);
    }

private:
    // Both bounds are inclusive, so Pick(0, 9) < 3 holds in three cases out of ten.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    void Indent(int depth) { m_out.append(static_cast<std::size_t>(depth), '\t'); }
    // Keeps three significant digits, so 1.23456 becomes 1.23, while very small values switch to
    // exponent form, such as 1.23e-05. Either form fits easily in the buffer.
    std::string Number(float value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3g", static_cast<double>(value));
        return buffer;
    }

    // Writes one directory and, through recursion, its subdirectories. The name line and braces
    // sit at depth and the contents one tab deeper. Three directories in ten get an attribute,
    // split evenly between a plain word and a quoted one containing a space.
    void Dir(int depth, const std::string& name) {
        Indent(depth);
        m_out += name;
        if (Pick(0, 9) < 3)
            m_out += Pick(0, 1) ? " variant" + std::to_string(Pick(0, 9))
                                : " \"mode " + std::to_string(Pick(0, 99)) + "\"";
        m_out += "\n";
        Indent(depth);
        m_out += "{\n";
        const int lines = Pick(4, 16);
        for (int i = 0; i < lines; ++i) {
            if (Pick(0, 19) == 0) m_out += "\n";
            if (Pick(0, 14) == 0) {
                Indent(depth + 1);
                m_out += "// tuning below was adjusted by hand\n";
            }
            Indent(depth + 1);
            Line();
            m_out += "\n";
            // Integer division makes nesting rarer with depth: after a line, a subdirectory
            // follows with a chance of 30% at depth 1, 20% at depths 2 and 3, and 10% at depths 4
            // and 5. Depth 6 never nests, which bounds the recursion. With ten lines per directory
            // on average, a section comes to about 46 directories. The index range 0 to 5 must
            // match the six entries of kDirNames.
            if (depth < 6 && Pick(0, 9) < 3 - depth / 2) Dir(depth + 1, kDirNames[Pick(0, 5)]);
        }
        Indent(depth);
        m_out += "}\n";
    }

    // Picks one of eight equally likely line shapes, with 7 falling to the default. It appends
    // neither indentation nor newline, since Dir adds both around the call.
    void Line() {
        switch (Pick(0, 7)) {
        case 0:
            // The two ranges meet at 2, so the first bracketed number is never above the second.
            // The last argument can be -1, which puts negative integers in the corpus.
            m_out += "ANIM idle_" + std::to_string(Pick(0, 20)) + " [" + Number(Real(0, 2)) + " " +
                     Number(Real(2, 5)) + "] " + std::to_string(Pick(-1, 8));
            break;
        case 1:
            m_out += "APP \"Brick Loft " + std::to_string(Pick(1, 99)) + "\" \"com.example.app" +
                     std::to_string(Pick(0, 999)) + "\" " + (Pick(0, 1) ? "YES" : "NO");
            break;
        case 2:
            m_out += "COLOR [" + std::to_string(Pick(0, 255)) + " " + std::to_string(Pick(0, 255)) + " " +
                     std::to_string(Pick(0, 255)) + " 255]";
            break;
        case 3:
            m_out += "POS (" + Number(Real(-10, 10)) + ", " + Number(Real(-10, 10)) + ", " +
                     Number(Real(-10, 10)) + ")";
            break;
        case 4:
            m_out += "SOUND 'click_" + std::to_string(Pick(0, 30)) + "' " + Number(Real(0, 1));
            break;
        case 5:
            // The quoted argument contains two slashes, the same sequence that opens the comments
            // Dir writes, and a # comment follows the closing quote. The parser therefore meets
            // comment characters both inside and outside quotes.
            m_out +=
                "URL \"http://example.com/promo/app" + std::to_string(Pick(0, 999)) + ".png\"  # picture";
            break;
        case 6:
            m_out += "COUNT " + std::to_string(Pick(0, 100000));
            break;
        default:
            m_out += "NEXT_STATE - state_" + std::to_string(Pick(0, 40)) + " " + std::to_string(Pick(0, 3));
            break;
        }
    }

    static constexpr const char* kDirNames[] = {"STATE", "TRACK", "LAYER", "GROUP", "ITEM", "PAGE"};
    // The fixed seed repeats the corpus from run to run of one build. Another toolchain may
    // produce different text, because the distributions' algorithms and the evaluation order of
    // the Pick calls within a + chain are left to the implementation.
    std::mt19937 m_rng{20240601};
    std::string m_out;
};

// Turns a directory into an object with name, nodes and, if present, attribute, and a line into an
// array of its name followed by its arguments. Walking GetNodes keeps lines and subdirectories in
// their mixed order. Arguments stay strings, so COUNT 5 becomes ["COUNT","5"] and the JSON parser
// has no numbers to convert.
nlohmann::json ToJson(const PW::TagDir& dir) {
    nlohmann::json nodes = nlohmann::json::array();
    for (const PW::TagNode* node : dir.GetNodes()) {
        if (node->GetType() == PW::TYPE_TAGDIR) {
            nodes.push_back(ToJson(*static_cast<const PW::TagDir*>(node)));
            continue;
        }
        // Whatever is not a TYPE_TAGDIR is taken to be a TagLine; a further node type would need
        // its own branch before this unchecked cast.
        const auto* line = static_cast<const PW::TagLine*>(node);
        nlohmann::json tokens = nlohmann::json::array();
        tokens.push_back(line->m_name);
        for (const std::string& tag : line->m_tags)
            tokens.push_back(tag);
        nodes.push_back(std::move(tokens));
    }
    nlohmann::json out = {{"name", dir.m_name}, {"nodes", std::move(nodes)}};
    if (dir.m_attribute) out["attribute"] = *dir.m_attribute;
    return out;
}

struct Corpus {
    std::string tagText;
    std::string jsonText;
    // Lines summed over the directories, the divisor of the per-line figures in the summary.
    std::size_t lines = 0;
    // Includes the root directory.
    std::size_t dirs = 0;
};

// Builds the corpus on the first call and returns the same object afterwards. The benchmarks call
// it ahead of their loops, so generation is not timed.
const Corpus& GetCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        c.tagText = TagTextGenerator().Generate(TARGET_BYTES);
        PW::TagFile file;
        // Nonzero means the load failed. Aborting prevents benchmarks from running on a partial
        // tree and JSON made from it.
        if (file.LoadFromData(c.tagText) != 0) std::abort();
        // The JSON is derived from the parsed tree rather than generated separately, which is what
        // gives both parsers the same content.
        c.jsonText = ToJson(file.GetRoot()).dump();
        // An explicit stack replaces recursion. Visiting order does not matter, because only
        // totals are kept.
        std::vector<const PW::TagDir*> pending{&file.GetRoot()};
        while (!pending.empty()) {
            const PW::TagDir* dir = pending.back();
            pending.pop_back();
            ++c.dirs;
            c.lines += dir->GetLines().size();
            for (const auto& sub : dir->GetDirs())
                pending.push_back(sub.get());
        }
        return c;
    }();
    return corpus;
}

// Parsing only: the trees are freed with the clock stopped, for both parsers. Freeing is timed on
// its own in the summary (glibc's free of many small blocks is costly and allocator-specific).
void BM_TagFileLoadFromData(benchmark::State& state) {
    const Corpus& corpus = GetCorpus();
    for (auto _ : state) {
        // Held by pointer so that reset can destroy the tree at a chosen point, while the clock is
        // paused.
        auto file = std::make_unique<PW::TagFile>();
        benchmark::DoNotOptimize(file->LoadFromData(corpus.tagText));
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    // The rate is based on this format's own text. The JSON benchmark divides by a different
    // length, so compare the times, not the MB/s, to see which parser handles the content sooner.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.tagText.size()));
}
BENCHMARK(BM_TagFileLoadFromData)->Unit(benchmark::kMillisecond);

void BM_NlohmannJsonParse(benchmark::State& state) {
    const Corpus& corpus = GetCorpus();
    for (auto _ : state) {
        auto json = std::make_unique<nlohmann::json>(nlohmann::json::parse(corpus.jsonText));
        benchmark::DoNotOptimize(json->size());
        state.PauseTiming();
        json.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.jsonText.size()));
}
BENCHMARK(BM_NlohmannJsonParse)->Unit(benchmark::kMillisecond);

void BM_TagFileToText(benchmark::State& state) {
    const Corpus& corpus = GetCorpus();
    PW::TagFile file;
    file.LoadFromData(corpus.tagText);
    // Kept outside the loop so its buffer can be reused between passes. Its length after the last
    // pass also stands for the bytes written in each one.
    std::string text;
    for (auto _ : state) {
        file.ToText(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TagFileToText)->Unit(benchmark::kMillisecond);

// --- Directly printed figures ----------------------------------------------------------------------

/// Heap bytes in use according to the allocator, chunk overheads and mmapped blocks included.
std::size_t HeapInUse() {
    // glibc counts blocks it obtained through mmap in hblkhd and not in uordblks, so large buffers
    // would be missed without adding both.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The extra byte is the terminating null: a capacity of 20 counts as 21 bytes, a capacity of 15 as
// none.
std::size_t StringHeap(const std::string& s) {
    // libstdc++ keeps up to 15 characters inside the string object itself.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

/// What the tree asks of the heap, from object sizes and container capacities (no allocator
/// overhead): every node object, its name, the argument vector and the argument strings, and the
/// directories' three child vectors.
std::size_t TreeBytesByCapacity(const PW::TagDir& root) {
    std::size_t bytes = 0;
    std::vector<const PW::TagDir*> pending{&root};
    while (!pending.empty()) {
        const PW::TagDir& dir = *pending.back();
        pending.pop_back();
        bytes += sizeof(PW::TagDir) + StringHeap(dir.m_name) +
                 (dir.m_attribute ? StringHeap(*dir.m_attribute) : 0);
        // Counts one pointer per reserved slot, used or not. GetNodes contributes only its slots,
        // because the objects behind it are counted through the line and directory lists and would
        // otherwise be added twice.
        bytes += dir.GetLines().capacity() * sizeof(void*) + dir.GetDirs().capacity() * sizeof(void*) +
                 dir.GetNodes().capacity() * sizeof(void*);
        for (const auto& line : dir.GetLines()) {
            // The slots for the argument strings are counted by capacity here; the loop below adds
            // only the characters stored outside those string objects.
            bytes += sizeof(PW::TagLine) + StringHeap(line->m_name) +
                     line->m_tags.capacity() * sizeof(std::string);
            for (const std::string& tag : line->m_tags)
                bytes += StringHeap(tag);
        }
        for (const auto& sub : dir.GetDirs())
            pending.push_back(sub.get());
    }
    return bytes;
}

// Times in seconds. The huge starting values lose to the first measured run in std::min.
struct ParseTimes {
    double parse = 1e30; // best of the runs
    double free = 1e30;
};

/// Best parse time and best free time over `runs`; `parse` returns the owning tree.
template <typename Parse> ParseTimes Measure(int runs, Parse&& parse) {
    ParseTimes times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto tree = parse();
        const auto parsed = std::chrono::steady_clock::now();
        // Released explicitly between two clock readings; left to the end of the scope, the
        // destruction would fall outside the measurement.
        tree.reset();
        const auto freed = std::chrono::steady_clock::now();
        times.parse = std::min(times.parse, std::chrono::duration<double>(parsed - start).count());
        times.free = std::min(times.free, std::chrono::duration<double>(freed - parsed).count());
    }
    return times;
}

// Times both parsers, then parses once more with each to measure memory, and prints the
// comparison. The time the benchmark library reports covers all of this work, so the useful
// results are the printed lines and the counters.
void BM_TagFileVsJsonSummary(benchmark::State& state) {
    const Corpus& corpus = GetCorpus();
    for (auto _ : state) {
        const ParseTimes tag = Measure(7, [&] {
            auto file = std::make_unique<PW::TagFile>();
            benchmark::DoNotOptimize(file->LoadFromData(corpus.tagText));
            return file;
        });
        const ParseTimes json = Measure(7, [&] {
            auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(corpus.jsonText));
            benchmark::DoNotOptimize(parsed->size());
            return parsed;
        });
        const double tagSeconds = tag.parse;
        const double jsonSeconds = json.parse;

        // Both baselines are read before the TagFile object is created, so its own allocation is
        // included, as the JSON root's is further down.
        const std::size_t heapBeforeTag = HeapInUse();
        const std::uint64_t allocationsBeforeTag = bench::allocCount();
        auto file = std::make_unique<PW::TagFile>();
        file->LoadFromData(corpus.tagText);
        // Read before TreeBytesByCapacity runs, because that function's work stack allocates too
        // and would inflate the count.
        const std::uint64_t tagAllocations = bench::allocCount() - allocationsBeforeTag;
        const std::size_t tagHeap = HeapInUse() - heapBeforeTag;
        const std::size_t tagCapacity = TreeBytesByCapacity(file->GetRoot());
        // Freed before the JSON baseline is taken. If it were released between the two JSON
        // readings, its memory would be subtracted from jsonHeap.
        file.reset();
        const std::size_t heapBeforeJson = HeapInUse();
        const std::uint64_t allocationsBeforeJson = bench::allocCount();
        auto jsonTree = std::make_unique<nlohmann::json>(nlohmann::json::parse(corpus.jsonText));
        const std::uint64_t jsonAllocations = bench::allocCount() - allocationsBeforeJson;
        const std::size_t jsonHeap = HeapInUse() - heapBeforeJson;
        jsonTree.reset();

        const double mb = 1e6;
        // MB means a million bytes here. If 10 MB of tags took 0.05 s and 15 MB of JSON 0.1 s, the
        // rates would be 200 and 150 MB/s: 1.33 times the throughput, but twice as fast on the
        // same content.
        const double tagMBs = static_cast<double>(corpus.tagText.size()) / mb / tagSeconds;
        const double jsonMBs = static_cast<double>(corpus.jsonText.size()) / mb / jsonSeconds;
        std::printf("\n--- tag text vs nlohmann::json, same content (best of 7 each) ---\n");
        std::printf("content: %zu directories, %zu lines; tag text %.2f MB, JSON text %.2f MB\n", corpus.dirs,
                    corpus.lines, static_cast<double>(corpus.tagText.size()) / mb,
                    static_cast<double>(corpus.jsonText.size()) / mb);
        std::printf("tag parse : %7.1f ms  %7.1f MB/s   (freeing the tree: %6.1f ms)\n", tagSeconds * 1e3,
                    tagMBs, tag.free * 1e3);
        std::printf("json parse: %7.1f ms  %7.1f MB/s   (freeing the tree: %6.1f ms)\n", jsonSeconds * 1e3,
                    jsonMBs, json.free * 1e3);
        std::printf("ratio: tag parser %.2fx the MB/s of json, %.2fx faster on the same content; "
                    "parse+free %.2fx faster\n",
                    tagMBs / jsonMBs, jsonSeconds / tagSeconds,
                    (json.parse + json.free) / (tag.parse + tag.free));
        std::printf("tag tree memory: %.2f MB heap in use (allocator view), %.2f MB by sizes+capacities; "
                    "%.1f bytes per line, %.2fx the text\n",
                    static_cast<double>(tagHeap) / mb, static_cast<double>(tagCapacity) / mb,
                    static_cast<double>(tagHeap) / static_cast<double>(corpus.lines),
                    static_cast<double>(tagHeap) / static_cast<double>(corpus.tagText.size()));
        std::printf("json tree memory: %.2f MB heap in use (allocator view)\n",
                    static_cast<double>(jsonHeap) / mb);
        std::printf("allocations per parse: tag %llu (%.2f per line), json %llu\n\n",
                    static_cast<unsigned long long>(tagAllocations),
                    static_cast<double>(tagAllocations) / static_cast<double>(corpus.lines),
                    static_cast<unsigned long long>(jsonAllocations));
        state.counters["tag_MBps"] = tagMBs;
        state.counters["json_MBps"] = jsonMBs;
        state.counters["speedup"] = jsonSeconds / tagSeconds;
        state.counters["tag_tree_MB"] = static_cast<double>(tagHeap) / mb;
    }
}
// A single iteration keeps the summary from being repeated while the library searches for an
// iteration count; Measure does its own repeating.
BENCHMARK(BM_TagFileVsJsonSummary)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
