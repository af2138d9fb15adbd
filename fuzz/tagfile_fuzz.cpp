// fuzz-links: brickloft_tagfile
// Fuzzes the tag text parser: any bytes load without harm, and every text that loads writes back
// to a text that loads to the same tree and writes back identically.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tagfile/TagFile.h"
#include "tagfile/TagTextDecoder.h"

namespace {

// Feeds arbitrary bytes to the tag parser and aborts at the first broken promise. The resulting
// tree is walked with the readers even after a failed load, so whatever that leaves behind must be
// well formed too. Only a successful load goes on to the round trip: write, load again, compare
// the trees, write again, compare the texts. Float4 is the common target of the vector, colour and
// quaternion readers.
struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;
};

void Fail(const char* what) {
    std::fprintf(stderr, "tagfile_fuzz: %s\n", what);
    std::abort();
}

bool IsCleanUtf8(std::string_view text) {
    return PW::TagTextDecoder::ValidUtf8Prefix(text) == text.size();
}

void ExerciseReaders(const PW::TagLine& line) {
    const int count = static_cast<int>(line.m_tags.size());
    // Goes one index past either end: with two tags argc runs through -1, 0, 1 and 2, and the
    // outer two must be refused.
    for (int argc = -1; argc <= count; ++argc) {
        std::string s;
        bool b;
        std::int32_t i32;
        std::uint32_t u32;
        std::int64_t i64;
        float f;
        Float4 v;
        const bool inRange = argc >= 0 && argc < count;
        if (line.GetArgString(argc, s) != inRange) Fail("GetArgString range");
        // The results of these conversions are ignored, since they depend on what the tag says;
        // the calls only have to return without harm.
        line.GetArgBool(argc, b);
        line.GetArgInt(argc, i32);
        line.GetArgDword(argc, u32);
        line.GetArgInt64(argc, i64);
        line.GetArgFloat(argc, f);
        line.GetArgVector2(argc, v);
        line.GetArgVector3(argc, v);
        line.GetArgColor(argc, v, false);
        line.GetArgColor(argc, v, true);
        line.GetArgQuaternion(argc, v, true);
        if (!inRange && !line.GetOrgArg(argc).empty()) Fail("GetOrgArg out of range");
    }
}

/// Walks the tree: readers on every line, and the name walks stay inside their directory.
void ExerciseTree(const PW::TagFile& file) {
    // An explicit stack replaces recursion, so deeply nested input cannot exhaust the call stack
    // during this walk.
    std::vector<const PW::TagDir*> pending{&file.GetRoot()};
    while (!pending.empty()) {
        const PW::TagDir* dir = pending.back();
        pending.pop_back();
        if (!IsCleanUtf8(dir->m_name) || (dir->m_attribute && !IsCleanUtf8(*dir->m_attribute)))
            Fail("utf8 dir");
        for (const auto& line : dir->GetLines()) {
            if (line->GetParent() != dir) Fail("line parent");
            if (!IsCleanUtf8(line->m_name)) Fail("utf8 line");
            for (const std::string& tag : line->m_tags) {
                if (!IsCleanUtf8(tag)) Fail("utf8 arg");
            }
            ExerciseReaders(*line);
            const PW::TagLine* first = dir->GetTag(line->m_name);
            if (first == nullptr) Fail("GetTag misses a line");
            // Later lines of a repeated name stop here; walking from each of them would make the
            // work grow with the square of the repeats.
            if (first != line.get()) continue;
            // One walk per distinct name: each visits every later line of that name once.
            std::size_t visited = 0;
            for (const PW::TagLine* next = dir->GetNextTag(first); next != nullptr;
                 next = dir->GetNextTag(next)) {
                if (next->GetParent() != dir) Fail("GetNextTag left the directory");
                // More steps than the directory has lines means some line came up twice, so a
                // cycle ends in a failure and not in a hang.
                if (++visited > dir->GetLines().size()) Fail("GetNextTag loops");
            }
        }
        for (const auto& sub : dir->GetDirs()) {
            if (sub->GetParent() != dir) Fail("dir parent");
            if (dir->GetDir(sub->m_name) == nullptr) Fail("GetDir misses a directory");
            // A caller stepping through directories with GetNextDir would never finish if it got
            // its own argument back.
            if (file.GetNextDir(sub.get()) == sub.get()) Fail("GetNextDir returns its argument");
            pending.push_back(sub.get());
        }
        if (dir->GetNodes().size() != dir->GetLines().size() + dir->GetDirs().size()) Fail("node count");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PW::TagFile file;
    const int result = file.LoadFromData(bytes);
    if (result != 0 && result != 1) Fail("result code");
    ExerciseTree(file);
    if (result != 0) return 0;

    std::string text;
    if (!file.ToText(text)) Fail("a parsed tree has no faithful text");
    PW::TagFile again;
    if (again.LoadFromData(text) != 0) Fail("written text does not load");
    if (!again.GetRoot().IsSameTree(file.GetRoot())) Fail("written text loads to another tree");
    std::string textAgain;
    again.ToText(textAgain);
    // The comparison is with the first written text, not with the fuzz input, whose exact form
    // need not survive.
    if (textAgain != text) Fail("writing is not stable");
    return 0;
}
