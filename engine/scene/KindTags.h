// Component kind tags: blocks of small ids, and the look-up by tag the per-frame walks use.
#pragma once

#include <cstdint>

#include "engine/scene/SceneNode.h"

namespace engine {

/// Each subsystem tags its own component classes from a block of its own, so that its per-frame
/// walks find them without dynamic_cast (whose type-info compares cost string compares):
/// 0x0100 the UI (engine/ui/UiKinds.h), 0x0200 the game's, 0x0300 physics, 0x0400 rendering.
namespace kind {
constexpr std::uint16_t kBoxCollider = 0x0301;
constexpr std::uint16_t kRigidbody = 0x0302;
constexpr std::uint16_t kMeshFilter = 0x0401;
constexpr std::uint16_t kMeshRenderer = 0x0402;
} // namespace kind

/// The first live component with that tag on `node`. T must be the class (or a base of every
/// class) that carries the tag.
template <class T> T* findTagged(const SceneNode& node, std::uint16_t tag) {
    for (const auto& c : node.components())
        if (c->kindTag() == tag && !c->isDestroyPending()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace engine
