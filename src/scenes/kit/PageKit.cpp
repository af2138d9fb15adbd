// PageKit: the composite widgets.
#include "scenes/kit/PageKit.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "scenes/kit/UiBuilder.h"

using engine::Vec2;

// Assembles small widgets from the builder's rectangles, images and labels, and hands back the
// node or component that a page places or drives. It keeps no state: each piece it builds hangs
// from the parent passed in. Pictures are taken out of raycasting, so they do not catch touches
// meant for something else. Layers rely on creation order, with the rim before the face and the
// shadow before the text.
engine::SceneNode* PageKit::Anchored(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                     Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    engine::SceneNode* n = b.Rect(parent, name, {0, 0}, size);
    auto* rt = n->getComponent<engine::RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    // Set last, because the position is measured from the anchor and pivot chosen above.
    rt->setAnchoredPosition(pos);
    return n;
}

engine::SceneNode* PageKit::Pin(engine::SceneNode* element, Vec2 anchor, Vec2 pos) {
    // A null element, or one without a rect transform, is returned unchanged, so a call can wrap a
    // builder call directly.
    if (auto* rt = element ? element->getComponent<engine::RectTransform>() : nullptr) {
        rt->setAnchors(anchor, anchor);
        rt->setAnchoredPosition(pos);
    }
    return element;
}

engine::Slider* PageKit::Meter(UiBuilder& b, engine::SceneNode* parent, const std::string& name, Vec2 pos,
                               Vec2 size) {
    // Half the height turns the ends into half circles: a meter 30 high gets radius 15, and one 25
    // high gets 12, as the fraction is cut off.
    const int radius = static_cast<int>(size.y * 0.5f);
    engine::SceneNode* meter = b.Rect(parent, name, pos, size);
    b.Image(meter, "Track", {0, 0}, size, {1, 1, 1, 0.14f}, b.RoundedSprite(radius))->raycastTarget = false;
    engine::SceneNode* area = b.Stretch(meter, "Fill Area");
    // The fill takes two nodes: the slider resizes the outer "Fill", and the coloured face inside
    // only follows it.
    engine::UiImage* fill = b.Image(b.Stretch(area, "Fill"), "FillFace", {0, 0}, {0, 0},
                                    {1.0f, 0.72f, 0.28f, 1}, b.RoundedSprite(radius));
    fill->raycastTarget = false;
    auto* fillRt = fill->node()->getComponent<engine::RectTransform>();
    // The face was created with zero size; stretched anchors now make it match "Fill" at every
    // slider value.
    fillRt->setAnchors({0, 0}, {1, 1});
    fillRt->setSizeDelta({0, 0});
    auto* slider = meter->addComponent<engine::Slider>();
    slider->interactable = false;
    // Child 0 is "Fill", the only node created under the area; anything added before it would be
    // driven instead.
    slider->fillRect = area->child(0)->getComponent<engine::RectTransform>();
    return slider;
}

engine::SceneNode* PageKit::Coin(UiBuilder& b, engine::SceneNode* parent, const std::string& name, Vec2 pos,
                                 float diameter) {
    const int d = static_cast<int>(diameter);
    engine::UiImage* rim = b.Image(parent, name, pos, Vec2(diameter), kGoldRim, b.RoundedSprite(d / 2));
    rim->raycastTarget = false;
    engine::SceneNode* coin = rim->node();
    // For a diameter of 100 the face is 78 across and raised by 3, so the rim shows 8 above it and
    // 14 below. The shine is 26 across, centred 14 to the left and 17 up.
    const float inner = diameter * 0.78f;
    b.Image(coin, "Face", {0, diameter * 0.03f}, Vec2(inner), kGold,
            b.RoundedSprite(static_cast<int>(inner) / 2))
        ->raycastTarget = false;
    const float shine = diameter * 0.26f;
    b.Image(coin, "Shine", {-diameter * 0.14f, diameter * 0.17f}, Vec2(shine), kCoinShine,
            b.RoundedSprite(static_cast<int>(shine) / 2))
        ->raycastTarget = false;
    return coin;
}

engine::SceneNode* PageKit::FlatCoin(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                     Vec2 pos, float diameter) {
    // Painted at twice its size: a flying coin grows to nearly twice this diameter on screen.
    engine::UiImage* coin =
        b.Image(parent, name, pos, Vec2(diameter), {1, 1, 1, 1},
                b.CoinSprite(static_cast<int>(diameter * 2), kGoldRim, kGold, kCoinShine));
    coin->raycastTarget = false;
    return coin->node();
}

engine::SceneNode* PageKit::ShadowedLabel(UiBuilder& b, engine::SceneNode* parent, const std::string& name,
                                          const std::string& text, int fontSize, Vec2 pos, Vec2 size,
                                          engine::Rgba colour, engine::UiText** label,
                                          engine::UiText** shadow) {
    engine::SceneNode* holder = b.Rect(parent, name, pos, size);
    // The shadow's offset grows with the text: size 40 drops it by 4 units, and even tiny text
    // gets a little over 2.
    const float drop = static_cast<float>(fontSize) * 0.05f + 2.0f;
    // Created before the front label so that it is drawn behind it.
    engine::UiText* back = b.Label(holder, name + "Shadow", text, fontSize, {0, -drop}, size, kShadow, true);
    engine::UiText* front = b.Label(holder, name + "Text", text, fontSize, {0, 0}, size, colour, true);
    // Both out pointers are optional; a caller that never changes the text can pass null. One that
    // does must update both labels, or the shadow keeps the old text.
    if (label) *label = front;
    if (shadow) *shadow = back;
    return holder;
}
