// Sharing text with other apps: the platform's share sheet.
#pragma once

#include <string>

namespace engine {

struct ShareContent {
    std::string title;   ///< the sheet's title
    std::string subject; ///< for apps that take one (mail)
    std::string text;    ///< what is shared
};

/// Main thread. Reports nothing back: what the player does with the sheet is theirs.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const ShareContent& content) = 0;
};

} // namespace engine
