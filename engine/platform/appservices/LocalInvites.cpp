// LocalInvites: checks, the share sheet, ids and the launch invite.
#include "engine/platform/appservices/LocalInvites.h"

#include <random>

#include "engine/net/UrlScheme.h"

namespace engine {
namespace {

// Stands in for an invitation server by passing invitations to the share sheet and treating the
// launch link as a received one. The constructor gives a valid launch link an id, setEvents
// reports it once, and convertInvitation accepts that id alone. Checks and sharing happen on the
// caller's thread, while results and events are posted to the service's thread.
std::string freshId(int n) {
    std::random_device device;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id = "local-" + std::to_string(n) + "-";
    for (int i = 0; i < 12; ++i)
        id += "0123456789abcdef"[hex(device)];
    return id;
}

} // namespace

LocalInvites::LocalInvites(ShareSheet& sheet, std::string launchDeepLink, Clock& clock)
    : m_sheet(sheet), m_launchDeepLink(std::move(launchDeepLink)), m_thread(clock) {
    // A link that is set while the id stays empty marks a bad launch link; setEvents relies on
    // that pair.
    if (!m_launchDeepLink.empty() && UrlScheme::isHttp(m_launchDeepLink)) m_launchInvitationId = freshId(0);
}

LocalInvites::~LocalInvites() {
    m_thread.stop();
}

// Puts message, call to action and link on separate lines, leaving out empty parts. The break is
// added only after existing text, so "Hi" and "Play" give two lines, and "Play" alone gives one
// with no leading break.
std::string LocalInvites::shareText(const Invitation& invitation) {
    std::string text = invitation.messageText;
    if (!invitation.callToActionText.empty())
        text += (text.empty() ? "" : "\n") + invitation.callToActionText;
    if (!invitation.deepLink.empty()) text += (text.empty() ? "" : "\n") + invitation.deepLink;
    return text;
}

void LocalInvites::setEvents(std::shared_ptr<const InviteEvents> events) {
    // A null subscription does not use up the single report. After the first real one, later
    // subscribers hear nothing about the launch.
    if (!events || m_launchRaised) return;
    m_launchRaised = true;
    const bool badLaunchLink = !m_launchDeepLink.empty() && m_launchInvitationId.empty();
    // Everything needed is captured by value, so the task touches no member and keeps the events
    // alive until it has run.
    m_thread.post([events, badLaunchLink, id = m_launchInvitationId, link = m_launchDeepLink] {
        if (badLaunchLink) {
            if (events->error) events->error("the launch link is not a web address");
        } else if (!link.empty()) {
            if (events->received) events->received(ReceivedInvite{id, link});
        } else if (events->notReceived) {
            events->notReceived();
        }
    });
}

void LocalInvites::sendInvite(const Invitation& invitation,
                              std::function<void(const InviteSendResult&)> done) {
    InviteSendResult result;
    if (invitation.titleText.empty() || invitation.messageText.empty()) {
        result.state = ServiceTaskState::Faulted;
        result.error = "an invitation needs a title and a message";
    } else if (!UrlScheme::isHttp(invitation.deepLink)) {
        result.state = ServiceTaskState::Faulted;
        result.error = "the deep link is not a web address";
    } else {
        m_sheet.share({invitation.titleText, invitation.titleText, shareText(invitation)});
        // Counting up first makes sent ids start at 1, as 0 is used for the launch invitation.
        // Refused invitations take no number.
        result.invitationIds.push_back(freshId(++m_sent));
    }
    m_thread.post([result = std::move(result), done = std::move(done)] {
        if (done) done(result);
    });
}

void LocalInvites::convertInvitation(const std::string& invitationId,
                                     std::function<void(ServiceTaskState, const std::string&)> done) {
    // Without a valid launch link the stored id is empty, so an empty argument would match it if
    // not excluded. Ids returned by sendInvite are unknown here, and converting the launch id
    // again succeeds again.
    const bool known = !invitationId.empty() && invitationId == m_launchInvitationId;
    m_thread.post([known, done = std::move(done)] {
        if (!done) return;
        if (known)
            done(ServiceTaskState::Completed, {});
        else
            done(ServiceTaskState::Faulted, "unknown invitation");
    });
}

} // namespace engine
