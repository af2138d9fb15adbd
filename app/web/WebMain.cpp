// brickloft in a browser page: reads the address's query as the command line and runs the game
// on the page's animation frames.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "QueryArguments.h"
#include "WebGame.h"
#include "engine/runtime/Log.h"

namespace {

// clang-format off
EM_JS(void, brickloft_page_query, (char* out, int size), {
    stringToUTF8(location.search || "", out, size);
});

// The page's own origin when the leaderboard server served it (its health answer names its
// store), else "". Asked once at start, before the game is made.
EM_JS(void, brickloft_page_server, (char* out, int size), {
    var found = "";
    try {
        var xhr = new XMLHttpRequest();
        xhr.open("GET", location.origin + "/healthz", false);
        xhr.send();
        if (xhr.status === 200 && JSON.parse(xhr.responseText).store) found = location.origin;
    } catch (e) {
    }
    stringToUTF8(found, out, size);
});
// clang-format on

WebGame* s_game = nullptr;

void frame() {
    s_game->frame();
}

} // namespace

/// The summary line of the run so far (the last one once a frame limit ended it; "" before the
/// game runs): what tests and scripts read while a page plays.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brickloft_summary_now() {
    static std::string line;
    line = s_game ? s_game->summaryNow() : std::string();
    return line.c_str();
}

int main() {
    // Longer addresses are cut: the page's flags fit many times over.
    std::vector<char> raw(4096, '\0');
    brickloft_page_query(raw.data(), static_cast<int>(raw.size()));
    const QueryArguments query = QueryArguments::parse(raw.data());
    for (const std::string& part : query.ignored)
        engine::Log::warning("web: ignoring '" + part + "' in the page's address");
    std::string error;
    std::optional<CommandLine> options = CommandLine::parse(query.args, error);
    if (!options) {
        engine::Log::warning("web: " + error + "; playing with the defaults");
        options = CommandLine{};
    }
    if (options->server.empty()) {
        std::vector<char> origin(1024, '\0');
        brickloft_page_server(origin.data(), static_cast<int>(origin.size()));
        options->server = origin.data();
    }
    // The page lives until it is closed, and the game with it.
    s_game = new WebGame(*options);
    // 0: the browser's own frame rate (requestAnimationFrame); the loop never returns here.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
