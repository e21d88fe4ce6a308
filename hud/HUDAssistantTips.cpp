/*
 * Runs the advisor's tip sequences, from a single tip to a longer list of steps. The public entry
 * points lead to StartTips, which stores the steps and calls ShowCurrentTip; IncrementTips then
 * moves on one step at a time, and CloseTips ends the run after the last. Each step posts its
 * message, sets the overlays, may change the hand and HUD mode, and swaps the highlight.
 * RestoreTipEffects works out what to undo from m_tipQueue and m_tipIndex, so it has to run before
 * either is replaced or cleared.
 */
#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "hud/HUDManager.h"
#include "map/Map.h"
#include "platform/math/Color.h"
#include "platform/scene/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "render/CameraController.h"

#include <algorithm>
#include <utility>

namespace {

void SetHandMode(int mode) {
    if (HUDHelpingHand::Instance != nullptr) {
        HUDHelpingHand::Instance->Mode = mode;
    }
}

// Passes over a missing menu and hides only one that is in use, so a step can ask for a hide
// whatever the step before it showed.
void ShowOrHide(UIMenu* menu, bool show) {
    if (menu == nullptr) {
        return;
    }
    if (show) {
        menu->ShowUiElement(false);
    } else if (menu->IsInUse()) {
        menu->HideUiElement(false);
    }
}

bool InRange(int index, const HUDAssistant::TipList& list) {
    return index >= 0 && index < static_cast<int>(list.size());
}

} // namespace

void HUDAssistant::ShowTip(const TipStep& step) {
    StartTips(TipList{step});
}

void HUDAssistant::ShowTipSequence(const TipList& steps) {
    StartTips(steps);
}

void HUDAssistant::QueueTutorialMessage(int index) {
    if (!InRange(index, m_tutorialTips)) {
        return;
    }
    ShowTip(m_tutorialTips[static_cast<size_t>(index)]);
    // Set after ShowTip because StartTips resets it to -1; in the other order IncrementTips would
    // not recognise the tutorial tip.
    m_runningTutorialTip = index;
}

void HUDAssistant::ShowGameIntroTipSequence(int index) {
    switch (index) {
    case 0:
        ShowTipSequence(m_gameIntroTip0);
        break;
    case 1:
        ShowTipSequence(m_gameIntroTip1);
        break;
    case 2:
        ShowTipSequence(m_gameIntroTip2);
        break;
    default:
        break;
    }
}

// Takes the list by value, so it can be moved into m_tipQueue while the caller's stored tips stay
// intact for another showing.
void HUDAssistant::StartTips(TipList steps) {
    // Nothing to show would leave the sequence running for good and silence every hint.
    if (steps.empty()) {
        return;
    }
    // A sequence replaced by another gives back its HUD mode, hand and highlight first.
    if (TipSequenceRunning) {
        RestoreTipEffects();
    }
    m_messageQueue.clear();
    TipSequenceRunning = true;
    m_tipQueue = std::move(steps);
    m_tipIndex = 0;
    m_runningTutorialTip = -1;
    // Read after RestoreTipEffects, so a sequence that replaces another does not take a mode set
    // by one of the old steps as the one to return to.
    m_defaultHudMode = HUDManager::Instance != nullptr ? HUDManager::Instance->HUDMode() : 0;
    ShowCurrentTip();
}

void HUDAssistant::ShowCurrentTip() {
    const TipStep& step = m_tipQueue[static_cast<size_t>(m_tipIndex)];
    // Nothing could be tapped to go on: left running, the sequence would hold back every hint for good.
    if (step.m_message.empty()) {
        platform::Log::Error("Attempted to show empty message");
        // CloseTips clears m_tipQueue and leaves the step reference dangling, so step must not be
        // used after this call.
        CloseTips();
        return;
    }
    PostTipStep(step);
    ShowTipOverlays(step);
    if (step.m_changeHand) {
        SetHandMode(step.m_handMode);
    }
    if (step.m_changeHUD && HUDManager::Instance != nullptr) {
        HUDManager::Instance->SetHUDMode(step.m_hudMode, false);
    }
    CheckHighlightTween();
}

void HUDAssistant::PostTipStep(const TipStep& step) {
    MessageContainer message{
        step.m_message, Mode::Tip, Resource::AlertType::None, step.m_alignment, step.m_assistantSprite, -1.0f,
        false,          false};
    message.IsTipStep = true;
    // The step goes first: messages posted meanwhile wait behind the sequence instead of between its steps.
    m_messageQueue.insert(m_messageQueue.begin(), std::move(message));
    if (!IsOnScreen()) {
        Display();
    } else {
        RefreshText();
    }
}

void HUDAssistant::ShowTipOverlays(const TipStep& step) {
    ShowOrHide(m_tipOverlay.Get(), step.m_screenOverlay);
    const bool background = step.m_screenOverlayButton || step.m_screenButton;
    ShowOrHide(m_backgroundOverlay.Get(), background);
    if (!background) {
        return;
    }
    // With both flags set the dimmed look wins; with m_screenButton alone the alpha is 0.
    if (platform::Image* image = m_backgroundOverlayImage.Get()) {
        image->SetColor(step.m_screenOverlayButton ? platform::Color(0.0f, 0.0f, 0.0f, kDimmedOverlayAlpha)
                                                   : platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Compares the step's highlight with that of the step before it. For steps with highlights A, A, B
// the first starts A, the second leaves A running without a restart, and the third rewinds A and
// starts B.
void HUDAssistant::CheckHighlightTween() {
    const TipStep& step = m_tipQueue[static_cast<size_t>(m_tipIndex)];
    platform::TweenAnimation* current = step.m_highlightTween.Get();
    platform::TweenAnimation* previous =
        m_tipIndex > 0 ? m_tipQueue[static_cast<size_t>(m_tipIndex - 1)].m_highlightTween.Get() : nullptr;
    bool changed = false;
    // The old highlight goes back before the new one starts, so a step never shows two.
    if (previous != nullptr && previous != current) {
        platform::Log::Info("Rewind highlight tween");
        previous->Rewind();
        changed = true;
    }
    if (current != nullptr && current != previous) {
        platform::Log::Info("Now highlight tween");
        current->Restart();
        changed = true;
    }
    if (!changed) {
        platform::Log::Info("No highlight tween: " + step.m_message);
    }
}

void HUDAssistant::IncrementTips() {
    // A value of -1 means no tutorial tip is running, so the first test keeps ordinary sequences
    // out. The check comes before CloseTips, which resets m_runningTutorialTip.
    if (m_runningTutorialTip >= 0 && m_runningTutorialTip == m_tutorialTipIndexMoreCitizens &&
        InRange(m_tutorialTipIndexMoreCitizens, m_tutorialTips)) {
        LookAtCityGate();
    }
    ++m_tipIndex;
    // With three steps, successive calls take m_tipIndex to 1, 2 and 3; at 3 it is past the end
    // and the sequence closes.
    if (m_tipIndex < static_cast<int>(m_tipQueue.size())) {
        ShowCurrentTip();
        return;
    }
    CloseTips();
}

void HUDAssistant::LookAtCityGate() {
    if (CameraController::Instance == nullptr || Map::Instance == nullptr) {
        return;
    }
    const Map& map = *Map::Instance;
    platform::Vector3 target = map.PlayGridCentrePos();
    // The grid's y size runs along the world's z axis. With a centre at z 0, a y size of 10 and a
    // unit size of 1, the target lies at z 6, one unit beyond the grid's edge.
    target.z += static_cast<float>(map.m_playGridSize.y / 2) + map.m_unitSize;
    CameraController::Instance->LookAt(target, true, 15.0f, 5.0f);
}

void HUDAssistant::RestoreTipEffects() {
    // Looks through the whole list, including steps not reached yet, so the mode is also set back
    // when a sequence ends before its changing step.
    const bool changedHud = std::any_of(m_tipQueue.begin(), m_tipQueue.end(),
                                        [](const TipStep& step) { return step.m_changeHUD; });
    const bool changedHand = std::any_of(m_tipQueue.begin(), m_tipQueue.end(),
                                         [](const TipStep& step) { return step.m_changeHand; });
    if (changedHud && HUDManager::Instance != nullptr) {
        HUDManager::Instance->SetHUDMode(m_defaultHudMode, false);
    }
    if (changedHand) {
        SetHandMode(0);
    }
    if (m_tipQueue.empty()) {
        return;
    }
    // The step last on screen: the one past the end after its tap, else the one showing.
    const int shown = std::min(m_tipIndex, static_cast<int>(m_tipQueue.size()) - 1);
    if (platform::TweenAnimation* highlight = m_tipQueue[static_cast<size_t>(shown)].m_highlightTween.Get()) {
        highlight->Rewind();
    }
}

void HUDAssistant::CloseTips() {
    // Must come first: it needs the queue and index that the next lines reset.
    RestoreTipEffects();
    m_tipQueue.clear();
    m_tipIndex = 0;
    m_runningTutorialTip = -1;
    TipSequenceRunning = false;
    if (UIMenu* overlay = m_tipOverlay.Get(); overlay != nullptr && overlay->IsInUse()) {
        overlay->HideUiElement(false);
    }
    CloseMenus();
}
