// Tells the player that what they shared is ready to paste: a line on the text popup.
#pragma once

#include <string>

class ShareConfirmation {
public:
    /// Shows `line` on the live text popup; nothing without one.
    static void Show(const std::string& line);
};
