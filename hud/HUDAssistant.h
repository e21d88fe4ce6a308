#pragma once

#include "buildings/Resource.h"
#include "buildings/ResourceType.h"
#include "hud/AssistantRecord.h"
#include "hud/UIMenu.h"
#include "map/AssistantPort.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Building;

// The advisor: a queue of messages shown one at a time, scripted tip sequences, and one-time hints whose
// shown flags are saved with the city. A scene singleton.
class HUDAssistant : public platform::SceneSingleton<HUDAssistant, UIMenu, AssistantPort> {
public:
    enum class Mode : int32_t {
        Tip = 0,
        Warning = 1,
        Danger = 2,
    };
    enum class Alignment : int32_t {
        Top = 0,
        Bottom = 1,
        Left = 2,
        Right = 3,
    };

    // Whether the dimming overlay shows behind the message.
    enum class Overlay : uint8_t { Without, With };
    // What a message posted while the advisor is still on screen does: swap the text inside the visible
    // bubble, or wait for the advisor to hide and show afresh.
    enum class TextEntry : uint8_t { SwapInBubble, NewText };

    using Snapshot = AssistantRecord;

    // One queued message; the head of the queue is the one on screen.
    struct MessageContainer {
        std::string Message;
        Mode MessageMode = Mode::Tip;
        Resource::AlertType AlertType = Resource::AlertType::None;
        Alignment MessageAlignment = Alignment::Right;
        platform::SpritePtr Sprite;
        float Time = 0.0f;
        bool UseOverlay = false;
    };

    static inline bool TipSequenceRunning = false;

    void QueueMessage(std::string_view message, Mode mode, float time, Overlay overlay, TextEntry entry);
    void QueueMessage(std::string_view message, Mode mode, Alignment alignment, platform::SpritePtr sprite,
                      float time, Overlay overlay, TextEntry entry);
    void QueueMessage(std::string_view message, Mode mode, Resource::AlertType alertType, float time,
                      Overlay overlay);
    // Puts the message first and shows it; the one showing stays queued behind it and shows again after.
    void ShowMessageNow(std::string_view message, Mode mode, Alignment alignment, platform::SpritePtr sprite,
                        float time, Overlay overlay);
    // Withdraws the first message tagged with the alert type.
    void ClearAlert(Resource::AlertType alertType);
    void ClearAll();
    bool CanShowTip() const;
    void ShowGameIntroTipSequence(int index);
    void QueueWarning(std::string_view message, float time) override;
    void CheckForUnoccupiedBuilding() override;
    void CollectedResource(ResourceType resourceType) override;
    void OnAddBuilding(Building* building);
    void OnAddRoad() override;
    void OnResourceDipped(Resource::AlertType alertType);

    const std::vector<MessageContainer>& MessageQueue() const { return m_messageQueue; }
    // Drops queued messages and tips and clears the shown flags that are per session.
    void Reset();
    Snapshot TakeSnapshot() const;
    // Null changes nothing.
    void Restore(const Snapshot* data);

protected:
    void Update() override;

private:
    void Enqueue(MessageContainer message, TextEntry entry);
    void ShowHead();
    void CloseHead();

    std::vector<MessageContainer> m_messageQueue;
    float m_messageTimer = 0.0f;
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
};

PLATFORM_ENUM_MEMBERS(HUDAssistant::Mode, Tip, Warning, Danger);
PLATFORM_ENUM_MEMBERS(HUDAssistant::Alignment, Top, Bottom, Left, Right);
