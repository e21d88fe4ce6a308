/*
 * Shows the advisor's messages one at a time from m_messageQueue, whose front is the message on
 * display. Queuing into an empty queue displays at once; otherwise a message waits until the one
 * before it is removed by its timer, a tap or ClearAlert. Removal erases the front first and then
 * starts the hide, and the end of that hide displays the next. Tip steps travel through the same
 * queue, marked as such, so a tap can tell them from messages that interrupt them.
 */
#include "hud/HUDAssistant.h"

#include "core/AudioManager.h"
#include "hud/OrientationController.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <algorithm>

namespace {

void Restart(const platform::Ref<platform::TweenAnimation>& tween, std::string_view id) {
    if (platform::TweenAnimation* live = tween.Get()) {
        live->Restart(id);
    }
}

void Rewind(const platform::Ref<platform::TweenAnimation>& tween) {
    if (platform::TweenAnimation* live = tween.Get()) {
        live->Rewind();
    }
}

} // namespace

void HUDAssistant::Awake() {
    SceneSingleton::Awake();
    // A second copy that did not become the instance subscribes to nothing.
    if (Instance != this) {
        return;
    }
    // The hints' timers run every frame, also while the advisor is hidden.
    platform::UIElement* element = UiElement();
    element->SetDeactivateOnHide(false);
    m_hideSubscription = platform::EventSubscription(element->OnHideFinished(), [this] { OnHideFinished(); });
    if (platform::TweenAnimation* entry = m_entryTween.Get()) {
        m_entrySubscription =
            platform::EventSubscription(entry->OnForwardComplete(), [this](const std::string& id) {
                // The tween may complete other animations as well; only the entry leads on to the
                // mode's own movement.
                if (id == m_entryAnimation) {
                    OnEnterComplete();
                }
            });
    }
}

void HUDAssistant::OnDestroy() {
    m_hideSubscription.Reset();
    m_entrySubscription.Reset();
    // Only the current instance ends the tip sequence; a surplus copy being destroyed leaves it
    // running.
    if (Instance == this) {
        TipSequenceRunning = false;
    }
    SceneSingleton::OnDestroy();
}

void HUDAssistant::Update() {
    // A turn of the screen moves the panel to the layout's place in the new orientation.
    if (m_layout && m_layoutLandscape != OrientationController::IsLandscape()) {
        // Copied first because SetHUDPosition assigns m_layout from its argument, which would
        // otherwise refer to m_layout's own content.
        const HUDPosition layout = *m_layout;
        SetHUDPosition(layout);
    }
    UpdateMessageTimer();
    UpdatePeriodicChecks();
}

void HUDAssistant::UpdateMessageTimer() {
    // Time runs only for the front message and only while the advisor is in use, so messages
    // waiting behind it keep their full time.
    if (!IsInUse() || m_messageQueue.empty()) {
        return;
    }
    MessageContainer& head = m_messageQueue.front();
    // A negative time stays until tapped or removed.
    if (head.Time < 0.0f) {
        return;
    }
    head.TimeLeft -= platform::Time::UnscaledDeltaTime();
    if (head.TimeLeft < 0.0f) {
        RemoveHeadAndHide();
    }
}

// The message goes before the hide starts; left in place, it would be shown again when the hide
// ends.
void HUDAssistant::RemoveHeadAndHide() {
    if (!m_messageQueue.empty()) {
        m_messageQueue.erase(m_messageQueue.begin());
    }
    CloseMenus();
}

void HUDAssistant::QueueMessage(std::string_view message, Mode mode, float time, Overlay overlay,
                                TextEntry entry) {
    QueueMessage(message, mode, Alignment::Right, nullptr, time, overlay, entry);
}

void HUDAssistant::QueueMessage(std::string_view message, Mode mode, Alignment alignment,
                                platform::SpritePtr sprite, float time, Overlay overlay, TextEntry entry) {
    Enqueue(MessageContainer{std::string(message), mode, Resource::AlertType::None, alignment,
                             std::move(sprite), time, overlay == Overlay::With, entry == TextEntry::NewText});
}

void HUDAssistant::QueueMessage(std::string_view message, Mode mode, Resource::AlertType alertType,
                                float time, Overlay overlay) {
    Enqueue(MessageContainer{std::string(message), mode, alertType, Alignment::Right, nullptr, time,
                             overlay == Overlay::With, true});
}

void HUDAssistant::QueueWarning(std::string_view message, float time) {
    QueueMessage(message, Mode::Warning, time, Overlay::Without, TextEntry::NewText);
}

void HUDAssistant::Enqueue(MessageContainer message) {
    // Read before the move below, which hands the message's contents to the queue.
    const bool newText = message.NewText;
    m_messageQueue.push_back(std::move(message));
    // Something is already in front, and its removal will bring this one up in turn.
    if (m_messageQueue.size() != 1) {
        return;
    }
    if (!IsOnScreen()) {
        Display();
    } else if (!newText) {
        RefreshText();
    }
    // Otherwise the advisor is on its way out, and the end of the hide shows the message.
}

void HUDAssistant::ShowMessageNow(std::string_view message, Mode mode, float time, Overlay overlay) {
    ShowMessageNow(message, mode, Alignment::Right, nullptr, time, overlay);
}

void HUDAssistant::ShowMessageNow(std::string_view message, Mode mode, Alignment alignment,
                                  platform::SpritePtr sprite, float time, Overlay overlay) {
    if (m_messageQueue.empty()) {
        QueueMessage(message, mode, alignment, std::move(sprite), time, overlay, TextEntry::NewText);
        return;
    }
    // The interrupted message stays in the queue behind the new one with the time it had left, and
    // returns once the new one has gone. The hide ends in OnHideFinished, which displays whatever
    // is in front by then.
    CloseMenus();
    m_messageQueue.insert(m_messageQueue.begin(),
                          MessageContainer{std::string(message), mode, Resource::AlertType::None, alignment,
                                           std::move(sprite), time, overlay == Overlay::With, true});
    // Messages waiting behind a refused one have no hide to wait for.
    if (!IsOnScreen()) {
        Display();
    }
}

void HUDAssistant::ShowMessageNow(MessageType messageType, Mode mode, float time, Overlay overlay) {
    const std::string text =
        messageType == MessageType::NewCitizenDeny ? m_citizenDeniedMessage : std::string();
    ShowMessageNow(text, mode, time, overlay);
}

void HUDAssistant::Display() {
    // A refused message must not strand the ones behind it: nothing else would display them.
    while (!m_messageQueue.empty() && m_messageQueue.front().Message.empty()) {
        platform::Log::Error("Attempted to show empty message");
        m_messageQueue.erase(m_messageQueue.begin());
    }
    if (m_messageQueue.empty()) {
        return;
    }
    const MessageContainer& head = m_messageQueue.front();
    // The sound and the voice play only when no other message waits behind this one.
    if (m_messageQueue.size() == 1) {
        AudioManager::SoundPlay(AudioType::PopupText);
        StartRoutine(PlayRandomAdvisorTalk());
    }
    SetAlignment(head.MessageAlignment);
    if (head.UseOverlay) {
        if (UIMenu* overlay = m_backgroundOverlay.Get()) {
            overlay->ShowUiElement(false);
        }
    }
    SetText(head.Message);
    // Must be set before the advisor is shown: the end of the entry animation calls Animate, which
    // picks its movement by this mode.
    m_currentMode = head.MessageMode;
    SetSprites(head);
    ShowUiElement(false);
}

void HUDAssistant::SetText(const std::string& text) {
    if (platform::Text* live = m_messageText.Get()) {
        live->SetText(text);
    }
}

void HUDAssistant::SetAlignment(Alignment alignment) {
    const auto found = std::find_if(m_hudPositions.begin(), m_hudPositions.end(),
                                    [alignment](const HUDPosition& p) { return p.m_alignment == alignment; });
    // With no layout for the alignment, the panel stays where the last one put it.
    if (found != m_hudPositions.end()) {
        SetHUDPosition(*found);
    }
}

void HUDAssistant::SetHUDPosition(const HUDPosition& position) {
    m_layout = position;
    // Update compares this with the current orientation to notice a turn of the screen.
    m_layoutLandscape = OrientationController::IsLandscape();
    if (platform::RectTransform* panel = m_panelRoot.Get()) {
        const HUDPosition::Place place = position.PlaceFor(m_layoutLandscape);
        // In landscape, or with no portrait place, the layout's own anchor pair applies; a
        // portrait place pins both anchors to its single point. AdvisorClearance finds the current
        // layout by comparing the panel's anchors with the place's, so a change here affects that
        // search.
        const bool own = m_layoutLandscape || !position.m_portrait;
        panel->SetAnchorMin(own ? position.m_panelAnchorMin : place.m_anchor);
        panel->SetAnchorMax(own ? position.m_panelAnchorMax : place.m_anchor);
        panel->SetAnchoredPosition(place.m_position);
        panel->GetTransform()->SetLocalScale(platform::Vector3(place.m_scale, place.m_scale, 1.0f));
    }
    if (platform::RectTransform* bubble = m_bubbleRoot.Get()) {
        bubble->SetPivot(position.m_bubblePivot);
        bubble->SetAnchoredPosition(position.m_bubblePos);
    }
    if (platform::RectTransform* box = m_boxRoot.Get()) {
        box->SetAnchoredPosition(position.m_boxPos);
        box->GetTransform()->SetLocalScale(position.m_boxScale);
    }
    platform::UIElement* element = UiElement();
    element->SetInDirection(position.m_in);
    element->SetOutDirection(position.m_out);
}

void HUDAssistant::SetSprites(const MessageContainer& message) {
    platform::SpritePtr character;
    platform::SpritePtr background;
    switch (message.MessageMode) {
    case Mode::Tip:
        character = m_tipAssistantSprite;
        background = m_tipBackgroundSprite;
        break;
    case Mode::Warning:
        character = m_warningAssistantSprite;
        background = m_warningBackgroundSprite;
        break;
    case Mode::Danger:
        character = m_dangerAssistantSprite;
        background = m_dangerBackgroundSprite;
        break;
    default:
        return;
    }
    if (platform::Image* image = m_assistantImage.Get()) {
        // A message's own picture replaces only the character; the background still follows the
        // mode.
        image->SetSprite(message.Sprite != nullptr ? message.Sprite : character);
    }
    if (platform::Image* image = m_backgroundImage.Get()) {
        image->SetSprite(background);
    }
}

// Plays up to two clips, handing over the last one each time so that it is not repeated, and stops
// early when there is none. A clip of 2 seconds is followed after 1.85 to 1.92 seconds; for a very
// short clip the wait is held at 0.
platform::Routine HUDAssistant::PlayRandomAdvisorTalk() {
    for (int clip = 0; clip < 2; ++clip) {
        m_lastTalkClip = AudioManager::GetRandomNoDuplicateClip(AudioType::AdvisorTalking, m_lastTalkClip);
        if (m_lastTalkClip == nullptr) {
            co_return;
        }
        AudioManager::SoundPlay(m_lastTalkClip);
        // The clips overlap a little, as a voice running its words together.
        const float wait = m_lastTalkClip->Length() - platform::Random::Range(0.08f, 0.15f);
        co_await platform::RealSeconds{std::max(wait, 0.0f)};
    }
}

void HUDAssistant::RefreshText() {
    Restart(m_bubbleTween, kRefreshAnimation);
    // Dropping the pending call first means that refreshes in quick succession change the text
    // once, m_refreshDelay after the last of them.
    CancelInvoke(this, &HUDAssistant::FinishRefreshText);
    Invoke(this, &HUDAssistant::FinishRefreshText, m_refreshDelay);
}

void HUDAssistant::FinishRefreshText() {
    // The queue may have been emptied during the delay; there is then nothing to write, and the
    // advisor leaves.
    if (m_messageQueue.empty()) {
        CloseMenus();
        return;
    }
    SetText(m_messageQueue.front().Message);
    m_currentMode = m_messageQueue.front().MessageMode;
}

void HUDAssistant::OnAssistantClicked() {
    AudioManager::SoundPlay(AudioType::PopupText);
    if (m_messageQueue.empty()) {
        return;
    }
    // Noted before the erase, which destroys the message.
    const bool tappedStep = m_messageQueue.front().IsTipStep;
    m_messageQueue.erase(m_messageQueue.begin());
    // A message that interrupted a step goes on its own; the hide then brings the step back.
    if (TipSequenceRunning && tappedStep) {
        IncrementTips();
    } else {
        CloseMenus();
    }
}

void HUDAssistant::OnHideFinished() {
    if (m_messageQueue.empty()) {
        return;
    }
    // Display may drop refused messages from the front, so the queue is tested afresh before its
    // front is read below.
    Display();
    // A step back from an interruption brings back the overlays the interruption hid.
    if (TipSequenceRunning && !m_messageQueue.empty() && m_messageQueue.front().IsTipStep &&
        m_tipIndex < static_cast<int>(m_tipQueue.size())) {
        ShowTipOverlays(m_tipQueue[static_cast<size_t>(m_tipIndex)]);
    }
}

// Starts the hide without forcing it to finish, so a waiting message follows through
// OnHideFinished. The tip overlay is not touched here.
void HUDAssistant::CloseMenus() {
    if (IsInUse()) {
        HideUiElement(false);
    }
    if (UIMenu* overlay = m_backgroundOverlay.Get(); overlay != nullptr && overlay->IsInUse()) {
        overlay->HideUiElement(false);
    }
}

// Puts back the sideways and turning movements of the previous message before the entry starts.
void HUDAssistant::OnShowUiElement() {
    Rewind(m_xAxisTween);
    Rewind(m_rotationTween);
    Restart(m_entryTween, m_entryAnimation);
    Restart(m_bubbleTween, kNewTextAnimation);
}

void HUDAssistant::OnHideUiElement() {
    if (platform::TweenAnimation* y = m_yAxisTween.Get()) {
        y->Pause();
    }
    if (platform::TweenAnimation* entry = m_entryTween.Get()) {
        // The way out is the entry animation run backwards.
        entry->SmoothRewind();
    }
}

void HUDAssistant::OnEnterComplete() {
    Animate();
}

// Each of the three tweens holds an animation under the mode's id; restarting them together keeps
// the movement in step.
void HUDAssistant::Animate() {
    std::string_view id;
    switch (m_currentMode) {
    case Mode::Tip:
        id = m_tipAnimation;
        break;
    case Mode::Warning:
        id = m_warningAnimation;
        break;
    case Mode::Danger:
        id = m_dangerAnimation;
        break;
    }
    Restart(m_xAxisTween, id);
    Restart(m_yAxisTween, id);
    Restart(m_rotationTween, id);
}

// Removes only the first message with this alert type. One still waiting vanishes unseen, while
// the one on display also starts the hide that brings up the next. Ordinary messages carry the
// type None, so passing None would match them.
void HUDAssistant::ClearAlert(Resource::AlertType alertType) {
    const auto found =
        std::find_if(m_messageQueue.begin(), m_messageQueue.end(),
                     [alertType](const MessageContainer& m) { return m.AlertType == alertType; });
    if (found == m_messageQueue.end()) {
        return;
    }
    const bool wasHead = found == m_messageQueue.begin();
    m_messageQueue.erase(found);
    if (wasHead) {
        CloseMenus();
    }
}

void HUDAssistant::ClearAll() {
    // Emptied before the hide, so that its end finds nothing to display.
    m_messageQueue.clear();
    if (TipSequenceRunning) {
        CloseTips();
    }
    // Cleared at once: a skipped intro or a closed shop leaves nothing on its way out.
    HideAtOnce();
}

void HUDAssistant::HideAtOnce() {
    // Unlike CloseMenus this includes the tip overlay, and it tests for being on screen, so an
    // element already sliding out is finished at once too.
    for (UIMenu* menu : {static_cast<UIMenu*>(this), m_tipOverlay.Get(), m_backgroundOverlay.Get()}) {
        if (menu != nullptr && menu->IsOnScreen()) {
            menu->HideUiElement(true);
        }
    }
}
