/*
 * Validates loaded values and copies them over the caller's defaults. Each Take method writes its
 * output only after the whole value has passed, and otherwise hands the reason to Reject, which
 * logs it with the table's name. ColorOf and CurveOf do the building for the colour and curve
 * methods and return an empty optional on failure, so TakeColor and TakeColors share one set of
 * checks. The only state is the table name, so the calls may come in any order.
 */
#include "core/TableFields.h"

#include "platform/math/Color32.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool Finite(float value) {
    return std::isfinite(value);
}

} // namespace

void TableFields::Reject(std::string_view field, std::string_view why) const {
    platform::Log::Error(platform::Format("{0}: {1} {2}; keeping the default", m_table, field, why));
}

void TableFields::TakePositive(const char* field, float value, float& into) const {
    // The finite test is needed for infinity, which would pass the comparison; NaN fails both.
    if (Finite(value) && value > 0.0f) {
        into = value;
    } else {
        Reject(field, platform::Format("must be above 0 (is {0})", value));
    }
}

void TableFields::TakeNonNegative(const char* field, float value, float& into) const {
    if (Finite(value) && value >= 0.0f) {
        into = value;
    } else {
        Reject(field, platform::Format("must be 0 or more (is {0})", value));
    }
}

void TableFields::TakeRange(const char* field, float min, float max, float& minInto, float& maxInto) const {
    // Equal ends are accepted, so 2 to 2 is a fixed value. The two outputs are written together,
    // never one without the other.
    if (Finite(min) && Finite(max) && min > 0.0f && min <= max) {
        minInto = min;
        maxInto = max;
    } else {
        Reject(field, platform::Format("must run from above 0 up (is {0} to {1})", min, max));
    }
}

std::optional<platform::Color> TableFields::ColorOf(const char* field, const std::vector<int>& rgba) const {
    // An empty list passes all_of, so the size test below is what turns it down.
    const bool bytes = std::all_of(rgba.begin(), rgba.end(), [](int v) { return v >= 0 && v <= 255; });
    if (rgba.size() != 4 || !bytes) {
        Reject(field, "must be four values from 0 to 255");
        return std::nullopt;
    }
    // The casts cannot wrap, since every value is known to lie in 0 to 255 by now.
    return platform::Color(platform::Color32(static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]),
                                             static_cast<uint8_t>(rgba[2]), static_cast<uint8_t>(rgba[3])));
}

void TableFields::TakeColor(const char* field, const std::vector<int>& rgba, platform::Color& into) const {
    if (rgba.empty()) {
        return;
    }
    if (std::optional<platform::Color> color = ColorOf(field, rgba)) {
        into = *color;
    }
}

void TableFields::TakeColors(const char* field, const std::vector<std::vector<int>>& rows,
                             std::vector<platform::Color>& into) const {
    if (rows.empty()) {
        return;
    }
    // Rows gather in a local list so that a bad third row, say, leaves the caller's colours
    // untouched instead of half replaced.
    std::vector<platform::Color> colors;
    for (const std::vector<int>& row : rows) {
        std::optional<platform::Color> color = ColorOf(field, row);
        if (!color) {
            return;
        }
        colors.push_back(*color);
    }
    into = std::move(colors);
}

void TableFields::TakeVector(const char* field, const std::vector<float>& xyz,
                             platform::Vector3& into) const {
    if (xyz.empty()) {
        return;
    }
    if (xyz.size() != 3 || !std::all_of(xyz.begin(), xyz.end(), Finite)) {
        Reject(field, "must be three numbers");
        return;
    }
    into = {xyz[0], xyz[1], xyz[2]};
}

std::optional<platform::AnimationCurve>
TableFields::CurveOf(const char* field, const std::vector<std::vector<float>>& keys) const {
    // An empty list gives no curve and no log line, while a malformed key gives no curve and is
    // logged.
    if (keys.empty()) {
        return std::nullopt;
    }
    std::vector<platform::Keyframe> frames;
    for (const std::vector<float>& key : keys) {
        if ((key.size() != 2 && key.size() != 4) || !std::all_of(key.begin(), key.end(), Finite)) {
            Reject(field, "has a key that is not [time, value] or [time, value, in, out]");
            return std::nullopt;
        }
        // A two-number key such as [1, 5] gets 0 for both in and out.
        frames.push_back({key[0], key[1], key.size() == 4 ? key[2] : 0.0f, key.size() == 4 ? key[3] : 0.0f});
    }
    return platform::AnimationCurve(std::move(frames));
}

void TableFields::TakeCurve(const char* field, const std::vector<std::vector<float>>& keys,
                            platform::AnimationCurve& into) const {
    if (std::optional<platform::AnimationCurve> curve = CurveOf(field, keys)) {
        into = std::move(*curve);
    }
}
