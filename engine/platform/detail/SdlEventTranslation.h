// Converts SDL events into PlatformEvents: pure, so it is tested without a window.
#pragma once

#include "engine/platform/PlatformEvents.h"

#include <SDL2/SDL_events.h>

namespace engine {

/// Appends what `event` means to `out`. Window coordinates are scaled to drawable pixels (high-DPI)
/// and flipped to a lower-left origin; touch coordinates (0..1 of the window) become pixels the same
/// way. Events of no interest are ignored.
void translateSdlEvent(const SDL_Event& event, const SurfaceMetrics& metrics, PlatformEvents& out);

/// Window point (origin top left) to drawable pixel centre (origin lower left).
Vec2 windowPointToPixels(float x, float y, const SurfaceMetrics& metrics);

} // namespace engine
