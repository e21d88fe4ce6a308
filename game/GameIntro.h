#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <vector>

namespace platform {
class GameObject;
} // namespace platform

// The cutscene that opens a new city: a fake scenery with the advisor's first tips, three camera shots of
// the demonstration city, two more tips, then the switch to the new city in the chosen slot. The skip
// button ends it at any point. A scene singleton.
class GameIntro : public platform::Component {
public:
    static inline GameIntro* Instance = nullptr;

    std::vector<platform::Ref<platform::GameObject>> m_defaultScenery;
    platform::Ref<platform::GameObject> m_fakeScenery;
    platform::Ref<platform::GameObject> m_skipButton;

    // Logs "Starting game intro" and (re)starts the sequence.
    void Trigger();
    // Stops a running sequence and restores the normal city view; nothing when none runs.
    void Reset();
    void DefaultSceneryEnabled(bool enabled);
    void UICallback_OnSkip() { m_skip = true; }

    bool IsRunning() const { return m_introRoutine.IsValid() && IsRoutineRunning(m_introRoutine); }
    bool IsSkipped() const { return m_skip; }

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Sequence();
    // Waits the seconds, or until skip is pressed.
    platform::Routine Wait(double seconds);
    // Waits while the advisor is on screen, or until skip is pressed.
    platform::Routine WaitForAdvisor();
    platform::Routine TipSequence(int index);
    platform::Routine Shot(int state, float fadeOutDuration, double holdAfterFadeOut);
    void SetSkipButtonVisible(bool visible);
    void Finish();

    bool m_skip = false;
    platform::RoutineHandle m_introRoutine;
};
