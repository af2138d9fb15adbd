// HAnalytics: forwarding to the installed service.
#include "services/HAnalytics.h"

#include "engine/runtime/Log.h"
#include "services/ServicesPlatform.h"

// Forwards analytics calls to whichever service ServicesPlatform currently holds. The single-value
// LogEvent overloads and the ready-made events all end in the overload that takes a parameter
// list, which drops the event when there is no service. The lazily made instance carries no state,
// so the static calls work without it.
HAnalytics* HAnalytics::Instance() {
    if (!_instance) _instance.reset(new HAnalytics());
    return _instance.get();
}

// Frees just the stateless object; logging goes on working, and the next Instance call makes a new
// one.
void HAnalytics::ReleaseInstance() {
    _instance.reset();
}

// Looked up on each call instead of being cached, so a service installed or removed later counts
// from the next call on.
engine::AnalyticsService* HAnalytics::Service() {
    return PW::ServicesPlatform::Current().analytics;
}

void HAnalytics::Initialize(const std::string& userID) {
    if (!Instance()) return;
    engine::Log::info("Enabling data collection.");
    SetAnalyticsCollectionEnabled(true);
    SetUserProperty(engine::AnalyticsNames::kUserPropertySignUpMethod, "Google");
    SetUserId(userID);
    // Says that the calls above were made; with no service installed they have no effect.
    engine::Log::info("Firebase Analytics Initialized");
}

void HAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, std::vector<engine::AnalyticsParameter>{});
}

void HAnalytics::LogEvent(const std::string& name,
                          const std::vector<engine::AnalyticsParameter>& parameters) {
    if (engine::AnalyticsService* s = Service()) s->logEvent(name, parameters);
}

void HAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int value) {
    // Widened so that int and 64-bit callers produce the same parameter type.
    LogEvent(name, {{parameterName, std::int64_t{value}}});
}

void HAnalytics::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
    LogEvent(name, {{parameterName, value}});
}

void HAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
    LogEvent(name, {{parameterName, value}});
}

void HAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& value) {
    LogEvent(name, {{parameterName, value}});
}

void HAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (engine::AnalyticsService* s = Service()) s->setCollectionEnabled(enabled);
}

void HAnalytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    if (engine::AnalyticsService* s = Service()) s->setCurrentScreen(screenName, screenClass);
}

void HAnalytics::SetUserId(const std::string& userId) {
    if (engine::AnalyticsService* s = Service()) s->setUserId(userId);
}

void HAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    if (engine::AnalyticsService* s = Service()) s->setUserProperty(name, property);
}

void HAnalytics::LoginEvent() {
    LogEvent(engine::AnalyticsNames::kEventLogin);
}

void HAnalytics::ProgressEvent(float percent) {
    // The value is neither scaled nor clamped: 0.5 is sent as 0.5, so the caller decides the
    // range.
    LogEvent("progress", "percent", static_cast<double>(percent));
}

void HAnalytics::ScoreEvent(float score) {
    // A score travels as a floating-point parameter, so 42 is sent as 42.0 and not as an integer.
    LogEvent(engine::AnalyticsNames::kEventPostScore, engine::AnalyticsNames::kParameterScore,
             static_cast<double>(score));
}

void HAnalytics::GroupJoin(const std::string& groupID) {
    LogEvent(engine::AnalyticsNames::kEventJoinGroup, engine::AnalyticsNames::kParameterGroupId, groupID);
}
