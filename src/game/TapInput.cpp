// TapInput: touch first (SDL also reports it as a mouse press), then the mouse, then the space key.
#include "game/TapInput.h"

#include "engine/runtime/Input.h"

TapInput::Tap TapInput::ThisFrame() {
    using engine::Input;
    if (Input::touchCount() > 0) {
        // Only the first finger taps. While it is down, another finger is a second finger, and so
        // is the mouse press SDL makes of a finger that lands while one is still down.
        if (Input::getTouch(0).phase == engine::TouchPhase::Began)
            return {true, true, Input::getTouch(0).position};
        return {};
    }
    if (Input::getMouseButtonDown(0)) return {true, true, Input::mousePosition()};
    if (Input::getKeyDown(engine::Key::Space)) return {true, false, engine::Vec2(0)};
    return {};
}
