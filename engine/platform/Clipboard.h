// The desktop's clipboard.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// False when the desktop refused it (no window system).
    virtual bool setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
};

} // namespace engine
