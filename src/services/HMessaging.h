// Push messaging as the game uses it: one topic, and a listener for incoming messages.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/appservices/MessagingService.h"

/// A plain object with one lazily made instance, main thread only. The service's events arrive on
/// its own thread and are handed to the main thread. The registration token is never logged.
class HMessaging {
public:
    static HMessaging* Instance();
    static void ReleaseInstance();
    static void Initialize(const std::string& topic);

    void Subscribe(const std::string& topic);
    void Unsubscribe(const std::string& topic);
    void Send(const engine::PushMessage& message);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const engine::PushMessage& e);

    std::string m_topic;
    std::function<void(const std::string& sender, const engine::PushMessage& e)> m_OnMessageReceivedListener;
    /// A token has arrived (kept in memory only).
    bool HasToken() const { return !m_token.empty(); }

private:
    HMessaging();
    static inline std::shared_ptr<HMessaging> _instance;
    engine::MessagingService* m_service;
    std::string m_token;
};
