#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <functional>

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Renderer;
class Transform;
} // namespace platform

enum class TweenType : int32_t {
    TransformLocalPosition = 0,
    TransformLocalRotation = 1,
    TransformLocalScale = 2,
    CanvasGroupAlpha = 3,
    ImageAlpha = 4,
    ImageColor = 5,
    MaterialAlpha = 6,
    MaterialColor = 7,
    ObjectActiveState = 8,
    UIAnchoredPosition3D = 9,
    UIAnchoredPosition = 10,
    UISizeDelta = 11,
};

enum class TweenMethod : int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    EaseOutIn = 4,
    EaseInBack = 5,
    EaseOutBack = 6,
};

// Normal restarts each loop from the source. PingPong runs to the target and back within one loop, and
// goes there and back again for each further loop. Mirror runs every other loop backwards (source, target,
// source...), each run counting as one loop.
enum class TweenLoop : int32_t {
    Normal = 0,
    PingPong = 1,
    Mirror = 2,
};

// The game's small tween: one component per running tween, moving one property of one object from a source
// to a target value over a duration, with an optional delay, an ease, loops and callbacks; it removes itself
// when done or when its object is gone. Every tween lives on the shared object "Tween". Callers set delay,
// loops, ease and callbacks on the returned tween before its first frame. Runs on real time by default, in
// steps of whole milliseconds and at most one second per frame. Material tints go through the renderer's
// property block, never into its shared materials.
class Tween : public platform::Component {
public:
    static constexpr const char* kSharedObjectName = "Tween";
    static constexpr float kMaxRealStep = 1.0f;

    TweenType m_type = TweenType::TransformLocalPosition;
    TweenMethod m_method = TweenMethod::Linear;
    // Counts down at each loop end; 0 or below never finishes.
    int m_loopCount = 1;
    TweenLoop m_loopStyle = TweenLoop::Normal;
    float m_delay = 0.0f;
    // One loop (one way of a PingPong); 0 or below jumps to the end of the loop at once.
    float m_duration = 0.0f;
    bool m_ignoreTimeScale = true;
    std::function<void()> m_onStart;
    std::function<void()> m_onFinish;
    // Every frame with the un-eased ratio.
    std::function<void(float)> m_onUpdate;

    platform::Ref<platform::GameObject> m_goTarget;
    platform::Ref<platform::Transform> m_transform;
    platform::Ref<platform::RectTransform> m_rectTransform;
    platform::Ref<platform::Image> m_image;
    platform::Ref<platform::CanvasGroup> m_canvasGroup;
    platform::Ref<platform::Renderer> m_renderer;

    // Scalars in x, 2D values in x and y, colours as red, green, blue.
    platform::Vector3 m_from;
    platform::Vector3 m_to;
    platform::Vector3 m_current;

    // Real seconds since start-up, kept in double so long sessions keep millisecond steps.
    double m_timeCurrent = 0.0;
    double m_timeStart = 0.0;
    float m_timeDelta = 0.0f;
    float m_timeActual = 0.0f;
    float m_timeAge = 0.0f;
    bool m_increase = true;
    bool m_started = false;
    bool m_end = false;
    bool m_applyFrom = false;

    // A new tween on the shared object; null for a null object.
    static Tween* Add(platform::GameObject* go, float duration, TweenType type);

    static Tween* TransformLocalPosition(platform::GameObject* go, float duration, platform::Vector3 targPos);
    static Tween* TransformLocalPosition(platform::GameObject* go, float duration, platform::Vector3 srcPos,
                                         platform::Vector3 targPos);
    static Tween* TransformLocalRotation(platform::GameObject* go, float duration,
                                         platform::Vector3 targEuler);
    static Tween* TransformLocalRotation(platform::GameObject* go, float duration, platform::Vector3 srcEuler,
                                         platform::Vector3 targEuler);
    static Tween* TransformLocalScale(platform::GameObject* go, float duration, platform::Vector3 targScale);
    static Tween* TransformLocalScale(platform::GameObject* go, float duration, platform::Vector3 srcScale,
                                      platform::Vector3 targScale);
    static Tween* CanvasGroupAlpha(platform::GameObject* go, float duration, float targAlpha);
    static Tween* CanvasGroupAlpha(platform::GameObject* go, float duration, float srcAlpha, float targAlpha);
    static Tween* ImageAlpha(platform::GameObject* go, float duration, float targAlpha);
    static Tween* ImageAlpha(platform::GameObject* go, float duration, float srcAlpha, float targAlpha);
    static Tween* MaterialAlpha(platform::GameObject* go, float duration, float targAlpha);
    static Tween* MaterialAlpha(platform::GameObject* go, float duration, float srcAlpha, float targAlpha);
    // A canvas group's alpha, else an image's, else a renderer's tint; null when the object has none.
    static Tween* Alpha(platform::GameObject* go, float duration, float targAlpha);
    static Tween* Alpha(platform::GameObject* go, float duration, float srcAlpha, float targAlpha);
    // The colours' alpha is ignored.
    static Tween* ImageColor(platform::GameObject* go, float duration, platform::Color targColor);
    static Tween* ImageColor(platform::GameObject* go, float duration, platform::Color srcColor,
                             platform::Color targColor);
    static Tween* MaterialColor(platform::GameObject* go, float duration, platform::Color targColor);
    static Tween* MaterialColor(platform::GameObject* go, float duration, platform::Color srcColor,
                                platform::Color targColor);
    // Sets the active state from the target at each loop end; the source form sets the source at once.
    static Tween* ObjectActiveState(platform::GameObject* go, float duration, bool targState);
    static Tween* ObjectActiveState(platform::GameObject* go, float duration, bool srcState, bool targState);
    static Tween* UIAnchoredPosition3D(platform::GameObject* go, float duration, platform::Vector3 targPos);
    static Tween* UIAnchoredPosition3D(platform::GameObject* go, float duration, platform::Vector3 srcPos,
                                       platform::Vector3 targPos);
    static Tween* UIAnchoredPosition(platform::GameObject* go, float duration, platform::Vector2 targPos);
    static Tween* UIAnchoredPosition(platform::GameObject* go, float duration, platform::Vector2 srcPos,
                                     platform::Vector2 targPos);
    static Tween* UISize(platform::GameObject* go, float duration, platform::Vector2 targSize);
    static Tween* UISize(platform::GameObject* go, float duration, platform::Vector2 srcSize,
                         platform::Vector2 targSize);

    // The ease of a method at t; 0 for values outside the enumeration.
    static float Ease(TweenMethod method, float t);

    void Start() override;
    void Update() override;

private:
    static Tween* From(platform::GameObject* go, float duration, TweenType type, platform::Vector3 from,
                       platform::Vector3 to, bool applyFrom);
    // The property's present value, in the tween's value layout.
    platform::Vector3 ReadCurrent() const;
    void Apply(platform::Vector3 value);
    void ApplyTint(platform::Vector3 value, bool alphaOnly);
    void LookUpComponents();
    float RealTimeStep();
    // Advances the delay; false while the tween still waits.
    bool StepDelay(float dt);
    void Begin();
    // The ratio of this frame after loop ends; sets m_end when a loop ended.
    float StepLoop();
    void EndLoop();
};

PLATFORM_ENUM_MEMBERS(TweenType, TransformLocalPosition, TransformLocalRotation, TransformLocalScale,
                      CanvasGroupAlpha, ImageAlpha, ImageColor, MaterialAlpha, MaterialColor,
                      ObjectActiveState, UIAnchoredPosition3D, UIAnchoredPosition, UISizeDelta);
PLATFORM_ENUM_MEMBERS(TweenMethod, Linear, EaseIn, EaseOut, EaseInOut, EaseOutIn, EaseInBack, EaseOutBack);
PLATFORM_ENUM_MEMBERS(TweenLoop, Normal, PingPong, Mirror);
