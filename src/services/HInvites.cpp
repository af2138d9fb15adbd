// HInvites: subscriptions at first use, the send, conversion and their log lines.
#include "services/HInvites.h"

#include "engine/runtime/Log.h"
#include "services/ServicesPlatform.h"

// Sends app invitations and logs what becomes of them and of invitations the app was opened with.
// First use makes the instance and subscribes its handlers if there is a service. ToInstance wraps
// each callback so that it runs on the main thread and is dropped once the instance has been
// released. A received invitation with an id goes on to conversion and ends in
// HandleConversionResult, while a send ends in HandleSentInvite, which keeps the count.
HInvites* HInvites::Instance() {
    if (!_instance) {
        _instance.reset(new HInvites());
        // Subscribed once the instance can be reached weakly, so late events never find it freed.
        if (engine::InvitesService* service = _instance->m_service) {
            auto events = std::make_shared<engine::InviteEvents>();
            events->received = ToInstance(&HInvites::OnInviteReceived);
            events->notReceived = ToInstance(&HInvites::OnInviteNotReceived);
            events->error = ToInstance(&HInvites::OnErrorReceived);
            service->setEvents(events);
        }
        engine::Log::info("Invites initialized");
    }
    return _instance.get();
}

// Callbacks still under way hold weak pointers, so they find nothing and do nothing. The sent
// count goes with the object and starts again at 0.
void HInvites::ReleaseInstance() {
    _instance.reset();
}

// The service is read once, here; one installed later is not used until the instance is released
// and made anew.
HInvites::HInvites() : m_service(PW::ServicesPlatform::Current().invites) {
    engine::Log::info("Setting up firebase...");
}

template <class... A> std::function<void(A...)> HInvites::ToInstance(void (HInvites::*method)(A...)) {
    // Must be taken after _instance is set: a weak pointer copied from an empty one never locks,
    // and each event would be dropped silently.
    std::weak_ptr<HInvites> self = _instance;
    return PW::ServicesPlatform::HandOver(std::function<void(A...)>([self, method](A... args) {
        // The lock also keeps the object alive for the whole call, even if the handler releases
        // the instance.
        if (const auto invites = self.lock()) ((*invites).*method)(args...);
    }));
}

void HInvites::Initialize() {
    // The result is not needed: making the instance is what subscribes, so events are heard from
    // start-up on and not just after the first send.
    Instance();
}

void HInvites::SendInvite(const std::string& title, const std::string& message,
                          const std::string& callToAction, const std::string& deepLink) {
    HInvites* self = Instance();
    // Without a service the failure takes the same route as a real outcome, but synchronously,
    // before SendInvite returns.
    if (!self->m_service) {
        self->HandleSentInvite(
            {engine::ServiceTaskState::Faulted, "no invitation service on this platform", {}});
        return;
    }
    self->m_service->sendInvite({title, message, callToAction, deepLink},
                                ToInstance(&HInvites::HandleSentInvite));
}

void HInvites::SendInvite(const std::string& deepLink) {
    SendInvite("Invites Test App", "Please try my app! It's awesome.", "Download it for FREE", deepLink);
}

void HInvites::OnInviteReceived(const engine::ReceivedInvite& e) {
    // The id and the deep link are handled independently, as an event may carry either one or
    // both; just the id leads to a conversion.
    if (!e.invitationId.empty()) {
        engine::Log::info("Invite Received: Invitation ID: " + e.invitationId);
        if (m_service)
            m_service->convertInvitation(e.invitationId, ToInstance(&HInvites::HandleConversionResult));
    }
    if (!e.deepLink.empty()) engine::Log::info("Invite Received: Deep Link: " + e.deepLink);
}

void HInvites::OnInviteNotReceived() {
    engine::Log::info("No Invite or Deep Link received on start up");
}

void HInvites::OnErrorReceived(const std::string& message) {
    engine::Log::info("Error occurred received the invite: " + message);
}

void HInvites::HandleConversionResult(engine::ServiceTaskState state, const std::string& error) {
    switch (state) {
    case engine::ServiceTaskState::Cancelled:
        engine::Log::info("Conversion canceled.");
        break;
    case engine::ServiceTaskState::Faulted:
        engine::Log::info("Conversion encountered an error:");
        engine::Log::info(error);
        break;
    case engine::ServiceTaskState::Completed:
        engine::Log::info("Conversion completed successfully!");
        engine::Log::info("ConvertInvitation: Successfully converted invitation");
        break;
    }
}

void HInvites::HandleSentInvite(const engine::InviteSendResult& result) {
    switch (result.state) {
    case engine::ServiceTaskState::Cancelled:
        engine::Log::info("Invitation canceled.");
        break;
    case engine::ServiceTaskState::Faulted:
        engine::Log::info("Invitation encountered an error:");
        engine::Log::info(result.error);
        break;
    case engine::ServiceTaskState::Completed:
        // Goes up once per completed send, whatever the number of ids: a send that returns three
        // ids logs 3 and adds 1.
        ++m_nSent;
        engine::Log::info("SendInvite: " + std::to_string(result.invitationIds.size()) +
                          " Invites sent successfully.");
        for (const std::string& id : result.invitationIds)
            engine::Log::info("SendInvite: Invite code: " + id);
        break;
    }
}
