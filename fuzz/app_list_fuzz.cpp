// fuzz-sources: src/promo/AppListReader.cpp src/promo/PromoName.cpp engine/runtime/Log.cpp
// fuzz-links: brickloft_tagfile
// Fuzzes the reading of the downloaded app list: any bytes are read without harm, and every app
// kept has a short name and a bundle id that are plain names (they become file names and links).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/runtime/Log.h"
#include "promo/AppListReader.h"
#include "promo/PromoName.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "app_list_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<PW::AppURLInfo> apps;
    bool show = false;
    int remaining = 7;
    const bool many = PW::AppListReader::Read(text, apps, show, remaining);
    if (many != (apps.size() > 1)) Fail("the answer is not 'more than one entry'");
    std::size_t others = 0;
    for (const PW::AppURLInfo& app : apps) {
        if (!PW::PromoName::IsSafe(app.appName) || !PW::PromoName::IsSafe(app.bundleID))
            Fail("an app with a name that is not plain was kept");
        if (app.appName != PW::AppListReader::OWN_NAME) ++others;
    }
    if (others > PW::AppListReader::MAX_APPS) Fail("more apps than the cap");
    // A second read appends to what is there and never loses it.
    const std::size_t before = apps.size();
    PW::AppListReader::Read(text, apps, show, remaining);
    if (apps.size() < before) Fail("a read removed entries");
    return 0;
}
