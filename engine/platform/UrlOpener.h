// Opening a web or store address in the desktop's browser (or the store app).
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Main thread. Only http, https and store ("market") addresses are opened; anything else is
/// refused with a warning. Reports nothing about what happens next.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False when the address was refused or the opener could not be started.
    virtual bool open(std::string_view url) = 0;

    /// The rule every opener applies before it hands an address on.
    static bool isOpenable(std::string_view url);
};

} // namespace engine
