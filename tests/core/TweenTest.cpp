/*
 * Exercises Tween against an engine whose clock the tests move by hand, so positions, callbacks
 * and end times can be predicted frame by frame. A test makes a target object, gets a tween from
 * one of the factory functions, sets its public fields before the first frame and then calls Step.
 * By default a tween runs on real time and its first frame only starts that clock, so it has moved
 * nothing after one Step; a scaled tween counts the first frame too. The tweens are components of
 * one shared object, not of their targets, which is how RunningTweens can count them.
 */
#include "core/Tween.h"

#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/GameMaterials.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

constexpr Color kMaterialTint{0.2f, 0.4f, 0.6f, 1.0f};

// A real-time clock the test moves by hand; frames take whatever time the clock moved.
class TweenTest : public testing::Test {
protected:
    TweenTest() : m_engine(Options(m_now)) {}

    static platform::EngineOptions Options(double& now) {
        platform::EngineOptions options;
        // The capture refers to m_now itself, not to the parameter, so it stays valid after this
        // function returns and sees each later change.
        options.RealTimeClock = [&now] {
            return now;
        };
        return options;
    }

    void Step(double seconds) {
        // The clock has to move before the frame runs, as the frame measures the time that passed
        // since the last one.
        m_now += seconds;
        m_engine.RunFrame();
    }

    static int RunningTweens() {
        // The shared object does not exist until a first tween is made, so a missing host means no
        // tweens.
        GameObject* host = GameObject::Find(Tween::kSharedObjectName);
        return host == nullptr ? 0 : static_cast<int>(host->GetComponents<Tween>().size());
    }

    static platform::MeshRenderer* TintedRenderer(GameObject* object) {
        auto* renderer = object->AddComponent<platform::MeshRenderer>();
        // Each call makes a material of its own, so two renderers share one only if a test assigns
        // it.
        auto material = platform::Material::Create(platform::Shader::Find("VertexColor/Standard"), "shared");
        material->SetColor(GameMaterials::ShaderPropTintColor, kMaterialTint);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // Reads the renderer's property block and not its material, because material tweens write
    // their tint there.
    static Color BlockTint(const platform::Renderer& renderer) {
        platform::MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block);
        return block.GetColor(GameMaterials::ShaderPropTintColor);
    }

    // Must stay above m_engine: members are built in declaration order, and the engine's options
    // hold a reference to this value.
    double m_now = 0.0;
    platform::Engine m_engine;
};

TEST_F(TweenTest, APingPongScaleGrowsShrinksAndEndsExactlyWhereItStarted) {
    GameObject* card = GameObject::Create("Card");
    Tween* tween = Tween::TransformLocalScale(card, 0.2f, Vector3::One(), Vector3(1.1f, 1.1f, 1.1f));
    tween->m_loopStyle = TweenLoop::PingPong;
    int finished = 0;
    tween->m_onFinish = [&] {
        ++finished;
    };

    float peak = 0.0f;
    double peakAt = 0.0;
    double finishedAt = 0.0;
    // The limit of 60 frames ends the loop even if the tween never finishes.
    for (int frame = 0; frame < 60 && finished == 0; ++frame) {
        Step(0.01);
        const float scale = card->GetTransform()->LocalScale().x;
        if (scale > peak) {
            peak = scale;
            peakAt = m_now;
        }
        finishedAt = m_now;
    }
    // The first frame only starts the real-time clock.
    EXPECT_NEAR(peak, 1.1f, 1e-5f);
    // One way takes 0.2 s after the starting frame, so the peak falls at 0.21. The way back ends
    // at 0.41, and the finish is reported one frame later, at 0.42, because a tween that lands on
    // its end finishes on the next frame.
    EXPECT_NEAR(peakAt, 0.21, 0.011);
    EXPECT_NEAR(finishedAt, 0.42, 0.011);
    EXPECT_EQ(card->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(card->GetTransform()->LocalScale().x, 1.0f) << "exactly, not nearly";
    // One more frame shows that the finish callback is not repeated and that the tween has left
    // the shared object.
    Step(0.01);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(RunningTweens(), 0);
}

TEST_F(TweenTest, ANormalTweenEndsExactlyOnItsTargetWhenTheLastFrameOvershoots) {
    GameObject* button = GameObject::Create("Button");
    Tween* tween = Tween::TransformLocalPosition(button, 0.25f, Vector3(), Vector3(10.0f, 0.0f, 0.0f));
    bool finished = false;
    tween->m_onFinish = [&] {
        finished = true;
    };
    // The ages are 0, 0.1, 0.2 and 0.3 s of a 0.25 s tween, so x is 0, 4 and 8. The last frame
    // would reach 12 and is held at 10. Because it passes the end, the tween finishes on this same
    // frame.
    const float expected[] = {0.0f, 4.0f, 8.0f, 10.0f};
    for (float x : expected) {
        Step(0.1);
        EXPECT_NEAR(button->GetTransform()->LocalPosition().x, x, 1e-5f);
    }
    EXPECT_EQ(button->GetTransform()->LocalPosition().x, 10.0f);
    EXPECT_TRUE(finished);
}

// After the starting frame, the steps of 0.125 s bring the waited time to 0.125, 0.25 and 0.375 s.
// The fourth frame passes the delay of 0.3 s by 0.075 s, and that excess becomes the age of the
// tween at once.
TEST_F(TweenTest, ADelayStartsTheTweenWithTheExcessAlreadyCounted) {
    GameObject* button = GameObject::Create("Button");
    Tween* tween = Tween::TransformLocalPosition(button, 1.0f, Vector3(), Vector3(1.0f, 0.0f, 0.0f));
    tween->m_delay = 0.3f;
    int startedOnFrame = -1;
    tween->m_onStart = [&] {
        // Frame counts start at 0, so the fourth step is frame 3.
        startedOnFrame = platform::Time::FrameCount();
    };
    for (int frame = 0; frame < 3; ++frame) {
        Step(0.125);
        EXPECT_FALSE(tween->m_started);
    }
    Step(0.125);
    EXPECT_EQ(startedOnFrame, 3);
    EXPECT_NEAR(tween->m_timeAge, 0.075f, 1e-6f);
    EXPECT_NEAR(button->GetTransform()->LocalPosition().x, 0.075f, 1e-6f);
}

TEST_F(TweenTest, RealTimeStepsAreWholeMillisecondsAndAtMostOneSecond) {
    GameObject* panel = GameObject::Create("Panel");
    Tween* tween = Tween::TransformLocalPosition(panel, 100.0f, Vector3(), Vector3(100.0f, 0.0f, 0.0f));
    Step(0.1);
    EXPECT_EQ(tween->m_timeAge, 0.0f) << "the first frame starts the clock";

    // Each step is 16.67 ms. If the part below a millisecond were thrown away, 60 frames would add
    // up to only 0.96 s. The tolerance leaves room for one millisecond that is still waiting to be
    // counted.
    for (int frame = 0; frame < 60; ++frame) {
        Step(1.0 / 60.0);
    }
    EXPECT_NEAR(tween->m_timeAge, 1.0f, 0.0011f) << "the fractions of a millisecond carry over";

    const float before = tween->m_timeAge;
    // The cap applies to a single frame, and the time above it is lost, so the next 0.1 s brings
    // the gain to 1.1 and not 2.1.
    Step(2.0);
    EXPECT_NEAR(tween->m_timeAge - before, 1.0f, 1e-5f) << "a two-second pause counts as one";
    Step(0.1);
    EXPECT_NEAR(tween->m_timeAge - before, 1.1f, 1e-5f) << "the dropped second does not come back";
}

TEST_F(TweenTest, OnlyScaledTweensStopWithTheTimeScale) {
    struct Case {
        bool IgnoreTimeScale;
        float Expected;
    };
    // Four frames of 0.1 s move the real-time tween by 0.3, since its first frame only starts the
    // clock. The scaled tween gets no time at all.
    for (const Case c : {Case{true, 0.3f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.IgnoreTimeScale);
        GameObject* object = GameObject::Create("Object");
        Tween* tween = Tween::TransformLocalPosition(object, 1.0f, Vector3(), Vector3(1.0f, 0.0f, 0.0f));
        tween->m_ignoreTimeScale = c.IgnoreTimeScale;
        platform::Time::SetTimeScale(0.0f);
        for (int frame = 0; frame < 4; ++frame) {
            Step(0.1);
        }
        // Put back inside the loop so that the next case is set up at normal speed.
        platform::Time::SetTimeScale(1.0f);
        EXPECT_NEAR(object->GetTransform()->LocalPosition().x, c.Expected, 1e-5f);
    }
}

TEST_F(TweenTest, ADurationOfZeroOrLessJumpsToTheEnd) {
    for (const float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        GameObject* object = GameObject::Create("Object");
        Tween* tween = Tween::TransformLocalPosition(object, duration, Vector3(), Vector3(5.0f, 0.0f, 0.0f));
        int finished = 0;
        tween->m_onFinish = [&] {
            ++finished;
        };
        // One frame is enough to reach the target and finish, although a real-time tween counts no
        // time on its first frame.
        Step(0.01);
        EXPECT_EQ(object->GetTransform()->LocalPosition(), Vector3(5.0f, 0.0f, 0.0f));
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(TweenTest, LoopStylesAndCounts) {
    struct Case {
        const char* Name;
        TweenLoop Style;
        int Loops;
        // Position after each eighth-second frame of scaled time, for a tween from 0 to 1 over 0.25 s.
        std::vector<float> Path;
        bool Finished;
    };
    // Mirror counts the way back as a loop of its own, so two loops are one trip there and back.
    // PingPong counts there and back as one loop, so two loops make four legs. The repeated last
    // value in the finished paths is the extra frame on which a tween that landed exactly on its
    // end reports its finish.
    const Case cases[] = {
        {"two normal loops restart from the source",
         TweenLoop::Normal,
         2,
         {0.5f, 1.0f, 0.5f, 1.0f, 1.0f},
         true},
        {"a count of 0 never ends", TweenLoop::Normal, 0, {0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f}, false},
        {"a mirror loop runs back", TweenLoop::Mirror, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, true},
        {"two ping-pong loops go there and back twice",
         TweenLoop::PingPong,
         2,
         {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* object = GameObject::Create("Object");
        Tween* tween = Tween::TransformLocalPosition(object, 0.25f, Vector3(), Vector3(1.0f, 0.0f, 0.0f));
        tween->m_loopStyle = c.Style;
        tween->m_loopCount = c.Loops;
        // Scaled time counts from the first frame, so each path starts at 0.5 and not at 0. An
        // eighth of a second is exact in binary, so the ages land on the loop ends without
        // rounding error.
        tween->m_ignoreTimeScale = false;
        bool finished = false;
        tween->m_onFinish = [&] {
            finished = true;
        };
        std::vector<float> path;
        for (size_t i = 0; i < c.Path.size(); ++i) {
            Step(0.125);
            // Rounded to hundredths so that whole paths can be compared with plain equality.
            path.push_back(std::round(object->GetTransform()->LocalPosition().x * 100.0f) / 100.0f);
        }
        EXPECT_EQ(path, c.Path);
        EXPECT_EQ(finished, c.Finished);
        // The endless tween would otherwise run on into later cases while its callback refers to a
        // local of this pass. Destroying the target and stepping once makes the tween remove
        // itself without calling back.
        platform::DestroyImmediate(object);
        Step(0.125);
    }
    EXPECT_EQ(RunningTweens(), 0) << "a tween whose object is gone removes itself";
}

TEST_F(TweenTest, CallbacksRunOnceAtStartAndFinishAndEveryFrameWithTheUneasedRatio) {
    GameObject* object = GameObject::Create("Object");
    Tween* tween = Tween::TransformLocalPosition(object, 0.4f, Vector3(), Vector3(1.0f, 0.0f, 0.0f));
    tween->m_method = TweenMethod::EaseIn;
    std::vector<std::string> calls;
    tween->m_onStart = [&] {
        calls.push_back("start");
    };
    tween->m_onUpdate = [&](float ratio) {
        // The ratio is recorded as a whole percentage. With EaseIn, an eased 0.25 would appear as
        // 2, so the 25 in the expected list shows that the raw ratio is passed.
        calls.push_back(std::to_string(std::lround(ratio * 100)));
    };
    tween->m_onFinish = [&] {
        calls.push_back("finish");
    };
    for (int frame = 0; frame < 7; ++frame) {
        Step(0.1);
    }
    // The sixth frame passes the end at 0.5 s, is held at 100 and finishes, which is why 100
    // appears twice. The seventh frame must add nothing.
    const std::vector<std::string> expected = {"start", "0", "25", "50", "75", "100", "100", "finish"};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedRemovesItselfWithoutCallbacks) {
    GameObject* object = GameObject::Create("Object");
    Tween* tween = Tween::TransformLocalPosition(object, 1.0f, Vector3(), Vector3(1.0f, 0.0f, 0.0f));
    bool called = false;
    tween->m_onFinish = [&] {
        called = true;
    };
    tween->m_onUpdate = [&](float) {
        called = true;
    };
    platform::DestroyImmediate(object);
    // Two frames are run so that a late callback would be noticed as well as an immediate one.
    Step(0.1);
    Step(0.1);
    EXPECT_FALSE(called);
    EXPECT_EQ(RunningTweens(), 0);
}

TEST_F(TweenTest, EveryPropertyTypeMovesFromItsSourceToItsTarget) {
    using Read = std::function<Vector4(GameObject*)>;
    const auto rect = [](GameObject* o) {
        return o->GetComponent<platform::RectTransform>();
    };
    const auto image = [](GameObject* o) {
        return o->GetComponent<platform::Image>();
    };
    // Reads the tint from the renderer's block, where MaterialAlpha and MaterialColor put their
    // result.
    const auto tint = [](GameObject* o) {
        return BlockTint(*o->GetComponent<platform::Renderer>()).ToVector4();
    };
    // Pads to four components so that all property types can share one comparison loop.
    const auto v3 = [](Vector3 v) {
        return Vector4(v.x, v.y, v.z, 0.0f);
    };
    // Create adds what the tween needs to the object and starts it. Value reads the property back
    // as a Vector4, with unused components at zero.
    struct Case {
        TweenType Type;
        std::function<Tween*(GameObject*)> Create;
        Read Value;
        Vector4 Start;
        Vector4 End;
    };
    // The colour tweens leave alpha alone: ImageColor keeps 0.7 and MaterialColor keeps 1,
    // although both targets have alpha 0. The alpha tweens in turn leave the colour alone.
    // ImageAlpha and MaterialAlpha are given only a target and start from the current value. A
    // turn of 90 degrees about y is the quaternion with y and w at 0.7071.
    const Case cases[] = {
        {TweenType::TransformLocalPosition,
         [](GameObject* o) {
             return Tween::TransformLocalPosition(o, 0.2f, Vector3(1, 2, 3), Vector3(4, 5, 6));
         },
         [&](GameObject* o) { return v3(o->GetTransform()->LocalPosition()); },
         {1, 2, 3, 0},
         {4, 5, 6, 0}},
        {TweenType::TransformLocalRotation,
         [](GameObject* o) { return Tween::TransformLocalRotation(o, 0.2f, Vector3(), Vector3(0, 90, 0)); },
         [](GameObject* o) {
             const platform::Quaternion q = o->GetTransform()->LocalRotation();
             return Vector4(q.x, q.y, q.z, q.w);
         },
         {0, 0, 0, 1},
         {0, 0.70710678f, 0, 0.70710678f}},
        {TweenType::TransformLocalScale,
         [](GameObject* o) { return Tween::TransformLocalScale(o, 0.2f, Vector3::One(), Vector3(2, 2, 2)); },
         [&](GameObject* o) { return v3(o->GetTransform()->LocalScale()); },
         {1, 1, 1, 0},
         {2, 2, 2, 0}},
        {TweenType::CanvasGroupAlpha,
         [](GameObject* o) {
             o->AddComponent<platform::CanvasGroup>();
             return Tween::CanvasGroupAlpha(o, 0.2f, 0.9f, 0.25f);
         },
         [](GameObject* o) { return Vector4(o->GetComponent<platform::CanvasGroup>()->Alpha(), 0, 0, 0); },
         {0.9f, 0, 0, 0},
         {0.25f, 0, 0, 0}},
        {TweenType::ImageAlpha,
         [](GameObject* o) {
             o->AddComponent<platform::Image>()->SetColor(Color(0.2f, 0.4f, 0.6f, 0.3f));
             return Tween::ImageAlpha(o, 0.2f, 0.5f);
         },
         [&](GameObject* o) { return image(o)->GetColor().ToVector4(); },
         {0.2f, 0.4f, 0.6f, 0.3f},
         {0.2f, 0.4f, 0.6f, 0.5f}},
        {TweenType::ImageColor,
         [](GameObject* o) {
             o->AddComponent<platform::Image>()->SetColor(Color(0, 0, 0, 0.7f));
             return Tween::ImageColor(o, 0.2f, Color(1.0f, 0.5f, 0.25f, 0.0f));
         },
         [&](GameObject* o) { return image(o)->GetColor().ToVector4(); },
         {0, 0, 0, 0.7f},
         {1.0f, 0.5f, 0.25f, 0.7f}},
        {TweenType::MaterialAlpha,
         [](GameObject* o) {
             TintedRenderer(o);
             return Tween::MaterialAlpha(o, 0.2f, 0.0f);
         },
         tint,
         {0.2f, 0.4f, 0.6f, 1.0f},
         {0.2f, 0.4f, 0.6f, 0.0f}},
        {TweenType::MaterialColor,
         [](GameObject* o) {
             TintedRenderer(o);
             return Tween::MaterialColor(o, 0.2f, Color(1, 1, 1, 1), Color(0, 0.5f, 1, 0));
         },
         tint,
         {1, 1, 1, 1},
         {0, 0.5f, 1, 1}},
        {TweenType::ObjectActiveState,
         [](GameObject* o) { return Tween::ObjectActiveState(o, 0.2f, false, true); },
         [](GameObject* o) { return Vector4(o->ActiveSelf() ? 1.0f : 0.0f, 0, 0, 0); },
         {0, 0, 0, 0},
         {1, 0, 0, 0}},
        {TweenType::UIAnchoredPosition3D,
         [](GameObject* o) {
             o->AddComponent<platform::RectTransform>();
             return Tween::UIAnchoredPosition3D(o, 0.2f, Vector3(1, 2, 3), Vector3(-4, 5, 6));
         },
         [&](GameObject* o) { return v3(rect(o)->AnchoredPosition3D()); },
         {1, 2, 3, 0},
         {-4, 5, 6, 0}},
        {TweenType::UIAnchoredPosition,
         [](GameObject* o) {
             o->AddComponent<platform::RectTransform>();
             return Tween::UIAnchoredPosition(o, 0.2f, Vector2(10, 20), Vector2(30, -40));
         },
         [&](GameObject* o) {
             return v3(Vector3(rect(o)->AnchoredPosition().x, rect(o)->AnchoredPosition().y, 0));
         },
         {10, 20, 0, 0},
         {30, -40, 0, 0}},
        {TweenType::UISizeDelta,
         [](GameObject* o) {
             o->AddComponent<platform::RectTransform>();
             return Tween::UISize(o, 0.2f, Vector2(100, 50), Vector2(200, 25));
         },
         [&](GameObject* o) { return v3(Vector3(rect(o)->SizeDelta().x, rect(o)->SizeDelta().y, 0)); },
         {100, 50, 0, 0},
         {200, 25, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Type));
        GameObject* object = GameObject::Create("Target");
        Tween* tween = c.Create(object);
        ASSERT_NE(tween, nullptr);
        EXPECT_EQ(tween->m_type, c.Type);
        // The first frame starts the clock at age 0, so the value read next is the source itself,
        // already applied to the object.
        Step(0.01);
        const Vector4 start = c.Value(object);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(start[i], c.Start[i], 1e-4f) << "component " << i;
        }
        // Another 0.3 s takes each tween of 0.2 s past its end.
        for (int frame = 0; frame < 30; ++frame) {
            Step(0.01);
        }
        const Vector4 end = c.Value(object);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(end[i], c.End[i], 1e-4f) << "component " << i;
        }
        platform::DestroyImmediate(object);
    }
}

TEST_F(TweenTest, AlphaPicksTheFirstComponentTheObjectHas) {
    struct Case {
        const char* Name;
        std::function<void(GameObject*)> Setup;
        bool Creates;
        TweenType Type;
    };
    // In the first two rows the component that should win is added last, so the choice must follow
    // the kind of component and not the order of adding. The type in the last row is not checked,
    // since no tween is made.
    const Case cases[] = {
        {"canvas group before image",
         [](GameObject* o) {
             o->AddComponent<platform::Image>();
             o->AddComponent<platform::CanvasGroup>();
         },
         true, TweenType::CanvasGroupAlpha},
        {"image before renderer",
         [](GameObject* o) {
             TintedRenderer(o);
             o->AddComponent<platform::Image>();
         },
         true, TweenType::ImageAlpha},
        {"renderer", [](GameObject* o) { TintedRenderer(o); }, true, TweenType::MaterialAlpha},
        {"nothing to fade", [](GameObject*) {}, false, TweenType::TransformLocalPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* object = GameObject::Create("Target");
        c.Setup(object);
        // No frame runs between cases, so the tweens of earlier cases are still there and only the
        // increase can be checked.
        const int before = RunningTweens();
        Tween* tween = Tween::Alpha(object, 0.2f, 0.0f);
        EXPECT_EQ(tween != nullptr, c.Creates);
        EXPECT_EQ(RunningTweens(), before + (c.Creates ? 1 : 0));
        if (tween != nullptr) {
            EXPECT_EQ(tween->m_type, c.Type);
        }
    }
}

// Both renderers use one material and one property block. Fading one of them must leave the
// neighbour's tint and the material's own colour as they were.
TEST_F(TweenTest, TintsGoThroughThisRenderersOwnBlock) {
    GameObject* faded = GameObject::Create("Faded");
    GameObject* neighbour = GameObject::Create("Neighbour");
    platform::MeshRenderer* fadedRenderer = TintedRenderer(faded);
    platform::MeshRenderer* neighbourRenderer = TintedRenderer(neighbour);
    neighbourRenderer->SetSharedMaterial(fadedRenderer->SharedMaterial());
    platform::MaterialPropertyBlock shared;
    // The block's colour differs from the material's, which shows which of the two the fade starts
    // from.
    shared.SetColor(GameMaterials::ShaderPropTintColor, Color(0.1f, 0.1f, 0.1f, 0.8f));
    const platform::SharedPropertyBlock block = platform::MakeSharedPropertyBlock(shared);
    fadedRenderer->SetSharedPropertyBlock(block);
    neighbourRenderer->SetSharedPropertyBlock(block);

    Tween::MaterialAlpha(faded, 0.1f, 0.0f);
    for (int frame = 0; frame < 20; ++frame) {
        Step(0.01);
    }
    // Red, green and blue stay at the block's 0.1, so the tween took its start from the block and
    // not from the material's 0.2, 0.4, 0.6.
    EXPECT_EQ(BlockTint(*fadedRenderer), Color(0.1f, 0.1f, 0.1f, 0.0f));
    EXPECT_EQ(BlockTint(*neighbourRenderer), Color(0.1f, 0.1f, 0.1f, 0.8f));
    EXPECT_EQ(fadedRenderer->SharedMaterial()->GetColor(GameMaterials::ShaderPropTintColor), kMaterialTint);
}

TEST_F(TweenTest, AllTweensShareOneObject) {
    // The engine is new for each test, so the shared object must not exist before the first tween
    // is made.
    EXPECT_EQ(GameObject::Find(Tween::kSharedObjectName), nullptr);
    Tween* first = Tween::TransformLocalScale(GameObject::Create("A"), 1.0f, Vector3(2, 2, 2));
    Tween* second = Tween::TransformLocalScale(GameObject::Create("B"), 1.0f, Vector3(2, 2, 2));
    EXPECT_EQ(first->GetGameObject(), second->GetGameObject());
    EXPECT_EQ(first->GetGameObject()->GetName(), "Tween");
    // Without a target no tween is made and the caller gets null, so callers have to check before
    // setting fields.
    EXPECT_EQ(Tween::Add(nullptr, 1.0f, TweenType::TransformLocalScale), nullptr);
}

TEST(TweenEaseTest, EasesAtKeyPoints) {
    struct Case {
        TweenMethod Method;
        float At0, AtQuarter, AtHalf, At1;
    };
    // EaseIn is the cube of the ratio: 0.25 gives 0.015625. EaseOut is its mirror, 1 - 0.75^3 =
    // 0.578125. EaseInOut and EaseOutIn join two half-size curves at 0.5. The back eases leave the
    // range from 0 to 1: EaseInBack dips below 0, and EaseOutBack is 1 minus EaseInBack of the
    // remaining ratio, so it rises above 1 by the same 0.0876975 at the middle. A method outside
    // the enum gives 0 throughout, even at the end.
    const Case cases[] = {
        {TweenMethod::Linear, 0.0f, 0.25f, 0.5f, 1.0f},
        {TweenMethod::EaseIn, 0.0f, 0.015625f, 0.125f, 1.0f},
        {TweenMethod::EaseOut, 0.0f, 0.578125f, 0.875f, 1.0f},
        {TweenMethod::EaseInOut, 0.0f, 0.0625f, 0.5f, 1.0f},
        {TweenMethod::EaseOutIn, 0.0f, 0.4375f, 0.5f, 1.0f},
        {TweenMethod::EaseInBack, 0.0f, -0.0641365f, -0.0876975f, 1.0f},
        {TweenMethod::EaseOutBack, 0.0f, 0.8174097f, 1.0876975f, 1.0f},
        {static_cast<TweenMethod>(7), 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Method));
        EXPECT_NEAR(Tween::Ease(c.Method, 0.0f), c.At0, 1e-5f);
        EXPECT_NEAR(Tween::Ease(c.Method, 0.25f), c.AtQuarter, 1e-5f);
        EXPECT_NEAR(Tween::Ease(c.Method, 0.5f), c.AtHalf, 1e-5f);
        EXPECT_NEAR(Tween::Ease(c.Method, 1.0f), c.At1, 1e-5f);
    }
}

// At age 0.1 of 0.4 s the ratio is 0.25 and the ease gives about -0.064. Applied as it is, that
// would put x near 0.936, short of the source, but the position stays at exactly 1.
TEST_F(TweenTest, ABackEaseIsClampedToTheSource) {
    GameObject* object = GameObject::Create("Object");
    Tween* tween = Tween::TransformLocalPosition(object, 0.4f, Vector3(1, 0, 0), Vector3(2, 0, 0));
    tween->m_method = TweenMethod::EaseInBack;
    // The first step starts the clock and the second brings the age to 0.1 s.
    Step(0.1);
    Step(0.1);
    ASSERT_NEAR(tween->m_timeAge, 0.1f, 1e-6f);
    EXPECT_EQ(object->GetTransform()->LocalPosition().x, 1.0f);
}

} // namespace
