/*
 * Checks a keyframe curve from three sides: the values it gives between and outside its keys, the
 * time order it keeps its keys in, and its reading and writing as JSON. Expected values are worked
 * out by hand from the Hermite formula, and failed reads are observed through captured log
 * messages.
 */
#include "platform/tween/AnimationCurve.h"

#include "platform/scene/Log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct CurveCase {
    const char* Name;
    std::vector<Keyframe> Keys;
    float Time;
    float Expected;
};

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsBetweenKeysAndHoldsOutsideThem) {
    // A key lists time, value, in tangent and out tangent. With flat tangents the segment is 3t^2
    // - 2t^3, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const std::vector<Keyframe> flat = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    const std::vector<Keyframe> straight = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    // Span 2: the out tangent 4 adds h10 * span * 4 = 0.125 * 2 * 4 = 1 at the middle.
    const std::vector<Keyframe> steep = {{2.0f, 10.0f, 0.0f, 4.0f}, {4.0f, 20.0f, 0.0f, 0.0f}};
    const std::vector<Keyframe> three = {
        {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}, {3.0f, -2.0f, 0.0f, 0.0f}};
    const CurveCase cases[] = {
        {"flat tangents, middle", flat, 0.5f, 0.5f},
        {"flat tangents, quarter", flat, 0.25f, 0.15625f},
        {"matching unit tangents are a straight line", straight, 0.25f, 0.25f},
        {"tangents scale with the segment span", steep, 3.0f, 16.0f},
        {"second segment of three keys", three, 2.0f, 0.0f},
        {"on a key", three, 1.0f, 2.0f},
        {"before the first key", steep, -5.0f, 10.0f},
        {"after the last key", steep, 9.0f, 20.0f},
        {"single key", {{1.0f, 7.0f, 3.0f, 3.0f}}, 0.0f, 7.0f},
        {"no keys", {}, 0.5f, 0.0f},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(AnimationCurve(c.Keys).Evaluate(c.Time), c.Expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrder) {
    // The keys are passed in the wrong order, so the constructor has to sort them. AddKey returns
    // the index at which the new key lands, here 1, between times 0 and 1.
    AnimationCurve curve({{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_EQ(curve.Keys().front().Time, 0.0f);
    EXPECT_EQ(curve.AddKey({0.5f, 3.0f, 0.0f, 0.0f}), 1u);
    EXPECT_NEAR(curve.Evaluate(0.5f), 3.0f, 1e-6f);
}

TEST(AnimationCurveTest, ReadsContentJsonWithAndWithoutTangents) {
    // A key of two numbers gets zero tangents. The four-number key comes second in the text but
    // first in time, so it ends up at index 0.
    const auto json = nlohmann::ordered_json::parse(R"({"keys": [[1, 1], [0, 0, 0, 2]]})");
    LogCapture log;
    const auto curve = AnimationCurve::FromJson(json, "demand");
    ASSERT_TRUE(curve.has_value());
    ASSERT_EQ(curve->Length(), 2u);
    EXPECT_EQ(curve->Keys()[0].OutTangent, 2.0f);
    EXPECT_EQ(curve->Keys()[1].InTangent, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    const auto again = AnimationCurve::FromJson(curve->ToJson(), "round trip");
    ASSERT_TRUE(again.has_value());
    for (float t : {0.1f, 0.5f, 0.9f}) {
        EXPECT_FLOAT_EQ(again->Evaluate(t), curve->Evaluate(t));
    }
}

TEST(AnimationCurveTest, RejectsJsonThatIsNotACurveWithAnError) {
    // In turn: not an object, a wrong member name, a key without a value, a value that is not a
    // number, and a key of three numbers, since tangents come as a pair or not at all.
    const char* bad[] = {R"([])", R"({"key": []})", R"({"keys": [[0]]})", R"({"keys": [[0, "one"]]})",
                         R"({"keys": [[0, 1, 2]]})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A new capture for each text keeps an earlier error from satisfying the check.
        LogCapture log;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::ordered_json::parse(text), "demand").has_value());
        EXPECT_TRUE(log.ContainsPrefix("Curve demand: "));
    }
}

} // namespace
} // namespace platform
