// AdPageRelay: forwards to UIAdPage::instance.
#include "ui/pages/AdPageRelay.h"

#include <utility>

#include "ui/pages/UIAdPage.h"

// Both calls look the page up afresh, so none is held here. Without a page they return false and
// `done` is never called.
bool AdPageRelay::present(const engine::AdShowRequest& request, Done done) {
    UIAdPage* page = UIAdPage::instance.get();
    return page && page->present(request, std::move(done));
}

bool AdPageRelay::presenting() const {
    const UIAdPage* page = UIAdPage::instance.get();
    return page && page->presenting();
}
