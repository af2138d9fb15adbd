// App invitations: send one with a deep link, hear about one the app was opened with.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/appservices/ServiceTask.h"

namespace engine {

struct Invitation {
    std::string titleText;
    std::string messageText;
    std::string callToActionText;
    std::string deepLink;
};

struct ReceivedInvite {
    std::string invitationId; ///< empty when the app was opened by a plain deep link
    std::string deepLink;
};

struct InviteSendResult {
    ServiceTaskState state = ServiceTaskState::Completed;
    std::string error;
    std::vector<std::string> invitationIds;
};

/// Raised on any thread.
struct InviteEvents {
    std::function<void(const ReceivedInvite&)> received;
    std::function<void()> notReceived;
    std::function<void(const std::string& message)> error;
};

/// Main thread. Continuations and events may arrive on any thread.
class InvitesService {
public:
    virtual ~InvitesService() = default;
    /// Subscribes; what the app was opened with is raised once after the first subscription.
    virtual void setEvents(std::shared_ptr<const InviteEvents> events) = 0;
    virtual void sendInvite(const Invitation& invitation,
                            std::function<void(const InviteSendResult&)> done) = 0;
    virtual void convertInvitation(const std::string& invitationId,
                                   std::function<void(ServiceTaskState, const std::string& error)> done) = 0;
};

} // namespace engine
