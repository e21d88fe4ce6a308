#pragma once

#include "core/Entity.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rules every data table shares for its records.
namespace EntityRecords {

// Sorts the records by entity type (stable, so of two records of one type the first in the hierarchy
// stays), rejects a record of another kind with `unexpectedError` ({0} object name, {1} type) and a second
// record of a type as a duplicate. Returns the records kept, in type order.
template <class Data>
std::vector<Data*> KeepValid(std::vector<Data*> records, bool (*isKind)(EntityType),
                             std::string_view unexpectedError) {
    std::stable_sort(records.begin(), records.end(), [](const Data* a, const Data* b) {
        return static_cast<int32_t>(a->m_entityType) < static_cast<int32_t>(b->m_entityType);
    });
    std::vector<Data*> kept;
    for (Data* record : records) {
        const std::string& name = record->GetName();
        if (!isKind(record->m_entityType)) {
            platform::Log::Error(platform::Format(unexpectedError, name, record->m_entityType));
            continue;
        }
        if (!kept.empty() && kept.back()->m_entityType == record->m_entityType) {
            platform::Log::Error(platform::Format("duplicate entity type {0} ({1} and {2})",
                                                  record->m_entityType, name, kept.back()->GetName()));
            continue;
        }
        kept.push_back(record);
    }
    return kept;
}

// Logs "missing {dataName} for {type}" for each of `types` without a record, then the table's summary line
// "{label} types (N): [id:name]...".
template <class Data, class Types>
void LogTable(const std::vector<Data*>& kept, const Types& types, std::string_view dataName,
              std::string_view label) {
    for (EntityType type : types) {
        const bool found = std::any_of(kept.begin(), kept.end(),
                                       [type](const Data* record) { return record->m_entityType == type; });
        if (!found) {
            platform::Log::Error("missing " + std::string(dataName) + " for " + platform::EnumToString(type));
        }
    }
    std::string summary;
    for (const Data* record : kept) {
        summary +=
            platform::Format(" [{0}:{1}]", static_cast<int32_t>(record->m_entityType), record->GetName());
    }
    platform::Log::Info(platform::Format("{0} types ({1}): {2}", label, kept.size(), summary));
}

} // namespace EntityRecords
