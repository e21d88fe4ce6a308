/*
 * Builds keyframed curves and samples them with cubic interpolation. The constructor sorts the
 * keys, and the factories and the JSON reader all go through it, so Evaluate can find a segment by
 * binary search without checking the order. AddKey keeps that order by inserting in the right
 * place. ToJson writes the four-number form that FromJson accepts.
 */
#include "platform/tween/AnimationCurve.h"

#include "platform/scene/Log.h"

#include <algorithm>

namespace platform {

namespace {

bool KeyBefore(const Keyframe& a, const Keyframe& b) {
    return a.Time < b.Time;
}

float HermiteSegment(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.Time - a.Time;
    if (span <= 0.0f) {
        return b.Value;
    }
    const float s = (time - a.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

std::optional<Keyframe> KeyFromJson(const nlohmann::ordered_json& entry) {
    if (!entry.is_array() || (entry.size() != 2 && entry.size() != 4)) {
        return std::nullopt;
    }
    // get<float> throws on a string or null, so the elements are checked before one is read.
    for (const auto& number : entry) {
        if (!number.is_number()) {
            return std::nullopt;
        }
    }
    Keyframe key;
    key.Time = entry[0].get<float>();
    key.Value = entry[1].get<float>();
    // The two-number form leaves both tangents at 0, which makes the curve flat at that key.
    if (entry.size() == 4) {
        key.InTangent = entry[2].get<float>();
        key.OutTangent = entry[3].get<float>();
    }
    return key;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so keys with equal times keep their given order; the last of them sets the value
    // from that time on.
    std::stable_sort(m_keys.begin(), m_keys.end(), KeyBefore);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so a single key with valueStart is kept and
    // valueEnd is dropped.
    if (timeStart == timeEnd) {
        return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    }
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0.0f;
    }
    // Written as a negation so that a NaN time also stops here; the search below would find no
    // next key for it.
    if (!(time > m_keys.front().Time)) {
        return m_keys.front().Value;
    }
    if (time >= m_keys.back().Time) {
        return m_keys.back().Value;
    }
    // The checks above leave only times between the first and last key, so both neighbours exist.
    // With keys at 0, 1, 1 and 2, time 1 picks the second key at 1 and the key at 2.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.Time; });
    return HermiteSegment(*(next - 1), *next, time);
}

size_t AnimationCurve::AddKey(Keyframe key) {
    // A new key goes after existing keys with the same time, which matches the stable sort in the
    // constructor.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, KeyBefore);
    const auto inserted = m_keys.insert(at, key);
    return static_cast<size_t>(inserted - m_keys.begin());
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::ordered_json& json,
                                                       const std::string& context) {
    if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array()) {
        Log::Error("Curve " + context + ": expected an object with a \"keys\" array");
        return std::nullopt;
    }
    std::vector<Keyframe> keys;
    for (const auto& entry : json["keys"]) {
        const auto key = KeyFromJson(entry);
        if (!key) {
            // Earlier entries have all been pushed, so keys.size() is the index of the bad one.
            // One bad key rejects the whole curve.
            Log::Error("Curve " + context + ": key " + std::to_string(keys.size()) +
                       " is not [time, value] or [time, value, inTangent, outTangent]");
            return std::nullopt;
        }
        keys.push_back(*key);
    }
    return AnimationCurve(std::move(keys));
}

nlohmann::ordered_json AnimationCurve::ToJson() const {
    auto keys = nlohmann::ordered_json::array();
    for (const auto& key : m_keys) {
        keys.push_back({key.Time, key.Value, key.InTangent, key.OutTangent});
    }
    return {{"keys", std::move(keys)}};
}

} // namespace platform
