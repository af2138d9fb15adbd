// What the run tells the pages around it: the tower stands, the run has ended. The game scene's
// page flow (ui/pages/RunPageFlow) answers, so the run never names a page.
#pragma once

#include "engine/scene/Component.h"

/// How a run ended, as the pages need it.
struct RunEnd {
    /// Lost: a miss or the tower sank (the HUD goes, the lose or rate page comes). Otherwise a
    /// quiet end bound in the scene (EndGame): the lose page only.
    bool lost = true;
    /// The rate countdown ran out on a lost run: the rate prompt takes the lose page's place.
    bool askForRating = false;
};

class RunFlowLink : public engine::Component {
public:
    /// Once, when the tower has been built before the first frame (the home page opens).
    virtual void RunReady() = 0;
    /// Once, when the run has ended: after the tile fell, the sounds and the best score.
    virtual void RunEnded(const RunEnd& end) = 0;
};
