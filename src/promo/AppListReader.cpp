// AppListReader: the tag parser does the text; this walks the top directory's lines.
#include "promo/AppListReader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/math/Saturating.h"
#include "engine/runtime/Log.h"
#include "promo/PromoName.h"
#include "tagfile/TagFile.h"

namespace PW {

namespace {

// A flag argument that GetArgBool cannot read counts as true, so only a readable false switches
// the promotion off.
bool readFlag(const TagLine& line, int arg) {
    bool value = true;
    return line.GetArgBool(arg, value) ? value : true;
}

// Entries already in the list count toward the limit too, because Read appends to it. The game's
// own entry is left out.
std::size_t othersIn(const std::vector<AppURLInfo>& list) {
    return static_cast<std::size_t>(std::count_if(
        list.begin(), list.end(), [](const AppURLInfo& a) { return a.appName != AppListReader::OWN_NAME; }));
}

// Both names must be present and pass PromoName, since they later go into addresses and a cache
// file name. The own entry is exempt from the limit: with MAX_APPS at 16, the list can take 16
// others and still accept it.
void readApp(const TagLine& line, std::vector<AppURLInfo>& tempList, bool& shouldShow, std::size_t& others) {
    std::string name, bundle;
    const bool hasName = line.GetArgString(0, name);
    if (hasName && line.GetArgString(1, bundle)) {
        const bool own = name == AppListReader::OWN_NAME;
        if (!PromoName::IsSafe(name) || !PromoName::IsSafe(bundle)) {
            engine::Log::warning("PWCrossPromotionHandler: skipping the app '" + name.substr(0, 80) +
                                 "': its name or bundle id is not a plain name");
        } else if (!own && others >= AppListReader::MAX_APPS) {
            engine::Log::warning("PWCrossPromotionHandler: skipping the app '" + name +
                                 "': the list names more than " + std::to_string(AppListReader::MAX_APPS));
        } else {
            tempList.push_back({name, bundle});
            if (!own) ++others;
        }
    }
    // Outside the block above, so the own line's flag counts even when its bundle id is missing or
    // refused.
    if (shouldShow && hasName && name == AppListReader::OWN_NAME) shouldShow = readFlag(line, 2);
}

} // namespace

bool AppListReader::Read(std::string_view text, std::vector<AppURLInfo>& tempList, bool& shouldShow,
                         int& remainingCounter) {
    // Showing is allowed again at each read, so a false from an earlier list does not carry over.
    shouldShow = true;
    TagFile file;
    if (file.LoadFromData(text, false, false) != 0) return tempList.size() > 1;
    std::size_t others = othersIn(tempList);
    for (const auto& line : file.GetRoot().GetLines()) {
        const std::string& tag = line->m_name;
        if (tag == "APP") {
            readApp(*line, tempList, shouldShow, others);
        } else if (tag == "SHOW") {
            if (shouldShow) shouldShow = readFlag(*line, 0);
        } else if (tag == "REMAINING") {
            // Line order matters here: a REMAINING line before the one that switches showing off
            // has already taken effect.
            if (!shouldShow) continue;
            // Read wide and held to the countdown's range: no count from outside can wrap it.
            std::int64_t count = DEFAULT_REMAINING;
            // A count of 0 becomes 1, 5000 becomes 1000, and an unreadable one becomes 5.
            remainingCounter = line->GetArgInt64(0, count)
                                   ? engine::saturateToInt(count, MIN_REMAINING, MAX_REMAINING)
                                   : DEFAULT_REMAINING;
        }
    }
    return tempList.size() > 1;
}

} // namespace PW
