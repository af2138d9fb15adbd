// An opener that records what it is asked to open and opens nothing (tests, headless runs).
#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

/// Applies the same rule as every opener, then writes the address down.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(std::string_view url) override;
    std::vector<std::string> opened;  ///< accepted addresses, in order
    std::vector<std::string> refused; ///< refused ones
};

} // namespace engine
