// Quit signals: an async-signal-safe flag and the handlers that set it.
#include "engine/runtime/QuitSignals.h"

#include <csignal>
#include <signal.h>

namespace engine {
namespace {

volatile std::sig_atomic_t g_signal = 0;
bool g_installed = false;
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

extern "C" void onQuitSignal(int number) {
    g_signal = number; // the only thing a signal handler may safely do here
}

} // namespace

void QuitSignals::install() {
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted reads and writes (the summary line, the save file); one shot only.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
    g_signal = 0;
    g_installed = true;
}

void QuitSignals::uninstall() {
    if (!g_installed) return;
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    g_signal = 0;
    g_installed = false;
}

bool QuitSignals::installed() {
    return g_installed;
}

bool QuitSignals::requested() {
    return g_signal != 0;
}

int QuitSignals::signalNumber() {
    return g_signal;
}

const char* QuitSignals::signalName() {
    switch (g_signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "";
    }
}

} // namespace engine
