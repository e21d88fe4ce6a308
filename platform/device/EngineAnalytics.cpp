/*
 * Answers a custom event with a result code and passes it to the event log only when that code is
 * Ok. The code is the forced result if one is set, otherwise the outcome of the checks. Setting
 * and reading the forced result both go through State(), which is per engine or, with no engine,
 * one for the process.
 */
#include "platform/device/EngineAnalytics.h"

#include "platform/device/AnalyticsEventLog.h"
#include "platform/scene/Engine.h"

namespace platform {

namespace {

struct EngineAnalyticsState {
    std::optional<AnalyticsResult> ForcedResult;
};

// One per engine, so a forced result never outlives the test that forced it.
EngineAnalyticsState& State() {
    if (Engine* engine = Engine::Current()) {
        return engine->Services().GetOrCreate<EngineAnalyticsState>();
    }
    static EngineAnalyticsState processState;
    return processState;
}

AnalyticsResult Check(std::string_view eventName, const AnalyticsParameters& parameters) {
    if (eventName.empty()) {
        return AnalyticsResult::InvalidData;
    }
    // Ten parameters pass and eleven do not. The count is tested before the names, so eleven
    // parameters with an empty name among them answer TooManyItems.
    if (parameters.size() > static_cast<size_t>(EngineAnalytics::kMaxParameters)) {
        return AnalyticsResult::TooManyItems;
    }
    for (const auto& parameter : parameters) {
        if (parameter.first.empty()) {
            return AnalyticsResult::InvalidData;
        }
    }
    return AnalyticsResult::Ok;
}

} // namespace

AnalyticsResult EngineAnalytics::CustomEvent(std::string_view eventName,
                                             const AnalyticsParameters& parameters) {
    const std::optional<AnalyticsResult> forced = State().ForcedResult;
    const AnalyticsResult result = forced ? *forced : Check(eventName, parameters);
    if (result == AnalyticsResult::Ok) {
        AnalyticsEventLog::Append(kServiceName, eventName, parameters);
    }
    return result;
}

void EngineAnalytics::ForceResult(std::optional<AnalyticsResult> result) {
    State().ForcedResult = result;
}

} // namespace platform
