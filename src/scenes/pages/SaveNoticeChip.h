// The chip that tells the player progress cannot be saved, as the home and lose pages carry it.
#pragma once

#include "engine/math/Types.h"

namespace engine {
class SceneNode;
}
class UiBuilder;
class UISaveNotice;

class SaveNoticeChip {
public:
    static constexpr engine::Vec2 SIZE{600, 56};

    /// Adds the holder (always active, with the notice) and its hidden chip as the last children
    /// of `parent`, so the chip is drawn over the rest of the page; `anchor` and `pos` place it.
    static UISaveNotice* Add(UiBuilder& b, engine::SceneNode* parent, engine::Vec2 anchor, engine::Vec2 pos);
};
