// AppInfo: filling a link pattern's "{0}".
#include "services/AppInfo.h"

namespace Info {

std::string AppInfo::Fill(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

} // namespace Info
