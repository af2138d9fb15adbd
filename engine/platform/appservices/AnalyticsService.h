// Usage analytics: named events with parameters, a user id and user properties.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

/// The service's standard event, parameter and property names.
struct AnalyticsNames {
    static constexpr const char* kEventLogin = "login";
    static constexpr const char* kEventPostScore = "post_score";
    static constexpr const char* kEventJoinGroup = "join_group";
    static constexpr const char* kEventScreenView = "screen_view";
    static constexpr const char* kEventSessionStart = "session_start";
    static constexpr const char* kParameterScore = "score";
    static constexpr const char* kParameterGroupId = "group_id";
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
};

/// Main thread. Nothing is recorded while collection is off.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void setUserId(std::string_view userId) = 0;
    virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void setCurrentScreen(std::string_view screenName, std::string_view screenClass) = 0;
};

} // namespace engine
