/*
 * Polls the citizen spawner every frame and shows the wait for the next car as a countdown text
 * and a bar. Refresh sets a new text and bar target when the whole-second count changes, and the
 * HUDNumber glides the bar towards that target in the frames between. When no car is scheduled,
 * the queue-full text replaces the countdown and the bar runs to full.
 */
#include "hud/HUDNextCitizen.h"

#include "core/AudioManager.h"
#include "core/TimeString.h"
#include "dialogs/DialogPopulation.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/SpawnerCitizenVehicles.h"

namespace {

// How far the car has come: 1 - left / span. A wait of no length counts as over, never as NaN.
double Progress(float secsLeft, float span) {
    // Written as a negated comparison so that a NaN span also lands here.
    if (!(span > 0.0f)) {
        return 1.0;
    }
    return 1.0 - static_cast<double>(secsLeft) / static_cast<double>(span);
}

void Replay(const platform::Ref<platform::TweenAnimation>& animation) {
    if (platform::TweenAnimation* tween = animation.Get()) {
        tween->Restart();
        tween->Play();
    }
}

} // namespace

void HUDNextCitizen::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    m_hudNumber.Init(HUDNumber::IncType::VALUE, 0.0, 1.0, 0.0);
    m_hudNumber.AddUIImage(m_fill.Get());
}

platform::Transform* HUDNextCitizen::GetIconTransform() const {
    const platform::TweenAnimation* icon = m_iconAnimation.Get();
    return icon != nullptr ? icon->GetTransform() : GetTransform();
}

void HUDNextCitizen::CollectAnimate() {
    Replay(m_iconAnimation);
    Replay(m_barAnimation);
}

void HUDNextCitizen::OnClick() {
    DialogPopulation::Show(false);
    AudioManager::SoundPlay(AudioType::ClickButton);
}

void HUDNextCitizen::Update() {
    // Runs before the counter's Update, so a new target already moves the bar in the same frame.
    Refresh();
    m_hudNumber.Update();
}

void HUDNextCitizen::Refresh() {
    const SpawnerCitizenVehicles* spawner = SpawnerCitizenVehicles::Instance;
    if (spawner == nullptr) {
        return;
    }
    const int seconds = spawner->SecsUntilArrival_Int();
    if (seconds == m_secsUntilArrival_Int) {
        return;
    }
    m_secsUntilArrival_Int = seconds;
    double target = kBarScale;
    std::string text = m_vehicleQueueFullText;
    if (spawner->IsScheduledToArrive()) {
        const float left = spawner->SecsUntilArrival();
        text = TimeString::Timer(left, false);
        // With 15 of 60 seconds left, progress is 0.75 and the target 750. A wait longer than the
        // span gives a negative target, which ChangeTo clamps to 0.
        target = Progress(left, spawner->EnRouteTimeSpan()) * kBarScale;
    }
    if (platform::Text* timer = m_timerText.Get()) {
        timer->SetText(text);
    }
    // Must precede ChangeTo: Awake set the maximum to 1, and a target of 750 would be clamped to
    // that.
    m_hudNumber.MaxSet(kBarScale);
    m_hudNumber.ChangeTo(target, false);
}
