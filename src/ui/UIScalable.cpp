// UIScalable: a bordered copy of the image's sprite; the authored sprite is left alone.
#include "ui/UIScalable.h"

#include "engine/ui/UiImage.h"

void UIScalable::start() {
    if (m_started) return;
    m_started = true;
    engine::UiImage* image = getComponent<engine::UiImage>();
    if (!image || !image->sprite) return;
    const engine::UiSprite& authored = *image->sprite;
    image->overrideSprite =
        engine::UiSprite::create(authored.texture, authored.rect, m_border, engine::Vec2(0.5f), 100);
}
