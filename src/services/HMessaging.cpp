// HMessaging: subscriptions at first use, the topic, incoming messages to the listener.
#include "services/HMessaging.h"

#include "engine/runtime/Log.h"
#include "services/ServicesPlatform.h"

// Keeps the one messaging object, subscribes it to a topic and passes incoming messages to a
// single listener. First use builds the object and registers two events, which are handed to the
// main thread and reach it through a weak pointer, so an event that comes after release is
// dropped. The service is read once, at construction.
HMessaging* HMessaging::Instance() {
    if (!_instance) {
        _instance.reset(new HMessaging());
        if (engine::MessagingService* service = _instance->m_service) {
            // Taken after _instance is set; earlier it would be empty and could never lock.
            std::weak_ptr<HMessaging> self = _instance;
            auto events = std::make_shared<engine::MessagingEvents>();
            events->tokenReceived = PW::ServicesPlatform::HandOver(
                std::function<void(const std::string&)>([self](const std::string& token) {
                    if (const auto m = self.lock()) m->OnTokenReceived(token);
                }));
            events->messageReceived = PW::ServicesPlatform::HandOver(
                std::function<void(const engine::PushMessage&)>([self](const engine::PushMessage& e) {
                    if (const auto m = self.lock()) m->OnMessageReceived(e);
                }));
            service->setEvents(events);
        }
    }
    return _instance.get();
}

void HMessaging::ReleaseInstance() {
    _instance.reset();
}

HMessaging::HMessaging() : m_service(PW::ServicesPlatform::Current().messaging) {}

void HMessaging::Initialize(const std::string& topic) {
    HMessaging* self = Instance();
    if (!self) return;
    self->Subscribe(topic);
    engine::Log::info("Firebase Messaging Initialized");
}

void HMessaging::Subscribe(const std::string& topic) {
    if (m_service) m_service->subscribe(topic);
    // Recorded even without a service. Just the latest topic is kept, and subscribing to another
    // does not unsubscribe the previous one.
    m_topic = topic;
}

void HMessaging::Unsubscribe(const std::string& topic) {
    if (m_service) m_service->unsubscribe(topic);
    m_topic.clear();
}

void HMessaging::Send(const engine::PushMessage& message) {
    if (m_service) m_service->send(message);
}

void HMessaging::OnTokenReceived(const std::string& token) {
    // A later token replaces the earlier one.
    m_token = token;
    engine::Log::info("Received Registration Token");
}

void HMessaging::OnMessageReceived(const engine::PushMessage& e) {
    engine::Log::info("Received a new message from: " + e.from);
    // The listener is optional, and calling an empty std::function would throw.
    if (m_OnMessageReceivedListener) m_OnMessageReceivedListener(e.from, e);
}
