// fuzz-sources: engine/replay/ReplayFile.cpp
// fuzz-links: glm::glm
// Fuzzes the replay file reader: any bytes are read or refused without harm, a refusal always says
// why, and every file that reads writes back to a text that reads to the same file and writes back
// identically.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/replay/ReplayFile.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "replay_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto file = engine::ReplayFile::parse(text, error);
    if (!file) {
        if (error.empty()) Fail("a refusal without a reason");
        return 0;
    }
    if (file->records.size() > size) Fail("more records than bytes");
    for (std::size_t i = 1; i < file->records.size(); ++i)
        if (file->records[i].frame < file->records[i - 1].frame) Fail("records out of frame order");
    const std::string written = file->text();
    std::string again;
    const auto reread = engine::ReplayFile::parse(written, again);
    if (!reread) {
        std::fprintf(stderr, "%s\n", again.c_str());
        Fail("a file that read does not read back after writing");
    }
    if (!(*reread == *file)) Fail("the file read back differs");
    if (reread->text() != written) Fail("the text written twice differs");
    return 0;
}
