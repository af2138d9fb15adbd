// Invitations on this machine: sent through the share sheet, received from the launch deep link.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/ShareSheet.h"
#include "engine/platform/appservices/InvitesService.h"
#include "engine/runtime/TaskThread.h"

namespace engine {

/// A desktop has no invitation server: an invitation is handed to the share sheet (its text and
/// its link, for the player to pass on), and completes with a fresh invitation id. The app counts
/// as opened with an invite when a launch deep link is given. Events and continuations are raised
/// on the service's own thread. The deep link must be an http(s) address.
class LocalInvites : public InvitesService {
public:
    /// `sheet` and `clock` (which times the service's thread) must outlive the service.
    explicit LocalInvites(ShareSheet& sheet, std::string launchDeepLink = {},
                          Clock& clock = RealClock::shared());
    ~LocalInvites() override;

    void setEvents(std::shared_ptr<const InviteEvents> events) override;
    void sendInvite(const Invitation& invitation, std::function<void(const InviteSendResult&)> done) override;
    void convertInvitation(const std::string& invitationId,
                           std::function<void(ServiceTaskState, const std::string& error)> done) override;

    /// What the share sheet is given for an invitation.
    static std::string shareText(const Invitation& invitation);
    bool waitIdle(TaskThread::Seconds timeout) const { return m_thread.waitIdle(timeout); }

private:
    ShareSheet& m_sheet;
    std::string m_launchDeepLink;
    std::string m_launchInvitationId;
    std::atomic<int> m_sent{0};
    bool m_launchRaised = false;
    TaskThread m_thread; ///< last: stops before anything above goes away
};

} // namespace engine
