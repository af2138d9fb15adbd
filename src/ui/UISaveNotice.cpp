// UISaveNotice: redrawn only when the storage health has changed since it last looked.
#include "ui/UISaveNotice.h"

#include "engine/prefs/StorageHealth.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/UiText.h"

// Compares the storage health's version with the last one seen on each update, and touches the
// label and chip only when they differ. start refreshes regardless, so the chip is right even
// while the version still equals the initial 0.
std::string UISaveNotice::TextFor(engine::StorageProblem problem) {
    if (problem == engine::StorageProblem::None) return {};
    std::string text = "Progress can't be saved: ";
    text += engine::describe(problem);
    return text;
}

void UISaveNotice::start() {
    refresh();
}

void UISaveNotice::update() {
    if (engine::StorageHealth::version() != m_seenVersion) refresh();
}

void UISaveNotice::refresh() {
    m_seenVersion = engine::StorageHealth::version();
    const std::string text = TextFor(engine::StorageHealth::current());
    if (engine::UiText* label = m_text.get()) {
        // With no problem the old wording stays, unseen, since the chip is switched off below.
        if (!text.empty()) label->setText(text);
    }
    if (engine::SceneNode* chip = m_chip.get()) chip->setActive(!text.empty());
}
