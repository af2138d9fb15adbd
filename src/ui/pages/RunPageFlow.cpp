// RunPageFlow: from the run's moments to the pages they open.
#include "ui/pages/RunPageFlow.h"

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
    if (end.lost) ui->Enable(typeid(UIHudMenu), false);
    ui->GotoMenu(end.askForRating ? typeid(UIRateMenu) : typeid(UILoseMenu), false, false);
}
