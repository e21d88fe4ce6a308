#pragma once

#include <string>
#include <string_view>

namespace platform {

// A shader property name interned to a small integer, process-wide. 0 names no property, so an id read
// before set-up is harmless. Converts implicitly from names and from ids kept as int.
class PropertyId {
public:
    constexpr PropertyId() = default;
    constexpr PropertyId(int id) : m_id(id) {}
    PropertyId(std::string_view name) : m_id(ToId(name)) {}
    PropertyId(const char* name) : m_id(ToId(name)) {}
    PropertyId(const std::string& name) : m_id(ToId(name)) {}

    constexpr int Value() const { return m_id; }
    constexpr bool IsValid() const { return m_id != 0; }
    // Empty for 0 and for ids never handed out.
    std::string_view Name() const { return NameOf(m_id); }

    static int ToId(std::string_view name);
    static std::string_view NameOf(int id);

    friend constexpr bool operator==(PropertyId a, PropertyId b) { return a.m_id == b.m_id; }

private:
    int m_id = 0;
};

} // namespace platform
