#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;
};

// A keyframed curve evaluated with cubic Hermite segments between keys and held flat outside them.
// Content writes it as {"keys": [[time, value, inTangent, outTangent], ...]}; the tangents may be left out.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth S from start to end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // An empty curve evaluates to 0, a single key to its value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return m_keys; }
    size_t Length() const { return m_keys.size(); }
    bool Empty() const { return m_keys.empty(); }
    // Inserts in time order and returns the new key's index.
    size_t AddKey(Keyframe key);

    // Logs an error naming `context` and returns nullopt when the JSON is not a curve.
    static std::optional<AnimationCurve> FromJson(const nlohmann::ordered_json& json,
                                                  const std::string& context);
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Keyframe> m_keys;
};

} // namespace platform
