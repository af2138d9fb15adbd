// Usage analytics as the game uses it: collection, the user, events and their standard forms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/appservices/AnalyticsService.h"

/// A plain object with one lazily made instance; the class-level operations forward to the
/// installed analytics service and do nothing without one. Main thread.
class HAnalytics {
public:
    static HAnalytics* Instance();
    static void ReleaseInstance();

    static void Initialize(const std::string& userID);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters);
    static void LogEvent(const std::string& name, const std::string& parameterName, int value);
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    static void LogEvent(const std::string& name, const std::string& parameterName, double value);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);
    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& name, const std::string& property);
    static void LoginEvent();
    static void ProgressEvent(float percent);
    static void ScoreEvent(float score);
    static void GroupJoin(const std::string& groupID);

private:
    HAnalytics() = default;
    static engine::AnalyticsService* Service();
    static inline std::unique_ptr<HAnalytics> _instance;
};
