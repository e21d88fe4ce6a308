#include "platform/storage/JsonCodec.h"

#include "platform/scene/Log.h"

#include <fmt/format.h>

namespace platform::detail {

double ShortestFloatAsDouble(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char buffer[32];
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", value).out;
    double result = 0;
    const auto [parsedEnd, error] = std::from_chars(buffer, end, result);
    // Reading goes text -> double -> float; for a rare few values that double rounding lands on the
    // neighbouring float, and only the float's exact expansion reads back unchanged.
    if (error != std::errc() || parsedEnd != end || static_cast<float>(result) != value)
        return static_cast<double>(value);
    return result;
}

double FiniteForWriting(double value, double largest) {
    if (std::isfinite(value))
        return value;
    const double written = std::isnan(value) ? 0.0 : std::copysign(largest, value);
    Log::Warning(fmt::format("non-finite number {} written as {}", value, written));
    return written;
}

bool ReadFloatingPoint(const Json& in, double& value, JsonReadContext& context) {
    const double raw = in.get<double>();
    // The parser refuses numbers beyond double range; a value built in code may still hold one.
    if (!std::isfinite(raw))
        return context.Fail("number beyond the range of a double");
    value = raw;
    return true;
}

bool ReadFloatingPoint(const Json& in, float& value, JsonReadContext& context) {
    double raw = 0;
    if (!ReadFloatingPoint(in, raw, context))
        return false;
    // IEEE conversion: a double beyond float range becomes infinity (one that rounds to the largest float,
    // as the largest float's shortest text does, stays finite).
    const auto narrowed = static_cast<float>(raw);
    if (!std::isfinite(narrowed))
        return context.Fail("number " + in.dump() + " beyond the range of a float");
    value = narrowed;
    return true;
}

std::string_view JsonKindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::binary:
        return "binary data";
    case Json::value_t::discarded:
        return "nothing";
    }
    return "nothing";
}

bool FailKind(const Json& in, std::string_view expected, JsonReadContext& context) {
    std::string reason = "expected ";
    reason += expected;
    reason += ", got ";
    reason += JsonKindName(in);
    return context.Fail(reason);
}

} // namespace platform::detail
