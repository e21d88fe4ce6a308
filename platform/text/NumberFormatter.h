#pragma once

#include "platform/text/TextSink.h"

#include <cstdint>
#include <string_view>

// Numbers as .NET's invariant culture writes them, for standard formats ("D3", "F2", "N0", "X2", "E",
// "G5", "P1", "R") and custom patterns ("#,##0", "0.00", "000", "0%", "0.0;-0.0;zero").
// Each returns nullptr on success, else the reason the format does not apply; output is then partial.
namespace platform::detail {

const char* FormatSignedNumber(TextSink& out, std::int64_t value, int byteWidth, std::string_view format);
const char* FormatUnsignedNumber(TextSink& out, std::uint64_t value, int byteWidth, std::string_view format);
const char* FormatDoubleNumber(TextSink& out, double value, std::string_view format);
const char* FormatFloatNumber(TextSink& out, float value, std::string_view format);

} // namespace platform::detail
