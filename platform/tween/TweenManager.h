#pragma once

#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Engine;

// Picks tweens for group control: by target (any object whose address the tweens were given as target)
// or by id.
class TweenSelector {
public:
    TweenSelector(const char* id) : m_id(id), m_byId(true) {}
    TweenSelector(std::string_view id) : m_id(id), m_byId(true) {}
    TweenSelector(const std::string& id) : m_id(id), m_byId(true) {}
    template <class T>
    requires(std::is_class_v<T> && !std::is_convertible_v<const T&, std::string_view>)
        TweenSelector(const T& target)
        : m_target(KeyOf(&target)) {}
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) TweenSelector(const T* target)
        : m_target(KeyOf(target)) {}

    bool Matches(const Tween& tween) const;

    // Scene objects are named by their Object base, as TweenTarget::Of does.
    template <class T>
    static const void* KeyOf(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target);
        } else {
            return target;
        }
    }

private:
    const void* m_target = nullptr;
    std::string m_id;
    bool m_byId = false;
};

struct TweenDefaults {
    Ease EaseType = Ease::QuadraticEaseOut;
    bool AutoKill = true;
    bool AutoPlay = true;
    TweenClock Clock = TweenClock::Scaled;
};

// Owns the live tweens of one engine and steps them once per frame. A tween created during a step first
// moves in the next one.
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine's manager, created on first use and stepped in the engine's tween phase.
    static TweenManager& Of(Engine& engine);
    // The current engine's manager.
    static TweenManager& Current();

    TweenDefaults& Defaults() { return m_defaults; }

    // Creates a tween of a concrete type with the defaults applied and takes ownership of it.
    template <class T, class... Args>
    requires std::derived_from<T, Tween> T& Create(Args&&... args) {
        auto tween = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *tween;
        Adopt(std::move(tween));
        return ref;
    }

    template <TweenValue V>
    ValueTween<V>& To(typename ValueTween<V>::Getter getter, typename ValueTween<V>::Setter setter, V end,
                      float duration) {
        return Create<ValueTween<V>>(std::move(getter), std::move(setter), end, duration);
    }

    void Step(float scaledDelta, float unscaledDelta);

    // Group control; each returns how many live tweens it reached.
    int Play(const TweenSelector& which);
    int PlayForward(const TweenSelector& which);
    int PlayBackwards(const TweenSelector& which);
    int Pause(const TweenSelector& which);
    int TogglePause(const TweenSelector& which);
    int Restart(const TweenSelector& which, bool includeDelay = true);
    int Rewind(const TweenSelector& which, bool includeDelay = true);
    int SmoothRewind(const TweenSelector& which);
    int Complete(const TweenSelector& which);
    int Kill(const TweenSelector& which, bool complete = false);
    void KillAll(bool complete = false);

    // Whether any live tween matches (and, with onlyPlaying, is playing).
    bool IsTweening(const TweenSelector& which, bool onlyPlaying = false) const;
    std::vector<TweenHandle> Find(const TweenSelector& which) const;
    int ActiveCount() const;
    int PlayingCount() const;

private:
    void Adopt(std::shared_ptr<Tween> tween);
    template <class Action>
    int ForEach(const TweenSelector& which, Action action);
    void RemoveKilled();

    TweenDefaults m_defaults;
    std::vector<std::shared_ptr<Tween>> m_tweens;
    int m_stepDepth = 0;
};

} // namespace platform
