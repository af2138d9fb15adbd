// The headless run: starts in the logo scene and reports the scene and the current page.
#include <gtest/gtest.h>

#include <sstream>

#include "GameMain.h"
#include "engine/runtime/Log.h"

namespace {

TEST(GameMainTest, HeadlessRunReportsSceneAndPage) {
    CommandLine options;
    options.headless = true;
    options.frames = 30;
    std::ostringstream out;
    EXPECT_EQ(runGame(options, out), 0);
    engine::Log::setEnabled(true); // boot switched it off
    const std::string line = out.str();
    EXPECT_NE(line.find("\"frames\":30"), std::string::npos) << line;
    // Without a game scene registered the run stays on the logo.
    EXPECT_NE(line.find("\"scene\":\"LogoScene\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"page\":null"), std::string::npos) << line;
}

} // namespace
