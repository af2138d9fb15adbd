// RecordingUrlOpener: the same rule as the real opener, then a note instead of a browser.
#include "engine/platform/RecordingUrlOpener.h"

#include "engine/runtime/Log.h"

namespace engine {

bool RecordingUrlOpener::open(std::string_view url) {
    if (!isOpenable(url)) {
        Log::warning("url: refused to open a non-web address");
        refused.emplace_back(url);
        return false;
    }
    opened.emplace_back(url);
    return true;
}

} // namespace engine
