// ClipboardShareSheet: clipboard text and the confirming line.
#include "engine/platform/ClipboardShareSheet.h"

#include "engine/runtime/Log.h"

namespace engine {

// Joins title and text with a line break, or uses whichever is not empty alone, and hands the
// result to the clipboard, counting successful copies only.
std::string ClipboardShareSheet::clipboardText(const ShareContent& content) {
    if (content.title.empty()) return content.text;
    if (content.text.empty()) return content.title;
    return content.title + "\n" + content.text;
}

void ClipboardShareSheet::share(const ShareContent& content) {
    const bool copied = m_clipboard.setText(clipboardText(content));
    if (copied)
        ++m_shared;
    else
        Log::warning("share: the clipboard is not available");
    // The callback is optional, and failures are reported through it too.
    if (m_confirm) m_confirm(copied ? kCopied : kNotCopied);
}

} // namespace engine
