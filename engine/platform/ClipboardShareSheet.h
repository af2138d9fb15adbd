// Sharing on a desktop: the text goes on the clipboard and the player is told so.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Clipboard.h"
#include "engine/platform/ShareSheet.h"

namespace engine {

/// The shared text (and link) is put on the clipboard; `confirm` is then told a short line to show
/// the player ("LINK COPIED", or that it could not be copied).
class ClipboardShareSheet : public ShareSheet {
public:
    using Confirm = std::function<void(const std::string& line)>;
    static constexpr const char* kCopied = "LINK COPIED";
    static constexpr const char* kNotCopied = "COULD NOT COPY THE LINK";

    /// `clipboard` must outlive the sheet.
    explicit ClipboardShareSheet(Clipboard& clipboard, Confirm confirm = {})
        : m_clipboard(clipboard), m_confirm(std::move(confirm)) {}

    void share(const ShareContent& content) override;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    int shared() const { return m_shared; }

    /// What goes on the clipboard: the title line, then the text.
    static std::string clipboardText(const ShareContent& content);

private:
    Clipboard& m_clipboard;
    Confirm m_confirm;
    int m_shared = 0;
};

} // namespace engine
