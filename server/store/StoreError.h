// The failure of a store that cannot be reached or refuses a write: the request answers 503.
#pragma once

#include <stdexcept>
#include <string>

namespace server {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace server
