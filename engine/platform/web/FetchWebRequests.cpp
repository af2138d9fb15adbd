// FetchWebRequests: each transfer is a fetch() with an AbortController; its end comes back by id.
#include "engine/platform/web/FetchWebRequests.h"

#include <algorithm>
#include <emscripten/emscripten.h>
#include <string>

#include "engine/net/UrlScheme.h"

namespace engine {
namespace {

// Runs web requests through the browser's fetch. A request gets an id that ties its C++ state to a
// JavaScript entry holding the abort controller and, later, the body. When the transfer ends,
// JavaScript calls back with the id, the body is copied into C++ memory and the entry is deleted.
// The result is then held until poll, which hands it to the caller, so callbacks run from poll and
// not from inside a browser event. Callbacks find the service through one global pointer.
FetchWebRequests* s_service = nullptr;
std::uint32_t s_nextId = 1;

// (Not emscripten's own fetch library: this one's close leaves a running transfer writing into
// memory it has freed, so nothing could be cancelled safely.)
// clang-format off
EM_JS(void, brickloft_fetch_start, (unsigned id, const char* url, double timeoutMs, double maxBytes,
                                    const char* method, const char* body, const char* headerLines), {
    var fetches = Module.brickloftFetches = Module.brickloftFetches || new Map();
    var abort = new AbortController();
    var entry = { abort: abort, body: null, ended: false };
    fetches.set(id, entry);
    var end = function(status, body, error) {
        // The first end wins: a timeout or size limit also aborts the fetch, and the rejection
        // that follows arrives here a second time.
        if (entry.ended) return;
        entry.ended = true;
        clearTimeout(entry.timer);
        // Must be set before the call into C++, which takes the body from the entry during that
        // same call.
        entry.body = body;
        var text = error || "";
        var size = lengthBytesUTF8(text) + 1;
        // The message lives on the wasm stack only until the call returns, so the receiver has to
        // copy it.
        var top = stackSave();
        var message = stackAlloc(size);
        stringToUTF8(text, message, size);
        _brickloft_fetch_ended(id, status, body ? body.length : 0, message);
        stackRestore(top);
    };
    entry.timer = setTimeout(function() {
        // Ends before aborting, so that the caller reads "timed out" and not the browser's abort
        // message.
        end(0, null, 'timed out');
        abort.abort();
    }, timeoutMs);
    var init = { signal: abort.signal, credentials: 'omit', redirect: 'follow', method: UTF8ToString(method) };
    var lines = UTF8ToString(headerLines).split('\n');
    var headers = {};
    for (var i = 0; i + 1 < lines.length; i += 2) headers[lines[i]] = lines[i + 1];
    init.headers = headers;
    if (init.method === 'POST') init.body = UTF8ToString(body);
    fetch(UTF8ToString(url), init)
        .then(function(response) {
            var tooLarge = 'response larger than ' + maxBytes + ' bytes';
            // Without the header this is Number(null), which is 0, so the check passes and the
            // running total below enforces the limit.
            var declared = Number(response.headers.get('Content-Length'));
            if (declared > maxBytes) {
                abort.abort();
                return end(response.status, null, tooLarge);
            }
            var parts = [];
            var total = 0;
            var reader = response.body.getReader();
            var pump = function() {
                return reader.read().then(function(chunk) {
                    // A read already under way can still complete after a timeout; its bytes are
                    // ignored.
                    if (entry.ended) return;
                    if (chunk.done) {
                        var body = new Uint8Array(total);
                        var at = 0;
                        parts.forEach(function(part) { body.set(part, at); at += part.length; });
                        var ok = response.status >= 200 && response.status <= 299;
                        // A refusal's body says why (a server's error document): kept as well.
                        return end(response.status, body, ok ? "" : 'HTTP status ' + response.status);
                    }
                    // Counts the bytes as delivered, which for a compressed response can exceed
                    // the declared length.
                    total += chunk.value.length;
                    if (total > maxBytes) {
                        abort.abort();
                        return end(response.status, null, tooLarge);
                    }
                    parts.push(chunk.value);
                    return pump();
                });
            };
            return pump();
        })
        .catch(function(error) {
            end(0, null, (error && error.message) || 'the transfer failed');
        });
});

// Copies the body to `out`, which must have room for the length reported at the end, and forgets
// the entry. A null `out` only releases it. Each ended transfer has to come through here, or its
// body stays in the map.
EM_JS(void, brickloft_fetch_take, (unsigned id, unsigned char* out), {
    var fetches = Module.brickloftFetches;
    var entry = fetches && fetches.get(id);
    if (!entry) return;
    if (entry.body && out) HEAPU8.set(entry.body, out);
    fetches.delete(id);
});

// Stops a transfer without reporting an end: the entry is marked ended first, so the rejection
// caused by the abort does not reach C++.
EM_JS(void, brickloft_fetch_abort, (unsigned id), {
    var fetches = Module.brickloftFetches;
    var entry = fetches && fetches.get(id);
    if (!entry) return;
    entry.ended = true;
    clearTimeout(entry.timer);
    entry.abort.abort();
    fetches.delete(id);
});
// clang-format on

double millis(float seconds) {
    // Written as a negation so that NaN lands here too, along with zero and negative values;
    // setTimeout then gets 1 ms.
    if (!(seconds > 0.0f)) return 1.0;
    // Capped at an hour: 30 s gives 30000 ms, and 7200 s gives 3600000 ms.
    return static_cast<double>(std::min(seconds, 3600.0f)) * 1000.0;
}

} // namespace
} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void brickloft_fetch_ended(unsigned id, int status, int length,
                                                           const char* error) {
    // With no service left to receive the end, the entry is still released.
    if (engine::s_service)
        engine::s_service->transferEnded(id, status, length, error);
    else
        engine::brickloft_fetch_take(id, nullptr);
}

namespace engine {

FetchWebRequests::FetchWebRequests() {
    s_service = this;
}

FetchWebRequests::~FetchWebRequests() {
    // Callers may still hold the shared state, so it is given a final result; clearing onDone
    // drops the callback uncalled, with whatever it captured.
    auto shutDown = [](WebRequestState& state) {
        state.response.result = WebResult::Cancelled;
        state.response.error = "the web-request service shut down";
        state.onDone = nullptr;
    };
    for (Running& r : m_running) {
        brickloft_fetch_abort(r.id);
        shutDown(*r.state);
    }
    for (Ended& e : m_ended)
        shutDown(*e.state);
    for (auto& s : m_refused)
        shutDown(*s);
    // Leaves the pointer alone if a service constructed later has taken it over.
    if (s_service == this) s_service = nullptr;
}

WebRequest FetchWebRequests::get(const WebRequestOptions& options, Done onDone) {
    auto state = std::make_shared<WebRequestState>();
    state->options = options;
    state->onDone = std::move(onDone);
    const std::string scheme = UrlScheme::of(options.url);
    if (scheme != "http" && scheme != "https") {
        // The error is recorded now but reported by the next poll, so onDone does not run before
        // get has returned its handle.
        state->response.error = scheme.empty()     ? "not a well-formed address"
                                : scheme == "file" ? "a page reads no local files"
                                                   : "address scheme '" + scheme + "' is not allowed";
        m_refused.push_back(state);
        return WebRequest(state);
    }
    const std::uint32_t id = s_nextId++;
    // Listed before the fetch starts, because its end is matched to the state by this id.
    m_running.push_back(Running{id, state});
    // Names and values one a line; neither may hold a line break of its own.
    std::string headerLines;
    // A header with a line break is left out whole, since it would shift every later pair. One
    // header gives "name\nvalue\n", which splits into three parts, and the reader's loop stops
    // before the empty last one.
    for (const auto& [name, value] : options.headers)
        if (name.find('\n') == std::string::npos && value.find('\n') == std::string::npos)
            headerLines += name + "\n" + value + "\n";
    const bool post = options.method == WebRequestOptions::Method::Post;
    brickloft_fetch_start(id, options.url.c_str(), millis(options.totalTimeoutSeconds),
                          static_cast<double>(options.maxBytes), post ? "POST" : "GET", options.body.c_str(),
                          headerLines.c_str());
    return WebRequest(state);
}

// Moves the transfer from running to ended and collects its body at once. The response is kept
// beside the state, so the caller's view does not change until poll.
void FetchWebRequests::transferEnded(std::uint32_t id, long status, int length, const char* error) {
    const auto it =
        std::find_if(m_running.begin(), m_running.end(), [id](const Running& r) { return r.id == id; });
    if (it == m_running.end()) {
        brickloft_fetch_take(id, nullptr);
        return;
    }
    Ended ended{std::move(it->state), {}};
    m_running.erase(it);
    WebResponse& response = ended.response;
    response.status = status;
    response.error = error ? error : "";
    const bool bodyFits = length >= 0 && static_cast<std::size_t>(length) <= ended.state->options.maxBytes;
    // A 404 with a 120-byte error document fails but keeps its bytes. A timeout has status 0 and
    // an oversized response reports length 0, so both go to the last branch.
    const bool refusedWithBody = !response.error.empty() && status > 299 && length > 0 && bodyFits;
    if (response.error.empty() && bodyFits) {
        response.bytes.resize(static_cast<std::size_t>(length));
        brickloft_fetch_take(id, response.bytes.data());
        response.result = WebResult::Success;
    } else if (refusedWithBody) {
        response.bytes.resize(static_cast<std::size_t>(length));
        brickloft_fetch_take(id, response.bytes.data());
        response.result = WebResult::Failed;
    } else {
        brickloft_fetch_take(id, nullptr);
        if (response.error.empty()) response.error = "the transfer failed";
        response.result = WebResult::Failed;
    }
    m_ended.push_back(std::move(ended));
}

void FetchWebRequests::poll() {
    if (m_polling) return; // a callback polling again: the outer poll carries on
    m_polling = true;
    for (auto& s : m_refused) {
        // A request cancelled before its turn is dropped without its callback.
        if (s->cancelled) continue;
        s->response.result = WebResult::Failed;
        m_finished.push_back(std::move(s));
    }
    m_refused.clear();
    for (Ended& e : m_ended) {
        if (e.state->cancelled) continue;
        e.state->response = std::move(e.response);
        m_finished.push_back(std::move(e.state));
    }
    m_ended.clear();
    dropCancelled();
    deliver();
    m_polling = false;
}

void FetchWebRequests::dropCancelled() {
    // Only transfers still running are aborted here; those that ended were already sorted by the
    // loop above.
    std::erase_if(m_running, [](const Running& r) {
        if (!r.state->cancelled) return false;
        brickloft_fetch_abort(r.id);
        r.state->response.result = WebResult::Cancelled;
        r.state->response.error = "cancelled";
        return true;
    });
}

void FetchWebRequests::deliver() {
    if (m_finished.empty()) return;
    // Callbacks may start requests or poll again: deliver from a list of our own.
    m_delivering.swap(m_finished);
    for (auto& s : m_delivering)
        s->deliver();
    m_delivering.clear();
}

} // namespace engine
