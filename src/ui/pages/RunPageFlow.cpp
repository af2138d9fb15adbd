// RunPageFlow: from the run's moments to the pages they open.
#include "ui/pages/RunPageFlow.h"

#include "engine/runtime/Time.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIRateMenu.h"

void RunPageFlow::RunReady() {
    if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(typeid(UIHomeMenu), false, false);
}

void RunPageFlow::RunEnded(const RunEnd& end) {
    UIHandler* ui = UIHandler::InstanceT();
    if (!ui) return;
    const std::type_info& page = end.askForRating ? typeid(UIRateMenu) : typeid(UILoseMenu);
    if (!end.lost) {
        ui->GotoMenu(page, false, false);
        return;
    }
    // The HUD goes at once; the page comes once the camera has shown the whole tower.
    ui->Enable(typeid(UIHudMenu), false);
    m_pEndPage = &page;
    m_fWaited = 0;
}

void RunPageFlow::update() {
    if (!m_pEndPage) return;
    m_fWaited += engine::Time::deltaTime();
    if (m_fWaited < LOSE_PAGE_DELAY) return;
    const std::type_info& page = *m_pEndPage;
    m_pEndPage = nullptr;
    if (UIHandler* ui = UIHandler::InstanceT()) ui->GotoMenu(page, false, false);
}
