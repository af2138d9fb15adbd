// Downloads one text (the maker's app list) as a waitable routine, retrying a failed transfer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace PW {

/// One download at a time: the caller waits for DownLoad before starting the next. The web service
/// and the attempt's limits come from the installed services platform's promotion.
class PWDownloadText : public engine::Behaviour<PWDownloadText> {
public:
    enum RESULT : std::int32_t { WAITTING = 0, SUCCESS = 1, FAILED = 2 };

    /// How many attempts one download makes before it is FAILED.
    static constexpr int MAX_ATTEMPTS = 5;

    RESULT m_result = WAITTING;
    /// Retries made in the current download.
    int m_nDownloadCounter = 0;
    /// The body of the last successful download; empty while one runs or after a failure.
    std::string m_text;

    /// Starts DownloadFromUrl on this component and finishes when it has.
    engine::Routine DownLoad(std::string url);
    /// Up to MAX_ATTEMPTS requests, one right after the other, until one succeeds.
    engine::Routine DownloadFromUrl(std::string url);

    bool IsWaiting() const { return m_result == WAITTING; }
    bool IsSuccess() const { return m_result == SUCCESS; }
    bool IsFailed() const { return m_result == FAILED; }

private:
    engine::WebRequest m_request;
    bool m_running = false;
};

} // namespace PW
