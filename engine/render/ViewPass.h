// Something a render system draws into each camera's view after that view's meshes.
#pragma once

#include <cstdint>

namespace engine {

class CameraView;
class Renderer;

class ViewPass {
public:
    virtual ~ViewPass() = default;
    /// Called once per camera per frame, inside that camera's view; draw only what lies on a layer
    /// of `cullingMask` (bit n for layer n).
    virtual void drawView(Renderer& renderer, const CameraView& view, std::uint32_t cullingMask) = 0;
};

} // namespace engine
