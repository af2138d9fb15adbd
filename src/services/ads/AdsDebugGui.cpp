// The installed overlay drawer, quiet by default.
#include "services/ads/AdsDebugGui.h"

namespace {

class QuietGui : public AdsDebugGui {
public:
    float ScreenWidth() const override { return 0; }
    float ScreenHeight() const override { return 0; }
    void Label(const AdsDebugRect&, std::string_view, const AdsDebugTextStyle&) override {}
    void Label(const AdsDebugRect&, std::string_view) override {}
    void SetButtonFontSize(int) override {}
    bool Button(const AdsDebugRect&, std::string_view) override { return false; }
};

QuietGui g_quiet;
AdsDebugGui* g_gui = nullptr;

} // namespace

AdsDebugGui& AdsDebugGui::Current() {
    return g_gui ? *g_gui : g_quiet;
}
void AdsDebugGui::Install(AdsDebugGui* gui) {
    g_gui = gui;
}
