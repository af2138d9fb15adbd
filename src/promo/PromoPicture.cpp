// PromoPicture: letterboxing by the texture's aspect.
#include "promo/PromoPicture.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRawImage.h"

namespace PW {

// Points a raw image at a picture and sizes its rectangle to fit a box without distortion. The
// image is handed a bare pointer, so the caller must keep the picture alive while it is shown.
void PromoPicture::Show(engine::UiRawImage& image, const std::shared_ptr<const engine::UiTexture>& picture,
                        engine::Vec2 box) {
    image.texture = picture.get();
    if (picture) image.color = engine::Rgba(1); // drawn as it is, untinted
    engine::Vec2 size = box;
    if (picture && !picture->empty() && box.x > 0 && box.y > 0) {
        // The tighter side decides: a 512x512 picture in a 600x300 box scales by 300/512 and is
        // drawn 300x300.
        const float scale = std::min(box.x / static_cast<float>(picture->width()),
                                     box.y / static_cast<float>(picture->height()));
        size = {static_cast<float>(picture->width()) * scale, static_cast<float>(picture->height()) * scale};
    }
    if (auto* rt = image.node()->getComponent<engine::RectTransform>()) rt->setSizeDelta(size);
}

} // namespace PW
