#pragma once

#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

enum class TweenAnimationKind {
    Move,
    LocalMove,
    AnchorPos,
    AnchorPos3D,
    Rotate,
    LocalRotate,
    Scale,
    // Canvas group when the target has one, else its graphic.
    Fade,
    Color,
    Size,
    FillAmount,
    LocalJump,
    ShakeRotation,
};
PLATFORM_ENUM_MEMBERS(TweenAnimationKind, Move, LocalMove, AnchorPos, AnchorPos3D, Rotate, LocalRotate, Scale,
                      Fade, Color, Size, FillAmount, LocalJump, ShakeRotation);

// One content-defined tween. EndValue holds the end as x, y, z (vectors), r, g, b, a (colours) or x (alpha,
// fill); for ShakeRotation it is the strength in degrees.
struct TweenAnimationEntry {
    std::string Id;
    TweenAnimationKind Kind = TweenAnimationKind::LocalMove;
    // The animated object; the component's own when null.
    Ref<GameObject> Target;
    Vector4 EndValue;
    // The end value is an offset from the start.
    bool Relative = false;
    // Animates from EndValue to where the target stands.
    bool From = false;
    float Duration = 1.0f;
    float Delay = 0.0f;
    Ease EaseType = Ease::QuadraticEaseOut;
    std::optional<AnimationCurve> Curve;
    int Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool AutoPlay = true;
    bool IgnoreTimeScale = true;
    float JumpPower = 1.0f;
    int Jumps = 1;
    int Vibrato = 10;
    float Randomness = 90.0f;
    bool FadeOut = true;
};

// A component holding content-defined tweens with string ids, played, paused and rewound by id (an empty
// id means all of them). Its tweens are never auto-killed, so they replay; one killed from outside is
// rebuilt on the next call that needs it. Forward and backward completion are separate events.
class TweenAnimation : public Component {
public:
    void Add(TweenAnimationEntry entry);
    const std::vector<TweenAnimationEntry>& Entries() const { return m_entries; }

    void Restart(std::string_view id = {}, bool includeDelay = true);
    void Play(std::string_view id = {});
    void PlayForward(std::string_view id = {});
    void PlayBackwards(std::string_view id = {});
    void Pause(std::string_view id = {});
    void Rewind(std::string_view id = {}, bool includeDelay = true);
    void SmoothRewind(std::string_view id = {});
    void Complete(std::string_view id = {});

    bool IsPlaying(std::string_view id = {}) const;
    // Longest delay plus all loops of the matching tweens (infinite with an endless one).
    float TotalDuration(std::string_view id = {}) const;

    // New end value (as in the entry's EndValue); with snapStartValue the tween starts over from where its
    // target stands when restarted.
    void ChangeEndValue(std::string_view id, Vector4 endValue, bool snapStartValue = true);
    void SetCurve(std::string_view id, AnimationCurve curve);
    void SetEase(std::string_view id, Ease ease);

    // The tween of entry `index` (built if needed).
    TweenHandle TweenAt(size_t index);

    Event<const std::string&>& OnForwardComplete() { return m_onForwardComplete; }
    Event<const std::string&>& OnBackwardComplete() { return m_onBackwardComplete; }

    void Start() override;
    void OnDestroy() override;

private:
    template <class Action>
    void ForEach(std::string_view id, Action action);
    bool Matches(const TweenAnimationEntry& entry, std::string_view id) const {
        return id.empty() || entry.Id == id;
    }
    void Build(size_t index);
    Tween* Create(const TweenAnimationEntry& entry);
    Tween* Live(size_t index);

    std::vector<TweenAnimationEntry> m_entries;
    std::vector<TweenHandle> m_tweens;
    bool m_started = false;
    Event<const std::string&> m_onForwardComplete;
    Event<const std::string&> m_onBackwardComplete;
};

} // namespace platform
