// CurlWebRequests: easy handles on one multi handle, limits set per transfer, delivery after curl.
#include "engine/net/CurlWebRequests.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "engine/net/LocalFileRead.h"
#include "engine/net/UrlScheme.h"
#include "engine/net/detail/CurlLibrary.h"

namespace engine {

struct CurlWebRequests::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequestState> state;
    bool tooLarge = false;
    curl_slist* headers = nullptr; ///< the request's own headers, freed with the transfer
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

/// A local read on its own thread; its answer is handed to the request's state in poll().
struct CurlWebRequests::FileRead {
    std::shared_ptr<WebRequestState> state;
    WebResponse answer; ///< written by the thread until `done`
    std::atomic<bool> done{false};
    std::thread thread;
};

namespace {

long millis(float seconds) {
    // Zero, negative and NaN all fail this test and become 1 ms, since libcurl reads a total
    // timeout of 0 as no limit. Above that, 2.5 gives 2500 and anything over an hour is held at an
    // hour.
    if (!(seconds > 0.0f)) return 1;
    return static_cast<long>(std::min(seconds, 3600.0f) * 1000.0f);
}

void finish(WebRequestState& state, WebResult result, std::string error) {
    state.response.result = result;
    state.response.error = std::move(error);
}

std::string tooLargeText(std::size_t cap) {
    return "response larger than " + std::to_string(cap) + " bytes";
}

/// The method, body and headers the options ask for; the body is copied by curl.
void setRequest(const CurlLibrary& curl, CURL* easy, const WebRequestOptions& options, curl_slist*& headers) {
    if (options.method == WebRequestOptions::Method::Post) {
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
        curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, options.body.c_str());
        // No "Expect: 100-continue" round trip before a larger body.
        headers = curl.slist_append(headers, "Expect:");
    }
    std::string line;
    for (const auto& [name, value] : options.headers) {
        line.assign(name).append(": ").append(value);
        headers = curl.slist_append(headers, line.c_str());
    }
    if (headers) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
}

} // namespace

CurlWebRequests::CurlWebRequests() = default;

bool CurlWebRequests::ready() {
    // The library is looked up on first need and again on later calls until it is found; the multi
    // handle is made once, at that moment.
    if (!m_curl && (m_curl = CurlLibrary::get())) m_multi = m_curl->multi_init();
    return m_curl && m_multi;
}

CurlWebRequests::~CurlWebRequests() {
    auto* multi = static_cast<CURLM*>(m_multi);
    for (auto& t : m_transfers) {
        m_curl->multi_remove_handle(multi, t->easy);
        m_curl->easy_cleanup(t->easy);
        m_curl->slist_free_all(t->headers);
        finish(*t->state, WebResult::Cancelled, "the web-request service shut down");
        t->state->onDone = nullptr;
    }
    for (auto& s : m_refused) {
        finish(*s, WebResult::Cancelled, "the web-request service shut down");
        s->onDone = nullptr;
    }
    // A regular file's read always ends: waiting for it is short.
    for (auto& f : m_fileReads) {
        f->thread.join();
        finish(*f->state, WebResult::Cancelled, "the web-request service shut down");
        f->state->onDone = nullptr;
    }
    if (multi) m_curl->multi_cleanup(multi);
}

WebRequest CurlWebRequests::get(const WebRequestOptions& options, Done onDone) {
    auto state = std::make_shared<WebRequestState>();
    state->options = options;
    state->onDone = std::move(onDone);

    const std::string scheme = UrlScheme::of(options.url);
    if (scheme == "file" && options.allowFile) {
        readFile(std::move(state));
        return WebRequest(m_fileReads.back()->state);
    }
    const bool allowed = scheme == "http" || scheme == "https";
    CURL* easy = allowed && ready() ? m_curl->easy_init() : nullptr;
    if (!easy) {
        state->response.error = scheme.empty() ? "not a well-formed address"
                                : allowed      ? "could not start the transfer"
                                               : "address scheme '" + scheme + "' is not allowed";
        m_refused.push_back(state);
        return WebRequest(state);
    }

    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    t->state = state;
    m_curl->easy_setopt(easy, CURLOPT_URL, options.url.c_str());
    m_curl->easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    m_curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    m_curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlWebRequests::onBody);
    m_curl->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    m_curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    m_curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    m_curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    m_curl->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
    // A redirect may never lead to a local file or any other scheme.
    m_curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    m_curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    m_curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    m_curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(options.connectTimeoutSeconds));
    m_curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(options.totalTimeoutSeconds));
    // A declared length over the cap is refused before any body arrives; the count in onBody
    // catches bodies that do not declare one (or lie), after decompression.
    m_curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    m_curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    m_curl->easy_setopt(easy, CURLOPT_USERAGENT, "Brickloft/1.0");
    setRequest(*m_curl, easy, options, t->headers);
    if (m_curl->multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        m_curl->easy_cleanup(easy);
        m_curl->slist_free_all(t->headers);
        state->response.error = "could not start the transfer";
        m_refused.push_back(state);
        return WebRequest(state);
    }
    m_transfers.push_back(std::move(t));
    return WebRequest(state);
}

std::size_t CurlWebRequests::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::vector<std::uint8_t>& bytes = t->state->response.bytes;
    // With a cap of 1000 and 900 bytes held, a block of 100 still fits and one of 101 stops the
    // transfer before anything is copied.
    if (t->state->cancelled || bytes.size() + n > t->state->options.maxBytes) {
        t->tooLarge = !t->state->cancelled;
        return 0; // anything short of n stops the transfer
    }
    bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(data),
                 reinterpret_cast<const std::uint8_t*>(data) + n);
    return n;
}

void CurlWebRequests::readFile(std::shared_ptr<WebRequestState> state) {
    auto read = std::make_unique<FileRead>();
    read->state = std::move(state);
    FileRead* r = read.get();
    const std::optional<std::filesystem::path> path = LocalFileRead::pathOf(r->state->options.url);
    const std::size_t maxBytes = r->state->options.maxBytes;
    r->thread = std::thread([r, path, maxBytes] {
        if (path) {
            r->answer = LocalFileRead::read(*path, maxBytes);
        } else {
            r->answer.result = WebResult::Failed;
            r->answer.error = "not a local file's address";
        }
        r->done.store(true, std::memory_order_release);
    });
    m_fileReads.push_back(std::move(read));
}

void CurlWebRequests::collectFileReads() {
    std::erase_if(m_fileReads, [this](const std::unique_ptr<FileRead>& f) {
        if (!f->done.load(std::memory_order_acquire)) return false;
        f->thread.join();
        if (f->state->cancelled) return true;
        f->state->response = std::move(f->answer);
        m_finished.push_back(f->state);
        return true;
    });
}

void CurlWebRequests::poll() {
    if (m_polling) return; // a callback polling again: the outer poll carries on
    m_polling = true;
    collectFileReads();
    for (auto& s : m_refused) {
        if (s->cancelled) continue;
        s->response.result = WebResult::Failed;
        m_finished.push_back(std::move(s));
    }
    m_refused.clear();
    if (!m_transfers.empty()) {
        dropCancelled();
        int running = 0;
        m_curl->multi_perform(static_cast<CURLM*>(m_multi), &running);
        collectFinished();
    }
    deliver();
    m_polling = false;
}

void CurlWebRequests::dropCancelled() {
    auto* multi = static_cast<CURLM*>(m_multi);
    const CurlLibrary* curl = m_curl;
    std::erase_if(m_transfers, [multi, curl](const std::unique_ptr<Transfer>& t) {
        if (!t->state->cancelled) return false;
        curl->multi_remove_handle(multi, t->easy);
        curl->easy_cleanup(t->easy);
        curl->slist_free_all(t->headers);
        finish(*t->state, WebResult::Cancelled, "cancelled");
        return true;
    });
}

void CurlWebRequests::collectFinished() {
    auto* multi = static_cast<CURLM*>(m_multi);
    int left = 0;
    while (CURLMsg* msg = m_curl->multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        const auto it = std::find_if(m_transfers.begin(), m_transfers.end(),
                                     [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
        if (it == m_transfers.end()) continue;
        Transfer& t = **it;
        WebRequestState& s = *t.state;
        long status = 0;
        m_curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        s.response.status = status;
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            s.response.bytes.clear();
            finish(s, WebResult::Failed, tooLargeText(s.options.maxBytes));
        } else if (code != CURLE_OK) {
            finish(s, WebResult::Failed, t.errorBuffer[0] ? t.errorBuffer : m_curl->easy_strerror(code));
        } else if (status < 200 || status > 299) {
            finish(s, WebResult::Failed, "HTTP status " + std::to_string(status));
        } else {
            finish(s, WebResult::Success, {});
        }
        m_curl->multi_remove_handle(multi, easy);
        m_curl->easy_cleanup(easy);
        m_curl->slist_free_all(t.headers);
        m_finished.push_back(std::move(t.state));
        m_transfers.erase(it);
    }
}

void CurlWebRequests::deliver() {
    if (m_finished.empty()) return;
    // Callbacks may start requests (which land in m_transfers/m_refused) or poll again: deliver
    // from a list of our own.
    m_delivering.swap(m_finished);
    for (auto& s : m_delivering)
        s->deliver();
    // Lets go of the service's share of each state but keeps the list's storage for the next swap.
    m_delivering.clear();
}

} // namespace engine
