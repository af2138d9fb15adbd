// Kind tags of the UI's own component classes, and look-ups by tag for the per-frame walks.
#pragma once

#include <cstdint>

#include "engine/scene/KindTags.h"

namespace engine {

/// Tags from the UI's block (0x0100..0x01ff). A class tagged as a kind is (or derives from) it.
enum class UiKind : std::uint16_t {
    RectTransform = 0x0101,
    Canvas = 0x0102,
    CanvasGroup = 0x0103,
    Graphic = 0x0104,
    RectMask2D = 0x0105,
    CanvasScaler = 0x0106,
};

template <class T> T* findUiComponent(const SceneNode& node, UiKind kind) {
    return findTagged<T>(node, static_cast<std::uint16_t>(kind));
}

} // namespace engine
