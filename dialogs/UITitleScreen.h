#pragma once

#include "core/GameSlot.h"
#include "platform/scene/Component.h"

#include <array>

// The title screen with its three city slots. A scene singleton.
class UITitleScreen : public platform::Component {
public:
    static inline UITitleScreen* Instance = nullptr;

    // Title mode; starts or resets the network clock, refreshes the slots, switches the commute timer on and
    // the infinite resources off.
    void Show();
    // Deactivates the title screen.
    void Hide();
    // Asks the game state for each slot's summary; a slot's delete button shows only when it holds a city.
    void RefreshCityInfo();
    // Starts the slot (a new city through the intro when empty) once the network clock is ready.
    void OnSlotSelected(int slot);
    void OnTouchScreen();

    bool IsShown() const;
    bool ForceGreybox() const { return m_forceGreybox; }
    bool SlotHasCity(int slot) const;
    bool IsConnectPanelShown() const { return m_connectPanelShown; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::array<bool, 3> m_slotHasCity{};
    bool m_forceGreybox = false;
    bool m_slotMenuShown = false;
    bool m_connectPanelShown = false;
};
