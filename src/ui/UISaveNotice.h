// The small notice on the home and lose pages that progress cannot be saved, and why.
#pragma once

#include <string>

#include "engine/prefs/StorageProblem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneNode;
class UiText;
} // namespace engine

/// On an always-active holder: shows its chip while any save file cannot be written, with the
/// reason, and hides it as soon as every file saves again. Reads the shared storage health, so a
/// problem of the games-service file shows too.
class UISaveNotice : public engine::Behaviour<UISaveNotice> {
public:
    engine::Ref<engine::SceneNode> m_chip; ///< the backing chip with the text on it
    engine::Ref<engine::UiText> m_text;

    /// "Progress can't be saved: the disk is full"; empty when nothing is wrong.
    static std::string TextFor(engine::StorageProblem problem);

    void start() override;
    void update() override;

private:
    void refresh();

    unsigned m_seenVersion = 0;
};
