// PWNativeShare: the installed share sheet.
#include "services/PWNativeShare.h"

#include "engine/platform/ShareSheet.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "services/ServicesPlatform.h"

// Passes a text and a link to the installed share sheet; the screenshot variant builds a path in
// the data directory and ends in the same Share call.
void PWNativeShare::ShareScreenshotWithText(const std::string& text, const std::string& url,
                                            const std::string& subject) {
    const std::string path = engine::Application::persistentDataPath() + "/" + ScreenshotName;
    Share(text, path, url, subject);
}

void PWNativeShare::Share(const std::string& shareText, const std::string&, const std::string& url,
                          const std::string&) {
    // Looked up per call, so nothing here keeps a pointer to a replaced platform's sheet.
    engine::ShareSheet* sheet = PW::ServicesPlatform::Current().share;
    if (!sheet) {
        engine::Log::warning("No share sheet on this platform");
        return;
    }
    sheet->share({shareText, shareText, url});
}
