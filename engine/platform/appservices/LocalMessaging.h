// Push messaging on this machine: topics held locally, messages to a subscribed topic delivered here.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/platform/appservices/MessagingService.h"
#include "engine/runtime/TaskThread.h"

namespace engine {

/// There is no push server: an upstream message addressed to "/topics/<name>" of a topic this
/// device is subscribed to comes back as an incoming message, and deliver() raises one directly
/// (tools, tests). Topic names are 1 to 900 of [A-Za-z0-9-_.~%]; others are refused. Events are
/// raised on the service's own thread.
class LocalMessaging : public MessagingService {
public:
    /// `clock` times the service's thread (the wall clock unless given) and must outlive it.
    explicit LocalMessaging(Clock& clock = RealClock::shared());
    ~LocalMessaging() override;

    void setEvents(std::shared_ptr<const MessagingEvents> events) override;
    void subscribe(const std::string& topic) override;
    void unsubscribe(const std::string& topic) override;
    void send(const PushMessage& message) override;

    /// Raises an incoming message.
    void deliver(const PushMessage& message);
    bool subscribed(const std::string& topic) const;
    static bool validTopic(const std::string& topic);
    bool waitIdle(TaskThread::Seconds timeout) const { return m_thread.waitIdle(timeout); }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const MessagingEvents> m_events; ///< guarded by m_mutex
    std::set<std::string> m_topics;                  ///< guarded by m_mutex
    std::string m_token;
    bool m_tokenRaised = false;
    TaskThread m_thread; ///< last: stops before anything above goes away
};

} // namespace engine
