#pragma once

#include "buildings/Resource.h"
#include "buildings/ResourceType.h"
#include "core/AudioManager.h"
#include "hud/AssistantRecord.h"
#include "hud/HUDAssistantTypes.h"
#include "hud/UIMenu.h"
#include "map/AssistantPort.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Sprite.h"
#include "progression/GoalAdvisorPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Building;

namespace platform {
class Image;
class RectTransform;
class Text;
class TweenAnimation;
} // namespace platform

// The advisor: a queue of messages shown one at a time in one of three moods, scripted tip sequences that
// the player steps through by tapping, and hints that decide on their own when to explain something (their
// shown flags are saved with the city). A scene singleton; the hints live in HUDAssistantHints.cpp, the tip
// sequences in HUDAssistantTips.cpp.
class HUDAssistant : public platform::SceneSingleton<HUDAssistant, UIMenu, AssistantPort, GoalAdvisorPort> {
public:
    enum class Mode : int32_t {
        Tip = 0,
        Warning = 1,
        Danger = 2,
    };
    using Alignment = AssistantAlignment;
    enum class MessageType : int32_t { NewCitizenDeny = 0 };

    // Whether the dimming overlay shows behind the message.
    enum class Overlay : uint8_t { Without, With };
    // What a message posted while the advisor is still on screen does: swap the text inside the visible
    // bubble, or wait for the advisor to hide and show afresh.
    enum class TextEntry : uint8_t { SwapInBubble, NewText };

    using Snapshot = AssistantRecord;
    using TipStep = AssistantTipStep;
    using TipList = AssistantTipList;
    using HUDPosition = AssistantLayout;

    // One queued message; the head of the queue is the one on screen.
    struct MessageContainer {
        std::string Message;
        Mode MessageMode = Mode::Tip;
        Resource::AlertType AlertType = Resource::AlertType::None;
        Alignment MessageAlignment = Alignment::Right;
        platform::SpritePtr Sprite;
        // Seconds on screen as posted; -1 stays until tapped or removed.
        float Time = 0.0f;
        bool UseOverlay = false;
        bool NewText = true;
        // Set on the text of a tip sequence's step: only a tap on that advances the sequence.
        bool IsTipStep = false;
        // Counts down while the message is on screen, so an interrupted one comes back for what it had left.
        float TimeLeft = Time;
    };

    static constexpr std::string_view kTipOverlayName = "HUDTipOverlay";
    static constexpr float kDimmedOverlayAlpha = 0.58f;
    static constexpr std::string_view kRefreshAnimation = "RefreshText";
    static constexpr std::string_view kNewTextAnimation = "NewText";

    static inline bool TipSequenceRunning = false;

    // Scene references.
    platform::Ref<platform::RectTransform> m_panelRoot;
    platform::Ref<platform::RectTransform> m_bubbleRoot;
    platform::Ref<platform::RectTransform> m_boxRoot;
    platform::Ref<platform::TweenAnimation> m_xAxisTween;
    platform::Ref<platform::TweenAnimation> m_yAxisTween;
    platform::Ref<platform::TweenAnimation> m_rotationTween;
    platform::Ref<platform::TweenAnimation> m_entryTween;
    platform::Ref<platform::TweenAnimation> m_bubbleTween;
    platform::Ref<platform::Image> m_assistantImage;
    platform::Ref<platform::Image> m_backgroundImage;
    platform::Ref<platform::Text> m_messageText;
    platform::Ref<UIMenu> m_backgroundOverlay;
    platform::Ref<platform::Image> m_backgroundOverlayImage;
    platform::Ref<UIMenu> m_tipOverlay;

    // Content.
    platform::SpritePtr m_tipAssistantSprite;
    platform::SpritePtr m_warningAssistantSprite;
    platform::SpritePtr m_dangerAssistantSprite;
    platform::SpritePtr m_tipBackgroundSprite;
    platform::SpritePtr m_warningBackgroundSprite;
    platform::SpritePtr m_dangerBackgroundSprite;
    std::string m_tipAnimation;
    std::string m_warningAnimation;
    std::string m_dangerAnimation;
    std::string m_entryAnimation;
    std::vector<HUDPosition> m_hudPositions;
    float m_refreshDelay = 0.2f;
    TipList m_gameIntroTip0;
    TipList m_gameIntroTip1;
    TipList m_gameIntroTip2;
    TipList m_tutorialTips;
    int m_tutorialTipIndexMoreCitizens = -1;

    // Hint content.
    TipList m_collectedResourceTip;
    TipList m_explanationPowerTip;
    TipList m_explanationFoodTip;
    TipList m_explanationRoadsTip;
    TipList m_tasksSystemTip;
    TipList m_tasksSystemReminderTip;
    TipList m_lowPowerTip;
    TipList m_lowFoodTip;
    TipList m_lowRoadsTip;
    TipStep m_playerNeedsHouse;
    TipStep m_playerNeedsWork;
    TipStep m_playerNeedsPlay;
    TipStep m_playerNeedsBuildings;
    TipStep m_canAffordExpansion;
    TipStep m_expansionPopReached;
    TipStep m_noCitizensAtPower;
    TipStep m_noCitizensAtFood;
    TipStep m_noCitizensAtRoads;
    TipStep m_noCitizensAtRecreation;
    TipStep m_noCitizensAtHouse;
    TipStep m_deliveryTruckReminder;
    TipStep m_noGoalsAvailable;
    TipStep m_waitingCitizens;
    std::string m_newCitizenLackingWorkDeny;
    std::string m_newCitizenLackingRestDeny;
    std::string m_newCitizenLackingPlayDeny;
    std::string m_newCitizenLackingFacilitiesDeny;
    float m_taskReminderLength = 40.0f;
    float m_needsMetLength = 180.0f;
    float m_deliveryTruckCheckLength = 40.0f;
    float m_checkCitizensWaitingLength = 15.0f;
    // Set from the editor: runs the low-power tip on the next frame.
    bool m_testLowPowerTip = false;

    // Posting.
    void QueueMessage(std::string_view message, Mode mode, float time, Overlay overlay, TextEntry entry);
    void QueueMessage(std::string_view message, Mode mode, Alignment alignment, platform::SpritePtr sprite,
                      float time, Overlay overlay, TextEntry entry);
    void QueueMessage(std::string_view message, Mode mode, Resource::AlertType alertType, float time,
                      Overlay overlay);
    // Puts the message first and shows it; the one showing stays queued behind it and shows again after.
    void ShowMessageNow(std::string_view message, Mode mode, float time, Overlay overlay);
    void ShowMessageNow(std::string_view message, Mode mode, Alignment alignment, platform::SpritePtr sprite,
                        float time, Overlay overlay);
    void ShowMessageNow(MessageType messageType, Mode mode, float time, Overlay overlay);
    // Withdraws the first message tagged with the alert type.
    void ClearAlert(Resource::AlertType alertType);
    void ClearAll() override;
    void QueueWarning(std::string_view message, float time) override;

    // Tip sequences.
    void ShowTip(const TipStep& step);
    void ShowTipSequence(const TipList& steps);
    // An index outside the tutorial's list does nothing.
    void QueueTutorialMessage(int index) override;
    void ShowGameIntroTipSequence(int index);

    // Bound to the scene: the advisor's button, the end of its hide and of its entry animation.
    void OnAssistantClicked();
    void OnHideFinished();
    void OnEnterComplete();

    // Hints.
    bool CanShowTip() const;
    void CheckForUnoccupiedBuilding() override;
    void CollectedResource(ResourceType resourceType) override;
    void OnAddBuilding(Building* building) override;
    void OnAddRoad() override;
    void OnResourceDipped(Resource::AlertType alertType);
    void OnAddPersonFinished();
    void OnTasksOpened();
    void CheckAvailableTasks();
    bool IsNewCitizenDenied();
    const std::string& NewCitizenDeniedMessage() const { return m_citizenDeniedMessage; }

    // Which commute roles have fewer parking bays than the city has citizens.
    struct RoleShortage {
        bool Work = false;
        bool Rest = false;
        bool Play = false;
    };
    static RoleShortage CityShortage();
    // The needs check's step for the shortage; null when nothing is short.
    const TipStep* NeedsStepFor(RoleShortage shortage) const;
    // The refusal text for the shortage; empty when nothing is short.
    std::string DeniedMessageFor(RoleShortage shortage) const;

    const std::vector<MessageContainer>& MessageQueue() const { return m_messageQueue; }
    const TipList& TipQueue() const { return m_tipQueue; }
    int TipIndex() const { return m_tipIndex; }
    Mode CurrentMode() const { return m_currentMode; }

    // Session unload: drops queued messages and tips, stops what the advisor started and clears the
    // shown flags, so a city loaded without a record starts fresh.
    void Reset();
    Snapshot TakeSnapshot() const;
    // Null changes nothing.
    void Restore(const Snapshot* data);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void Enqueue(MessageContainer message);
    void Display();
    void RefreshText();
    void FinishRefreshText();
    void CloseMenus();
    void SetAlignment(Alignment alignment);
    void SetHUDPosition(const HUDPosition& position);
    void SetSprites(const MessageContainer& message);
    void SetText(const std::string& text);
    void Animate();
    void RemoveHeadAndHide();
    platform::Routine PlayRandomAdvisorTalk();
    void UpdateMessageTimer();

    void StartTips(TipList steps);
    void ShowCurrentTip();
    void PostTipStep(const TipStep& step);
    void ShowTipOverlays(const TipStep& step);
    void CheckHighlightTween();
    void IncrementTips();
    void LookAtCityGate();
    void RestoreTipEffects();
    void CloseTips();

    void UpdatePeriodicChecks();
    void CheckTaskReminder(float delta);
    void CheckNeeds(float delta);
    void CheckDeliveryTruck(float delta);
    void CheckWaitingCitizens(float delta);
    void RunUnoccupiedCheck();
    void ShowUnoccupiedBuildingTip(const Building& building);
    void HideAtOnce();

    std::vector<MessageContainer> m_messageQueue;
    TipList m_tipQueue;
    int m_tipIndex = 0;
    // The tutorial entry running as a one-step sequence, -1 for any other.
    int m_runningTutorialTip = -1;
    Mode m_currentMode = Mode::Tip;
    int m_defaultHudMode = 0;
    AudioClipPtr m_lastTalkClip;
    // The layout shown last and the orientation it was placed for.
    std::optional<HUDPosition> m_layout;
    bool m_layoutLandscape = true;
    platform::EventSubscription m_hideSubscription;
    platform::EventSubscription m_entrySubscription;

    bool m_lowPowerTipShown = false;
    bool m_lowFoodTipShown = false;
    bool m_lowRoadsTipShown = false;
    bool m_resourceCollectionShown = false;
    bool m_powerTipShown = false;
    bool m_foodTipShown = false;
    bool m_roadsTipShown = false;
    bool m_tasksTipShown = false;
    bool m_tasksReminderTipShown = false;
    bool m_expansionPopTipShown = false;
    bool m_canAffordExpansionTipShown = false;
    bool m_unoccupiedCheckPending = false;
    bool m_hasShownWaitingCitizens = false;
    bool m_hasShownDeliveryReminder = false;
    float m_taskReminderTimer = 0.0f;
    float m_needsMetTimer = 0.0f;
    float m_deliveryTruckTimer = 0.0f;
    float m_citizenWaitingTimer = 0.0f;
    std::string m_citizenDeniedMessage;
};

PLATFORM_ENUM_MEMBERS(HUDAssistant::Mode, Tip, Warning, Danger);
PLATFORM_ENUM_MEMBERS(HUDAssistant::MessageType, NewCitizenDeny);
