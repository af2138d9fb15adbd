// RunEndWatcher: the game's count of ended runs says when; its controller says the score.
#include "verify/RunEndWatcher.h"

#include "game/TheStack.h"

namespace server {

void RunEndWatcher::endFrame() {
    const int ended = TheStack::RunsEnded();
    if (ended == m_runsSeen) return;
    // A run ends at most once a frame (one controller per game scene, and a new one takes a scene
    // load): the controller that counted it is the one published now.
    m_runsSeen = ended;
    if (const TheStack* stack = TheStack::instance.get(); stack && stack->Dead())
        m_ended.push_back(stack->Score());
}

} // namespace server
