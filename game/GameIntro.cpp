/*
 * Plays the opening cutscene as one coroutine, Sequence, which awaits smaller ones for tips,
 * camera shots and pauses. The shared flag m_skip is polled by the waits and tested between
 * stages, so a skip lets the rest run through quickly to Finish rather than cutting the coroutine
 * off. Finish restores the scene and starts the game, while Reset stops the coroutine from outside
 * and starts nothing. Scenery, timers and border are switched in pairs along the way, so a new
 * stage must leave them as the next one expects.
 */
#include "game/GameIntro.h"

#include "core/AudioManager.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDAssistant.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "render/CameraController.h"
#include "services/Analytics.h"
#include "services/GameTime.h"
#include "vehicles/CommuteManager.h"

namespace {

// Like the helpers below, it does nothing when its singleton is missing, so the sequence can run
// without that part of the scene.
void EnableCommuteTimer(bool enabled) {
    if (CommuteManager::Instance != nullptr)
        CommuteManager::Instance->EnableCommuteTimer(enabled);
}

void SetScreenBorder(GameTime::ScreenBorder border) {
    if (GameTime::Instance != nullptr)
        GameTime::Instance->SetScreenBorder(border);
}

void EnableSimulationTimer(bool enabled) {
    if (GameTime::Instance != nullptr)
        GameTime::Instance->EnableSimulationTimer(enabled);
}

void SetIntroState(int state) {
    if (CameraController::Instance != nullptr)
        CameraController::Instance->SetIntroState(state);
}

void FadeIn(float duration) {
    if (CameraController::Instance != nullptr)
        CameraController::Instance->StartFadeIn(0.0f, duration);
}

void FadeOut(float duration) {
    if (CameraController::Instance != nullptr)
        CameraController::Instance->StartFadeOut(0.0f, duration);
}

void StopMusic() {
    if (AudioManager::Instance != nullptr)
        AudioManager::Instance->MusicStop();
}

} // namespace

void GameIntro::Awake() {
    // A component that fails to claim the instance leaves here, before touching the scenery or the
    // skip button.
    if (!platform::SingletonGuard::Claim(Instance, this, "GameIntro"))
        return;
    if (m_fakeScenery)
        m_fakeScenery->SetActive(false);
    SetSkipButtonVisible(false);
}

void GameIntro::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void GameIntro::Trigger() {
    platform::Log::Info("Starting game intro");
    // Stopping the old run first keeps two sequences from driving the camera and timers at once.
    if (IsRunning())
        StopRoutine(m_introRoutine);
    m_introRoutine = StartRoutine(Sequence());
}

void GameIntro::Reset() {
    if (!IsRunning())
        return;
    // Stopped before anything is restored, so the sequence cannot resume and change the view
    // again.
    StopRoutine(m_introRoutine);
    m_introRoutine = {};
    SetSkipButtonVisible(false);
    DefaultSceneryEnabled(true);
    SetScreenBorder(GameTime::ScreenBorder::Vignette);
    StopMusic();
}

// The two sceneries exclude each other: true shows the default objects and hides the fake one,
// false does the reverse.
void GameIntro::DefaultSceneryEnabled(bool enabled) {
    for (const auto& object : m_defaultScenery) {
        if (object)
            object->SetActive(enabled);
    }
    if (m_fakeScenery)
        m_fakeScenery->SetActive(!enabled);
}

void GameIntro::SetSkipButtonVisible(bool visible) {
    if (m_skipButton)
        m_skipButton->SetActive(visible);
}

// The end is fixed on entry: 5 seconds begun at time 12 finish at the first check at or after 17.
// It counts scaled time, so a time scale of zero holds it, though a skip still ends it.
platform::Routine GameIntro::Wait(double seconds) {
    const double end = platform::Time::ScaledTimeAsDouble() + seconds;
    co_await platform::Until{[this, end] {
        return m_skip || platform::Time::ScaledTimeAsDouble() >= end;
    }};
}

platform::Routine GameIntro::WaitForAdvisor() {
    co_await platform::While{[this] {
        return !m_skip && HUDAssistant::Instance != nullptr && HUDAssistant::Instance->IsOnScreen();
    }};
}

platform::Routine GameIntro::TipSequence(int index) {
    if (HUDAssistant::Instance != nullptr)
        HUDAssistant::Instance->ShowGameIntroTipSequence(index);
    co_await WaitForAdvisor();
    // Needed after a skip, when the wait ends with the advisor still on screen.
    if (HUDAssistant::Instance != nullptr)
        HUDAssistant::Instance->ClearAll();
}

// Fades run alongside the waits, not before them: the one-second fade-in is part of the 5 second
// hold, and holdAfterFadeOut has to cover the fade-out. With 1.0 and 1.2, the picture stays faded
// for 0.2 seconds and the shot takes 6.2 in all.
platform::Routine GameIntro::Shot(int state, float fadeOutDuration, double holdAfterFadeOut) {
    if (m_skip)
        co_return;
    SetIntroState(state);
    FadeIn(1.0f);
    co_await Wait(5.0);
    if (m_skip)
        co_return;
    FadeOut(fadeOutDuration);
    co_await Wait(holdAfterFadeOut);
}

platform::Routine GameIntro::Sequence() {
    DefaultSceneryEnabled(false);
    EnableCommuteTimer(false);
    SetSkipButtonVisible(true);
    // Clears a press left from an earlier run. Nothing is awaited since the button appeared, so no
    // new press is lost.
    m_skip = false;
    co_await Wait(1.0);
    SetIntroState(-1);
    FadeIn(4.0f);
    co_await Wait(7.0);
    if (!m_skip)
        co_await TipSequence(0);
    if (!m_skip) {
        FadeOut(0.2f);
        co_await Wait(1.2);
    }
    // The scenery is swapped here because the 0.2 second fade-out has ended within the 1.2 second
    // wait, which hides the change.
    if (!m_skip) {
        DefaultSceneryEnabled(true);
        if (AudioManager::Instance != nullptr)
            AudioManager::Instance->MusicPlay();
        SetScreenBorder(GameTime::ScreenBorder::WhiteFrame);
        EnableSimulationTimer(true);
        EnableCommuteTimer(true);
        if (CommuteManager::Instance != nullptr)
            CommuteManager::Instance->StartCommute();
    }
    co_await Shot(0, 1.0f, 1.2);
    co_await Shot(1, 1.0f, 1.2);
    co_await Shot(2, 0.01f, 2.0);
    SetIntroState(-1);
    // Undoes the city setup made before the shots, returning to the fake scenery with both timers
    // off for the last tips. A skip goes past this, as Finish sets the final state.
    if (!m_skip) {
        DefaultSceneryEnabled(false);
        EnableCommuteTimer(false);
        SetScreenBorder(GameTime::ScreenBorder::Vignette);
        EnableSimulationTimer(false);
        FadeIn(0.2f);
        co_await TipSequence(1);
        if (!m_skip)
            co_await TipSequence(2);
    }
    SetSkipButtonVisible(false);
    // After a skip, Wait would end at once, so a near-instant fade gets one frame to take effect.
    // Otherwise 0.6 seconds cover the 0.5 second fade.
    if (m_skip) {
        FadeOut(0.001f);
        co_await platform::NextFrame{};
    } else {
        FadeOut(0.5f);
        co_await Wait(0.6);
    }
    Finish();
}

void GameIntro::Finish() {
    // A skip or short tips leave the flight part way; the city opens where the whole flight ends.
    if (CameraController::Instance != nullptr)
        CameraController::Instance->FinishIntroFlight();
    DefaultSceneryEnabled(true);
    EnableCommuteTimer(true);
    SetScreenBorder(GameTime::ScreenBorder::Vignette);
    StopMusic();
    // The flag still holds its value from the sequence, so a press during the closing fade is
    // reported as a skip too.
    if (m_skip && Analytics::Instance != nullptr)
        Analytics::Instance->CutsceneSkip();
    // Forgotten before the switch starts, so its first unload pass does not stop this very routine.
    m_introRoutine = {};
    if (Game::Instance != nullptr)
        Game::Instance->StartGame(Game::State.LoadSlot(), false, false);
}
