#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Component;

namespace detail {

// What the lookups learnt about one concrete component class: for each type asked about, whether an
// object of the class is one, and where that part of it sits. A dynamic_cast runs once per pair of
// concrete class and asked type; after that a type test is an index into this table. Main thread only.
class ComponentTypeRecord {
public:
    static constexpr std::int32_t kUnknown = INT32_MIN;
    static constexpr std::int32_t kNoMatch = INT32_MIN + 1;

    // Byte offset from the Component part to the asked type's part, or kUnknown / kNoMatch.
    std::int32_t Offset(std::size_t queryId) const {
        return queryId < m_offsets.size() ? m_offsets[queryId] : kUnknown;
    }
    void Learn(std::size_t queryId, std::int32_t offset);

private:
    std::vector<std::int32_t> m_offsets;
};

// The record of the object's concrete class (one per class for the program's life).
ComponentTypeRecord& TypeRecordOf(const std::type_info& concrete);
std::size_t NextQueryTypeId();

template <typename T>
std::size_t QueryTypeId() {
    static const std::size_t id = NextQueryTypeId();
    return id;
}

} // namespace detail

// `component` as a T (a component class or an interface it implements), or null; a dynamic_cast whose
// answer is kept per concrete class, so the same test never compares type names again.
template <typename T, typename C>
T* ComponentCast(C* component);

} // namespace platform
