// The one-tap input: the first finger, the mouse or the space key tap; a second finger never does.
#include "game/TapInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/runtime/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

// The input events that arrive before one frame, and whether that frame must report a tap.
struct Frame {
    // Stored as a function so the events are injected when their frame comes up, not while the
    // table is being built.
    std::function<void()> events;
    bool taps;
};

// The frames run in order on the same input state, so a finger put down in one is still down in
// the next until it is lifted.
struct Case {
    const char* name;
    std::vector<Frame> frames;
};

TEST(TapInput, OnlyTheFirstFingerTheMouseOrSpaceTap) {
    const engine::Vec2 p{100, 200}, q{300, 400};
    const Case cases[] = {
        {"one finger",
         {{[&] { Input::injectTouch(0, p, TouchPhase::Began); }, true},
          {[&] { Input::injectTouch(0, p, TouchPhase::Ended); }, false}}},
        {"a tap within one frame",
         {{[&] {
               // Press and release both arrive before the frame begins, by touch and by pointer.
               // The tap must still be seen, and must not show up again in the empty frame that
               // follows.
               Input::injectTouch(0, p, TouchPhase::Began);
               Input::injectPointerDown(p);
               Input::injectTouch(0, p, TouchPhase::Ended);
               Input::injectPointerUp(p);
           },
           true},
          {[] {}, false}}},
        {"a second finger while the first is down",
         {{[&] { Input::injectTouch(0, p, TouchPhase::Began); }, true},
          {[&] { Input::injectTouch(1, q, TouchPhase::Began); }, false},
          {[&] {
               Input::injectTouch(1, q, TouchPhase::Ended);
               Input::injectTouch(0, p, TouchPhase::Ended);
           },
           false}}},
        {"two fingers landing together",
         {{[&] {
               // The second finger does not tap itself, but it must not cancel the first one's tap
               // either.
               Input::injectTouch(0, p, TouchPhase::Began);
               Input::injectTouch(1, q, TouchPhase::Began);
           },
           true}}},
        {"the mouse press SDL makes of a third finger after the first lifted",
         {{[&] { Input::injectTouch(0, p, TouchPhase::Began); }, true},
          {[&] { Input::injectTouch(1, q, TouchPhase::Began); }, false},
          {[&] { Input::injectTouch(0, p, TouchPhase::Ended); }, false},
          {[&] {
               // Finger 1 is still down, so finger 2 is not a first finger. The pointer press that
               // comes with it would count as a tap by itself, as the mouse case shows, and has to
               // be ignored here.
               Input::injectTouch(2, p, TouchPhase::Began);
               Input::injectPointerDown(p);
           },
           false}}},
        {"a finger again once all are up",
         {{[&] { Input::injectTouch(0, p, TouchPhase::Began); }, true},
          {[&] { Input::injectTouch(0, p, TouchPhase::Ended); }, false},
          {[] {}, false},
          {[&] { Input::injectTouch(3, q, TouchPhase::Began); }, true}}},
        {"the mouse",
         {{[&] { Input::injectPointerDown(p); }, true}, {[&] { Input::injectPointerUp(p); }, false}}},
        {"the space key", {{[] { Input::injectKeyDown(engine::Key::Space); }, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Input is shared by all cases, so fingers or buttons left down by one would change what
        // counts as a first finger in the next.
        Input::reset();
        int frame = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE(frame++);
            f.events();
            // Turns the events injected so far into this frame's input; events injected after it
            // would belong to the following frame.
            Input::beginFrame();
            EXPECT_EQ(TapInput::ThisFrame().happened, f.taps);
        }
    }
    // The last case never releases the space key, so the shared state is reset for the tests that
    // run after this one.
    Input::reset();
}

} // namespace
