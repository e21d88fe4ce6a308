#include "platform/scene/ComponentType.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace platform::detail {

void ComponentTypeRecord::Learn(std::size_t queryId, std::int32_t offset) {
    if (queryId >= m_offsets.size()) {
        m_offsets.resize(queryId + 1, kUnknown);
    }
    m_offsets[queryId] = offset;
}

ComponentTypeRecord& TypeRecordOf(const std::type_info& concrete) {
    // Never destroyed: components that outlive static destruction (an engine held by a static) still
    // point at their records.
    static auto* records = new std::unordered_map<std::type_index, std::unique_ptr<ComponentTypeRecord>>();
    auto& record = (*records)[std::type_index(concrete)];
    if (record == nullptr) {
        record = std::make_unique<ComponentTypeRecord>();
    }
    return *record;
}

std::size_t NextQueryTypeId() {
    static std::size_t next = 0;
    return next++;
}

} // namespace platform::detail
