// The web-request service on libcurl's multi interface: every transfer moves on in poll().
#pragma once

#include <memory>
#include <vector>

#include "engine/net/WebRequests.h"

namespace engine {

struct CurlLibrary;

/// No thread per request and no blocking call: poll() lets curl do whatever work is ready on its
/// sockets and returns. TLS peers and host names are verified. Letting this service go cancels
/// whatever is still running (handles stay safe to hold and read as Cancelled). libcurl itself is
/// loaded with the first request (CurlLibrary). A file:// address (allowFile) is not curl's: it is
/// read on a thread of its own by LocalFileRead (regular files only), so the frame never waits on
/// a disk, a FIFO or a device.
class CurlWebRequests : public WebRequests {
public:
    CurlWebRequests();
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    WebRequest get(const WebRequestOptions& options, Done onDone = {}) override;
    void poll() override;
    std::size_t active() const override { return m_transfers.size() + m_refused.size() + m_fileReads.size(); }

private:
    struct Transfer;
    struct FileRead;

    void readFile(std::shared_ptr<WebRequestState> state);
    void collectFileReads();

    void dropCancelled();
    void collectFinished();
    void deliver();
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

    /// Opens libcurl and the multi handle for the first transfer; false when there is no curl.
    bool ready();

    const CurlLibrary* m_curl = nullptr;
    void* m_multi = nullptr; ///< CURLM*
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    std::vector<std::unique_ptr<FileRead>> m_fileReads;
    /// Requests turned away before any transfer began; answered at the next poll.
    std::vector<std::shared_ptr<WebRequestState>> m_refused;
    /// Finished this poll, delivered once curl is no longer being walked.
    std::vector<std::shared_ptr<WebRequestState>> m_finished;
    std::vector<std::shared_ptr<WebRequestState>> m_delivering;
    bool m_polling = false;
};

} // namespace engine
