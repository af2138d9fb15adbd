// Reads the maker's app list (tag text with APP, SHOW and REMAINING lines) into what the promotion
// handler keeps.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "promo/AppURLInfo.h"

namespace PW {

/// The list is one tag directory; only the lines directly inside it are read, in text order:
///   APP <short name> <bundle id> [show]   collected when both names are there and safe
///                                         (PromoName); the game's own entry's flag sets `show`
///   SHOW <flag>                           sets `show`
///   REMAINING <count>                     sets `remaining` (unreadable: 5), held within
///                                         MIN_REMAINING..MAX_REMAINING
/// Once `show` is false, SHOW, REMAINING and the own entry's flag are no longer read. A text that
/// does not parse adds nothing and changes nothing.
class AppListReader {
public:
    /// The game's own short name in the list; its entry is never promoted.
    static constexpr const char* OWN_NAME = "brickloft";
    static constexpr int DEFAULT_REMAINING = 5;
    /// A count of 1 (or anything less) already means "at every opportunity"; more than
    /// MAX_REMAINING opportunities between promotions is as good as none.
    static constexpr int MIN_REMAINING = 1;
    static constexpr int MAX_REMAINING = 1000;
    /// Entries kept from one list (the game's own not counted): each costs a download and a picture.
    static constexpr std::size_t MAX_APPS = 16;

    /// `tempList` is appended to, never cleared. Answers whether it holds more than one entry.
    static bool Read(std::string_view text, std::vector<AppURLInfo>& tempList, bool& shouldShow,
                     int& remainingCounter);
};

} // namespace PW
