// One entry of the downloaded app list: an app's short name and its bundle identifier.
#pragma once

#include <string>

namespace PW {

struct AppURLInfo {
    std::string appName;
    std::string bundleID;
};

} // namespace PW
