/*
 * Supplies the identifiers of the two analytics services and turns event data into the parameter
 * list that the platform services take, one parameter per entry.
 */
#include "services/AnalyticsSupport.h"

#include "platform/text/EnumNames.h"
#include "services/VPAnalyticsEngine.h"
#include "services/VPFacebookAnalytics.h"

#include <type_traits>

std::vector<std::string> AnalyticsSupport::GetValidAnalyticsServiceIDS() {
    return {std::string(VPAnalyticsEngine::SERVICE_ID), std::string(VPFacebookAnalytics::SERVICE_ID)};
}

platform::AnalyticsParameters AnalyticsSupport::ToServiceParameters(const AnalyticsEventData& eventData) {
    platform::AnalyticsParameters parameters;
    parameters.reserve(eventData.Size());
    for (const auto& entry : eventData) {
        // Not a structured binding: clang before 16 cannot capture one in a lambda.
        const auto& name = entry.first;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The test has to be if constexpr: both branches are written for one generic v,
                // and the branch that does not fit V must be dropped at compile time, so
                // EnumToString is only built for EntityType.
                if constexpr (std::is_same_v<V, EntityType>) {
                    parameters.emplace_back(name, platform::EnumToString(v));
                } else {
                    parameters.emplace_back(name, v);
                }
            },
            entry.second);
    }
    return parameters;
}
