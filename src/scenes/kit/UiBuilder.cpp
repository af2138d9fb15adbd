// UiBuilder: the node layouts of the common widgets.
#include "scenes/kit/UiBuilder.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "input/RadiusTouchUI.h"
#include "scenes/kit/UiArt.h"

using engine::Rgba;
using engine::Vec2;

// Leaves the anchors at the RectTransform's defaults, which the positions of all widgets built on
// it depend on.
engine::SceneNode* UiBuilder::Rect(engine::SceneNode* parent, const std::string& name, Vec2 pos, Vec2 size) {
    engine::SceneNode* n = m_world.createNode(name, parent);
    auto* rt = n->addComponent<engine::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return n;
}

engine::SceneNode* UiBuilder::Stretch(engine::SceneNode* parent, const std::string& name, float inset) {
    engine::SceneNode* n = m_world.createNode(name, parent);
    auto* rt = n->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners the size is relative to the parent's: an inset of
    // 10 in 720 x 1280 gives -20 and so 700 x 1260.
    rt->setSizeDelta({-2 * inset, -2 * inset});
    rt->setAnchoredPosition({0, 0});
    return n;
}

// The UiArt is a throwaway that only refers to the library, where the texture stays. The nullptr
// makes Image draw a plain quad.
std::shared_ptr<engine::UiSprite> UiBuilder::RoundedSprite(int radius) {
    return m_textures ? UiArt(*m_textures).Rounded(radius) : nullptr;
}

std::shared_ptr<engine::UiSprite> UiBuilder::CoinSprite(int diameter, Rgba rim, Rgba face, Rgba shine) {
    return m_textures ? UiArt(*m_textures).Coin(diameter, rim, face, shine) : nullptr;
}

engine::UiImage* UiBuilder::Image(engine::SceneNode* parent, const std::string& name, Vec2 pos, Vec2 size,
                                  Rgba colour, std::shared_ptr<const engine::UiSprite> sprite) {
    auto* img = Rect(parent, name, pos, size)->addComponent<engine::UiImage>();
    img->color = colour;
    if (sprite) {
        // The border has to be read before the next line moves the sprite away.
        img->type = sprite->hasBorder() ? engine::UiImage::Type::Sliced : engine::UiImage::Type::Simple;
        img->sprite = std::move(sprite);
    }
    return img;
}

// The shadow is a separate node beside the panel, so moving, hiding or resizing the returned image
// does not affect it.
engine::UiImage* UiBuilder::Panel(engine::SceneNode* parent, const std::string& name, Vec2 pos, Vec2 size,
                                  Rgba colour, int radius) {
    if (m_textures) {
        constexpr int kBlur = 18;
        // Grown by the blur on each side so that its solid part matches the panel, then dropped 8
        // units: a 400 x 200 panel gets a 436 x 236 shadow. It is created before the panel so that
        // it lies behind.
        auto* shadow = Image(parent, name + "Shadow", pos + Vec2(0, -8), size + Vec2(2.0f * kBlur),
                             {0, 0, 0, 0.45f}, UiArt(*m_textures).Shadow(radius, kBlur));
        // It reaches past the panel and would otherwise take touches there.
        shadow->raycastTarget = false;
    }
    return Image(parent, name, pos, size, colour, RoundedSprite(radius));
}

engine::UiText* UiBuilder::Label(engine::SceneNode* parent, const std::string& name, const std::string& text,
                                 int fontSize, Vec2 pos, Vec2 size, Rgba colour, bool bold,
                                 engine::TextAnchor alignment) {
    auto* label = Rect(parent, name, pos, size)->addComponent<engine::UiText>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setBold(bold);
    label->setAlignment(alignment);
    label->color = colour;
    // Text lies over the faces of buttons, and has to let touches through to them.
    label->raycastTarget = false;
    // The floor is half the size but at least 10: 40 shrinks to 20, 16 to 10.
    label->setBestFit(MinFitSize(fontSize));
    return label;
}

engine::UiText* UiBuilder::Paragraph(engine::SceneNode* parent, const std::string& name,
                                     const std::string& text, int fontSize, Vec2 pos, Vec2 size, Rgba colour,
                                     bool bold) {
    engine::UiText* label = Label(parent, name, text, fontSize, pos, size, colour, bold);
    label->setWrap(true);
    return label;
}

// The parts are children of `root`, created back to front: shadow, lip, face, label. The Button
// component sits on `root`, so moving that node moves the whole key.
engine::Button* UiBuilder::Button(engine::SceneNode* parent, const std::string& name,
                                  const std::string& label, Vec2 pos, Vec2 size, Rgba face, Rgba text,
                                  int fontSize) {
    engine::SceneNode* root = Rect(parent, name, pos, size);
    // 30% of the smaller side, cut to whole pixels: 300 x 110 gives 33. Shadow, lip and face share
    // it so that their corners line up.
    const int radius = static_cast<int>(std::min(size.x, size.y) * 0.3f);
    if (m_textures) {
        constexpr int kBlur = 12;
        auto* shadow = Image(root, "Shadow", {0, -7}, size + Vec2(2.0f * kBlur), {0, 0, 0, 0.35f},
                             UiArt(*m_textures).Shadow(radius, kBlur));
        shadow->raycastTarget = false;
    }
    // A darker lip under the face makes it read as a key that can be pressed.
    auto* lip = Image(root, "Lip", {0, -6}, size, {face.r * 0.72f, face.g * 0.72f, face.b * 0.72f, face.a},
                      RoundedSprite(radius));
    // Shadow, lip and label all ignore touches, which leaves the face as the one hit graphic.
    lip->raycastTarget = false;
    engine::UiImage* faceImage = Image(root, "Face", {0, 0}, size, face, RoundedSprite(radius));
    faceImage->node()->addComponent<RadiusTouchUI>();
    Label(root, "Label", label, fontSize, {0, 0}, size, text, true);
    auto* button = root->addComponent<engine::Button>();
    // Points the button at the face, since its own node has no graphic.
    button->targetGraphic = faceImage;
    return button;
}

engine::UiImage* UiBuilder::Icon(engine::SceneNode* parent, const std::string& name, UiIcons::Icon icon,
                                 Vec2 pos, float size, Rgba colour) {
    // Icon sprites have no border, so Image draws them simple, scaled as a whole to the square.
    engine::UiImage* image = Image(parent, name, pos, Vec2(size), colour,
                                   m_textures ? UiIcons(*m_textures).Sprite(icon) : nullptr);
    image->raycastTarget = false;
    return image;
}

engine::Button* UiBuilder::IconButton(engine::SceneNode* parent, const std::string& name, UiIcons::Icon icon,
                                      Vec2 pos, Vec2 size, Rgba face, Rgba colour) {
    engine::Button* button = Button(parent, name, "", pos, size, face, colour);
    // Added after the empty label, so it is the topmost child. On a 200 x 100 button it is 56
    // across; touches pass through it to the face.
    Icon(button->node(), "Icon", icon, {0, 0}, std::min(size.x, size.y) * 0.56f, colour);
    return button;
}
