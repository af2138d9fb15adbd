// PlayerName: byte by byte, so nothing outside the plain set (no control, markup or multi-byte
// character) ever reaches a board.
#include "api/PlayerName.h"

namespace server {

namespace {
bool allowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
}
} // namespace

std::string PlayerName::problem(std::string_view name) {
    if (name.size() < kMin || name.size() > kMax) return "a name has 3 to 16 characters";
    for (char c : name)
        if (!allowed(c)) return "a name has only letters, digits, spaces, '-' and '_'";
    if (name.front() == ' ' || name.back() == ' ') return "a name does not start or end with a space";
    return {};
}

} // namespace server
