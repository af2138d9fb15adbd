// PWDownloadText: the attempt loop on the engine's web requests.
#include "promo/PWDownloadText.h"

#include "engine/net/WebRequests.h"
#include "services/ServicesPlatform.h"

namespace PW {

engine::Routine PWDownloadText::DownLoad(std::string url) {
    m_nDownloadCounter = 0;
    m_result = WAITTING;
    m_text.clear();
    m_running = true;
    startCoroutine(DownloadFromUrl(std::move(url)));
    // The caller's routine may outlive this component: only a live one is looked at.
    const engine::Ref<PWDownloadText> self(this);
    engine::WaitUntil finished = engine::until([self] { return !self || !self->m_running; });
    co_await finished;
}

engine::Routine PWDownloadText::DownloadFromUrl(std::string url) {
    const CrossPromotionPlatform& platform = ServicesPlatform::Current().promotion;
    m_running = true;
    for (;;) {
        if (!platform.web) break; // nothing to ask: no attempt can succeed
        engine::WebRequestOptions options = platform.listRequest;
        options.url = url;
        options.allowFile = false;
        m_request = platform.web->get(options);
        co_await m_request;
        if (m_request.response().ok()) {
            m_text.assign(m_request.response().text());
            m_request = {};
            m_result = SUCCESS;
            m_running = false;
            co_return;
        }
        m_request = {};
        if (m_nDownloadCounter >= MAX_ATTEMPTS - 1) break;
        ++m_nDownloadCounter;
    }
    m_text.clear();
    m_result = FAILED;
    m_running = false;
}

} // namespace PW
