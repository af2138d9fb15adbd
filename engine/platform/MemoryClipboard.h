// A clipboard held in memory: headless runs and tests.
#pragma once

#include "engine/platform/Clipboard.h"

namespace engine {

/// Keeps the last text set; never refuses.
class MemoryClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override {
        m_text = std::string(text);
        return true;
    }
    std::string text() const override { return m_text; }

private:
    std::string m_text;
};

} // namespace engine
