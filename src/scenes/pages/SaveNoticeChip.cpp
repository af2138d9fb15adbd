// SaveNoticeChip: a dark rounded backing with one line of warm text, untouchable.
#include "scenes/pages/SaveNoticeChip.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/UISaveNotice.h"

// Builds the chip hidden and its text empty, then hands both to the notice, which sits on the
// holder so that hiding the chip leaves the notice's own node active.
UISaveNotice* SaveNoticeChip::Add(UiBuilder& b, engine::SceneNode* parent, engine::Vec2 anchor,
                                  engine::Vec2 pos) {
    engine::SceneNode* holder = PageKit::Anchored(b, parent, "SaveNotice", anchor, {0.5f, 0.5f}, pos, SIZE);
    engine::SceneNode* chip = b.Rect(holder, "SaveNoticeChip", {0, 0}, SIZE);
    // Radius 28 is half the height of 56, so the ends are half circles.
    b.Panel(chip, "SaveNoticeBacking", {0, 0}, SIZE, {0.10f, 0.09f, 0.16f, 0.92f}, 28)->raycastTarget = false;
    // The centred text box is 600 - 36 = 564 wide, which keeps 18 units clear at either end.
    engine::UiText* text =
        b.Label(chip, "SaveNoticeText", "", 26, {0, 0}, {SIZE.x - 36, SIZE.y}, {1.0f, 0.80f, 0.40f, 1}, true);
    text->raycastTarget = false;
    chip->setActive(false);
    auto* notice = holder->addComponent<UISaveNotice>();
    notice->m_chip = chip;
    notice->m_text = text;
    return notice;
}
