#pragma once

#include "services/Singleton.h"

#include <string>

// Reusable text builders, one per use. Each request empties the builder and returns the same object, so
// text taken from it must be copied before the builder is requested again. Main thread only.
class StringBuilderUtil : public Singleton<StringBuilderUtil> {
public:
    // The engine analytics service's message-sent line.
    static std::string& GetEmptyLoggingStringBuilder() { return Emptied(Instance().m_loggingStringBuilder); }
    // Event strings of failed analytics results.
    static std::string& GetEmptyAnalyticsStringBuilder() {
        return Emptied(Instance().m_analyticsStringBuilder);
    }
    static std::string& GetEmptyInGameStringBuilder() { return Emptied(Instance().m_inGameStringBuilder); }

private:
    static std::string& Emptied(std::string& builder) {
        builder.clear();
        return builder;
    }

    std::string m_loggingStringBuilder;
    std::string m_analyticsStringBuilder;
    std::string m_inGameStringBuilder;
};
