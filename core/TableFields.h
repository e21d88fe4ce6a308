#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/AnimationCurve.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Takes a content table's fields into their settings one by one: a value that cannot work is logged as
// "<table>: <field> <why>; keeping the default" and the default stays. Absent (empty) lists keep it too.
class TableFields {
public:
    explicit TableFields(std::string table) : m_table(std::move(table)) {}

    void Reject(std::string_view field, std::string_view why) const;

    void TakePositive(const char* field, float value, float& into) const;
    void TakeNonNegative(const char* field, float value, float& into) const;
    // Both ends of a range above 0, or neither.
    void TakeRange(const char* field, float min, float max, float& minInto, float& maxInto) const;
    // Four bytes 0 .. 255.
    std::optional<platform::Color> ColorOf(const char* field, const std::vector<int>& rgba) const;
    void TakeColor(const char* field, const std::vector<int>& rgba, platform::Color& into) const;
    // All rows or none.
    void TakeColors(const char* field, const std::vector<std::vector<int>>& rows,
                    std::vector<platform::Color>& into) const;
    void TakeVector(const char* field, const std::vector<float>& xyz, platform::Vector3& into) const;
    // Keys of [time, value] or [time, value, in, out].
    std::optional<platform::AnimationCurve> CurveOf(const char* field,
                                                    const std::vector<std::vector<float>>& keys) const;
    void TakeCurve(const char* field, const std::vector<std::vector<float>>& keys,
                   platform::AnimationCurve& into) const;

private:
    std::string m_table;
};
