// Sharing a line of text and a link through the platform's share sheet.
#pragma once

#include <string>

#include "engine/scene/Component.h"

/// Text only: the picture path and the subject are accepted but not shared.
class PWNativeShare : public engine::Behaviour<PWNativeShare> {
public:
    std::string ScreenshotName = "screenshot.png";

    /// Shares `text` and `url`, naming the screenshot in the data directory.
    void ShareScreenshotWithText(const std::string& text, const std::string& url, const std::string& subject);
    /// The sheet's title and subject are `shareText`, its text is `url`.
    static void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
                      const std::string& subject);
};
