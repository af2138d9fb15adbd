// Size of the drawable screen in pixels.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static void setSize(int width, int height) {
        s_width = width > 0 ? width : 1;
        s_height = height > 0 ? height : 1;
    }
    static void setDpi(float dpi) { s_dpi = dpi; }

    /// Seconds without input before the screen may dim and sleep; kNeverSleep keeps it awake
    /// (the windowed backend then holds off the screen saver).
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout() { return s_sleepTimeout; }
    static void setSleepTimeout(int seconds) { s_sleepTimeout = seconds; }

private:
    // A portrait phone-sized default, so headless runs lay out like the real thing.
    static inline int s_width = 720;
    static inline int s_height = 1280;
    static inline float s_dpi = 320.0f;
    static inline int s_sleepTimeout = kSystemSetting;
};

} // namespace engine
