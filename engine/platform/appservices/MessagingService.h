// Push messaging: a registration token, topic subscriptions and incoming messages.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct PushMessage {
    std::string from; ///< the sender (a topic address, "/topics/<name>", for topic messages)
    std::string to;
    std::string messageId;
    std::map<std::string, std::string> data;
    std::string notificationTitle;
    std::string notificationBody;
};

/// Raised on any thread.
struct MessagingEvents {
    std::function<void(const std::string& token)> tokenReceived;
    std::function<void(const PushMessage& message)> messageReceived;
};

/// Main thread; events may arrive on any thread.
class MessagingService {
public:
    virtual ~MessagingService() = default;
    /// Subscribes; the registration token is raised once after the first subscription.
    virtual void setEvents(std::shared_ptr<const MessagingEvents> events) = 0;
    virtual void subscribe(const std::string& topic) = 0;
    virtual void unsubscribe(const std::string& topic) = 0;
    /// An upstream message from this device.
    virtual void send(const PushMessage& message) = 0;
};

} // namespace engine
