// The installed overlay drawer: the engine's immediate-mode pass unless a test installs its own.
#include "services/ads/AdsDebugGui.h"

#include "services/ads/EngineAdsDebugGui.h"

namespace {

EngineAdsDebugGui g_engine;
AdsDebugGui* g_gui = nullptr;

} // namespace

AdsDebugGui& AdsDebugGui::Current() {
    return g_gui ? *g_gui : g_engine;
}
void AdsDebugGui::Install(AdsDebugGui* gui) {
    g_gui = gui;
}
