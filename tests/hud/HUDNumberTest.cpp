/*
 * Tests the animated number behind the HUD counters: how it counts to a target, limits it, formats
 * it and drives images and labels. A number doesn't advance by itself, so the counting tests put
 * it in a component whose Update steps it once per engine frame. ChangeTo sets a clamped target;
 * an instant change finishes inside the call, any other needs frames until InChange turns false.
 * The text tests need no engine, while the image tests build small canvas objects and bind them to
 * a number.
 */
#include "hud/HUDNumber.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Steps its number once per frame, as the number's owners do.
class NumberOwner : public platform::Component {
public:
    // The arguments after the kind are minimum, maximum and starting value, so targets for this
    // number are held between 0 and 2,000,000.
    HUDNumber Number{HUDNumber::IncType::VALUE, 0.0, 2000000.0, 0.0};

protected:
    void Update() override { Number.Update(); }
};

class HUDNumberTest : public testing::Test {
protected:
    // The owner component is attached to a scene object, so the fixture keeps a plain pointer and
    // doesn't delete it.
    HUDNumberTest() : m_owner(platform::GameObject::Create("Owner")->AddComponent<NumberOwner>()) {}

    HUDNumber& Number() { return m_owner->Number; }

    // Frames until the running change ends.
    int FramesToEnd(int limit = 1000) {
        // Counting starts at 1 because a frame has already run when the state is first checked, so
        // the result is the number of frames used.
        for (int frame = 1; frame <= limit; ++frame) {
            m_engine.RunFrame();
            if (!Number().InChange()) {
                return frame;
            }
        }
        // A count that doesn't finish within the limit gives -1 and fails the comparison instead
        // of hanging the test.
        return -1;
    }

    // Must stay declared before m_owner: members are initialised in order of declaration, and the
    // owner object is created while m_owner is initialised.
    platform::Engine m_engine;
    platform::LogCapture m_log;
    NumberOwner* m_owner;
};

// A distance to count over from zero and the frames it must take.
struct FramesCase {
    double Change;
    int Frames;
};

// The step grows from frame to frame, so the duration rises far more slowly than the distance:
// 1,000,000 is ten thousand times as far as 100 but takes 92 frames instead of 11.
TEST_F(HUDNumberTest, ACountEndsAfterTheFramesOfItsAcceleratingStepAt60Fps) {
    for (const FramesCase& c :
         {FramesCase{2, 1}, FramesCase{100, 11}, FramesCase{1000, 26}, FramesCase{1e6, 92}}) {
        // Goes back to zero at once, so each case covers exactly its own distance.
        Number().ChangeTo(0.0, true);
        Number().ChangeTo(c.Change, false);
        EXPECT_EQ(FramesToEnd(), c.Frames) << "a change of " << c.Change;
        // Exact equality is intended: the last step lands on the target itself, with no rounding
        // rest.
        EXPECT_EQ(Number().Current(), c.Change) << "snapped to the target, never past it";
    }
}

TEST_F(HUDNumberTest, TargetsAreClampedAndAnInstantChangeEndsAtOnceWithItsMessage) {
    int ends = 0;
    // The receiver runs when a change ends, so counting its calls counts finished changes.
    Number().SetReceiver([&ends] { ++ends; });
    Number().ChangeTo(5e6, false);
    EXPECT_EQ(Number().Target(), 2000000.0);
    Number().ChangeTo(-3.0, false);
    EXPECT_EQ(Number().Target(), 0.0);
    // No frame has run, so the first change was merely replaced by the second and neither has
    // reported an end.
    EXPECT_EQ(ends, 0);
    Number().ChangeTo(42.0, true);
    EXPECT_EQ(Number().Current(), 42.0);
    EXPECT_FALSE(Number().InChange());
    // One message in total: the two changes given up on the way send none.
    EXPECT_EQ(ends, 1);
}

TEST_F(HUDNumberTest, AChangeHeadsForANewTargetWithItsGrownStepAndMayReverse) {
    Number().ChangeTo(1000.0, true);
    Number().ChangeTo(1e6, false);
    // Twenty of the 92 frames a million takes: enough for the step to grow, while the count is
    // still running.
    m_engine.RunFrames(20);
    const double reached = Number().Current();
    ASSERT_TRUE(Number().InChange());
    // The new target lies 10 behind the current value. Direction follows the target, but the step
    // keeps its size.
    Number().ChangeTo(reached - 10.0, false);
    m_engine.RunFrame();
    EXPECT_FALSE(Number().InChange()) << "the grown step passes the target behind it in one frame";
    EXPECT_EQ(Number().Current(), reached - 10.0);

    Number().ChangeTo(Number().Current(), false);
    m_engine.RunFrame();
    EXPECT_FALSE(Number().InChange()) << "a change to the current value ends in the next step";
}

// Ordering and equality comparisons with NaN are false and an infinite target is never reached, so
// a count started toward one would have no way to end. The number keeps its old target and logs a
// warning instead.
TEST_F(HUDNumberTest, NonFiniteTargetsAreRefusedSoTheCountCannotRunForEver) {
    Number().ChangeTo(7.0, true);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        Number().ChangeTo(bad, false);
        Number().ChangeDelta(bad);
        EXPECT_FALSE(Number().InChange());
        EXPECT_EQ(Number().Target(), 7.0);
        EXPECT_EQ(Number().ToString(), "7");
    }
    // Three bad values, each given once to ChangeTo and once to ChangeDelta, make six warnings.
    EXPECT_EQ(m_log.Messages(platform::LogLevel::Warning).size(), 6u);
    // The maximum is guarded as well: a NaN leaves the one given at construction in place.
    Number().MaxSet(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Number().Max(), 2000000.0);
}

// With minimum and maximum both 5 the division would be 0 / 0, so the ratio is defined as zero.
// Otherwise it is measured from the minimum: 15 between 10 and 20 gives 5 / 10 = 0.5, not 15 / 20.
TEST_F(HUDNumberTest, RatiosOfAnEmptyRangeAreZero) {
    HUDNumber empty(HUDNumber::IncType::VALUE, 5.0, 5.0, 5.0);
    EXPECT_EQ(empty.Ratio(), 0.0);
    EXPECT_EQ(empty.TargetRatio(), 0.0);
    HUDNumber half(HUDNumber::IncType::VALUE, 10.0, 20.0, 15.0);
    EXPECT_DOUBLE_EQ(half.Ratio(), 0.5);
}

// Lowering the maximum doesn't touch a target already set. The limit is applied in ChangeTo, so
// asking for 500 again gives 100.
TEST_F(HUDNumberTest, MaxSetBelowTheTargetLeavesTheTargetUntilTheNextChange) {
    Number().ChangeTo(500.0, true);
    Number().MaxSet(100.0);
    EXPECT_EQ(Number().Target(), 500.0);
    Number().ChangeTo(500.0, false);
    EXPECT_EQ(Number().Target(), 100.0);
}

// A number's kind, value and maximum, with the text it must write.
struct TextCase {
    HUDNumber::IncType Type;
    double Value;
    double Max;
    const char* Text;
};

TEST(HUDNumberText, WritesItsValueByItsKind) {
    using T = HUDNumber::IncType;
    // Values are cut off and not rounded, so 1234567.9 ends in 567, and -0.7 becomes 0 without a
    // minus sign. Times keep their two largest units: 90061 seconds are one day, one hour and 61
    // seconds, and the last part is dropped.
    for (const TextCase& c :
         {TextCase{T::VALUE, 1234567.9, 2e6, "1,234,567"}, TextCase{T::VALUE, -0.7, 2e6, "0"},
          TextCase{T::VALUEwithMAX, 5.0, 20.0, "5 / 20"}, TextCase{T::TIME, 90061.0, 1e6, "1d 1h"},
          TextCase{T::TIME, 3600.0, 1e6, "1h "}, TextCase{T::TIME, 59.0, 1e6, "59s"},
          TextCase{T::NONE, 12.0, 20.0, ""}}) {
        // The minimum of -1 puts -0.7 inside the range, so that case tests the formatting and not
        // the clamping.
        HUDNumber number(c.Type, -1.0, c.Max, c.Value);
        EXPECT_EQ(number.ToString(), c.Text) << c.Value;
    }
}

struct SecondsCase {
    int Seconds;
    const char* Text;
};

// The larger unit is written with its blank before the smaller one is considered. 12000 seconds
// are 3 hours and 1200 seconds, giving "3h 20m", while 3600 has nothing left over and keeps the
// trailing blank. Plain seconds have none.
TEST(HUDNumberText, SecToStringKeepsTheBlankWhenTheSecondPartIsDropped) {
    for (const SecondsCase& c :
         {SecondsCase{2 * 86400 + 5 * 3600, "2d 5h"}, SecondsCase{86400, "1d "}, SecondsCase{12000, "3h 20m"},
          SecondsCase{3600, "1h "}, SecondsCase{330, "5m 30s"}, SecondsCase{120, "2m "},
          SecondsCase{45, "45s"}, SecondsCase{0, "0s"}}) {
        EXPECT_EQ(HUDNumber::SecToString(c.Seconds), c.Text) << c.Seconds;
    }
}

class HUDNumberImageTest : public testing::Test {
protected:
    // Gives each image its own canvas and sets the width first, since a sliced image is later
    // scaled from the width it has when it is bound to a number.
    platform::Image* ImageOf(platform::ImageType type, float width) {
        auto* canvas = platform::GameObject::Create("Canvas")->AddComponent<platform::Canvas>();
        platform::GameObject* object = platform::GameObject::Create("Bar", canvas->GetTransform());
        object->AddComponent<platform::RectTransform>()->SetSizeDelta({width, 20.0f});
        auto* image = object->AddComponent<platform::Image>();
        image->SetType(type);
        return image;
    }

    static float Width(const platform::Image& image) {
        return image.GetComponent<platform::RectTransform>()->SizeDelta().x;
    }

    platform::Engine m_engine;
};

TEST_F(HUDNumberImageTest, FilledImagesTakeTheRatioAndSlicedOnesTheirShareOfTheWidth) {
    HUDNumber number(HUDNumber::IncType::VALUE, 0.0, 10.0, 0.0);
    platform::Image* filled = ImageOf(platform::ImageType::Filled, 100.0f);
    platform::Image* sliced = ImageOf(platform::ImageType::Sliced, 200.0f);
    platform::Image* simple = ImageOf(platform::ImageType::Simple, 300.0f);
    // The copies are made before any image is bound, so each number drives just one image.
    HUDNumber second = number;
    HUDNumber third = number;
    number.AddUIImage(filled);
    second.AddUIImage(sliced);
    third.AddUIImage(simple);
    for (HUDNumber* n : {&number, &second, &third}) {
        // 2.5 of 10 is a ratio of 0.25: the filled image takes it as its fill amount, and the
        // sliced one shrinks from 200 to 50. Being instant, the change reaches the images without
        // a frame.
        n->ChangeTo(2.5, true);
    }
    EXPECT_FLOAT_EQ(filled->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(Width(*sliced), 50.0f);
    EXPECT_EQ(Width(*simple), 300.0f) << "other image kinds are left alone";
    // A filled image is cut by its fill amount and keeps its width.
    EXPECT_EQ(Width(*filled), 100.0f);
}

TEST_F(HUDNumberImageTest, ABarBoundAtWidthZeroStaysAtZeroAndATextShowsTheValueAtOnce) {
    HUDNumber number(HUDNumber::IncType::VALUEwithMAX, 0.0, 20.0, 5.0);
    platform::Image* sliced = ImageOf(platform::ImageType::Sliced, 0.0f);
    // The full width remembered here is zero, and any share of zero is zero, so the bar stays
    // empty even at 20 of 20.
    number.AddUIImage(sliced);
    platform::GameObject* label = platform::GameObject::Create("Label", sliced->GetTransform());
    label->AddComponent<platform::RectTransform>();
    auto* text = label->AddComponent<platform::Text>();
    number.AddUIText(text);
    // Binding writes the current value straight away, so a label needn't wait for the first
    // change.
    EXPECT_EQ(text->GetText(), "5 / 20");
    number.ChangeTo(20.0, true);
    EXPECT_EQ(Width(*sliced), 0.0f);
    EXPECT_EQ(text->GetText(), "20 / 20");
}

} // namespace
