// The game scene's page flow around a run: the home page when the tower stands, the lose or rate
// page when the run ends.
#pragma once

#include "game/RunFlowLink.h"

/// Lives beside the run's controller, which calls it (TheStack::m_pRunFlow).
class RunPageFlow : public engine::Behaviour<RunPageFlow, RunFlowLink> {
public:
    void RunReady() override;
    void RunEnded(const RunEnd& end) override;
};
