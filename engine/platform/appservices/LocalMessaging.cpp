// LocalMessaging: topic checks, the token, loop-back delivery.
#include "engine/platform/appservices/LocalMessaging.h"

#include <random>

#include "engine/runtime/Log.h"

namespace engine {

// Loops push messages back to this device: send() lets through messages for subscribed topics, and
// deliver() hands them to the current subscriber on the service's thread. The random token is made
// here, once per object, and raised after the first subscription. The mutex guards the subscriber
// and the topic set, and is not held while callbacks run.
LocalMessaging::LocalMessaging(Clock& clock) : m_thread(clock) {
    std::random_device device;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    for (int i = 0; i < 32; ++i)
        m_token += "0123456789abcdef"[hex(device)];
}

LocalMessaging::~LocalMessaging() {
    m_thread.stop();
}

// The limit counts bytes. A slash is not allowed, so a full "/topics/news" address is refused
// where plain "news" is accepted.
bool LocalMessaging::validTopic(const std::string& topic) {
    if (topic.empty() || topic.size() > 900) return false;
    for (char c : topic) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.' || c == '~' || c == '%';
        if (!ok) return false;
    }
    return true;
}

void LocalMessaging::setEvents(std::shared_ptr<const MessagingEvents> events) {
    {
        std::lock_guard lock(m_mutex);
        m_events = events;
    }
    // Null clears the subscriber without using up the token report. A later replacement gets
    // messages but not the token.
    if (!events || m_tokenRaised) return;
    m_tokenRaised = true;
    m_thread.post([events, token = m_token] {
        if (events->tokenReceived) events->tokenReceived(token);
    });
}

void LocalMessaging::subscribe(const std::string& topic) {
    if (!validTopic(topic)) {
        Log::warning("messaging: refused a bad topic name");
        return;
    }
    std::lock_guard lock(m_mutex);
    m_topics.insert(topic);
}

void LocalMessaging::unsubscribe(const std::string& topic) {
    std::lock_guard lock(m_mutex);
    m_topics.erase(topic);
}

bool LocalMessaging::subscribed(const std::string& topic) const {
    std::lock_guard lock(m_mutex);
    return m_topics.count(topic) > 0;
}

void LocalMessaging::send(const PushMessage& message) {
    static constexpr std::string_view kTopics = "/topics/";
    // Searching backwards from position 0 tests only the start of the text. For "/topics/news" the
    // remainder looked up is "news", while the incoming sender keeps the full address.
    if (message.to.rfind(kTopics, 0) != 0) return; // no server to pass it on to
    // subscribed() releases the lock before deliver() takes it again; holding the non-recursive
    // mutex across both would deadlock.
    if (!subscribed(message.to.substr(kTopics.size()))) return;
    PushMessage incoming = message;
    incoming.from = message.to;
    deliver(incoming);
}

void LocalMessaging::deliver(const PushMessage& message) {
    std::shared_ptr<const MessagingEvents> events;
    {
        std::lock_guard lock(m_mutex);
        // The copied pointer fixes the receiver at this moment: a message already queued still
        // goes to it after setEvents replaces it.
        events = m_events;
    }
    if (!events) return;
    m_thread.post([events, message] {
        if (events->messageReceived) events->messageReceived(message);
    });
}

} // namespace engine
