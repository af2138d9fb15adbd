// Puts an app's picture on a raw image, fitted inside the box the template gave it.
#pragma once

#include <memory>

#include "engine/math/Types.h"
#include "engine/ui/UiTexture.h"

namespace engine {
class UiRawImage;
}

namespace PW {

class PromoPicture {
public:
    /// The picture is shown whole at its own aspect, as large as fits `box` (canvas units); no
    /// picture shows the image's colour over the box.
    static void Show(engine::UiRawImage& image, const std::shared_ptr<const engine::UiTexture>& picture,
                     engine::Vec2 box);
};

} // namespace PW
