// Size of the drawable screen in pixels, and the part of it that controls may use (the safe area).
#pragma once

#include <algorithm>

namespace engine {

/// Pixels at each edge that a phone's notch, rounded corners or home indicator take away.
struct ScreenInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const ScreenInsets&) const = default;
};

/// A rectangle of the screen in pixels, origin at the lower left.
struct ScreenArea {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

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

    /// As set; none on a desktop. Negative values count as 0.
    static const ScreenInsets& safeAreaInsets() { return s_insets; }
    static void setSafeAreaInsets(const ScreenInsets& insets) {
        s_insets = {std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                    std::max(0, insets.bottom)};
    }
    /// The screen minus the insets. Insets that would leave nothing on an axis give a zero-length
    /// area at its middle, never an inverted one.
    static ScreenArea safeArea() {
        const auto axis = [](int size, int low, int high, float& start, float& length) {
            if (low + high >= size) {
                start = static_cast<float>(size) * 0.5f;
                length = 0;
                return;
            }
            start = static_cast<float>(low);
            length = static_cast<float>(size - low - high);
        };
        ScreenArea area;
        axis(s_width, s_insets.left, s_insets.right, area.x, area.width);
        axis(s_height, s_insets.bottom, s_insets.top, area.y, area.height);
        return area;
    }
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
    static inline ScreenInsets s_insets;
    static inline int s_sleepTimeout = kSystemSetting;
};

} // namespace engine
