/*
 * Measures how far apart two tiles are and writes a tile as text.
 */
#include "core/Vector2i.h"

#include "platform/text/Format.h"

float Vector2i::Distance(Vector2i a, Vector2i b) {
    // (0, 0) to (3, 4) gives sqrt(9 + 16) = 5.
    return (a - b).Magnitude();
}

std::string Vector2i::ToString() const {
    return platform::Format("({0}, {1})", x, y);
}

std::string Vector2i::ToString(std::string_view numberFormat) const {
    return "(" + platform::FormatValue(x, numberFormat) + ", " + platform::FormatValue(y, numberFormat) + ")";
}
