// The game scene's page flow around a run: the home page when the tower stands, the lose or rate
// page when the run ends.
#pragma once

#include <typeinfo>

#include "game/RunFlowLink.h"

/// Lives beside the run's controller, which calls it (TheStack::m_pRunFlow).
class RunPageFlow : public engine::Behaviour<RunPageFlow, RunFlowLink> {
public:
    /// After a lost run the camera pulls back to show the whole tower; the page waits this long.
    float LOSE_PAGE_DELAY = 1.0f;

    void RunReady() override;
    void RunEnded(const RunEnd& end) override;
    void update() override;

private:
    const std::type_info* m_pEndPage = nullptr; ///< the page the ended run opens, until it has
    float m_fWaited = 0;                        ///< seconds since the run ended
};
