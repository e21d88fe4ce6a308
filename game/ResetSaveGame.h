#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace platform {
class Text;
}

// The title screen's confirmation before a city slot is deleted. Confirming deletes the slot's file,
// refreshes the slot summaries and cancels the device notifications when they belong to that slot.
// A scene singleton.
class ResetSaveGame : public platform::SceneSingleton<ResetSaveGame, UIMenu> {
public:
    // Names the slot being asked about.
    platform::Ref<platform::Text> m_questionText;

    // Remembers the slot (1 to 3) and opens the dialog.
    void Show(int slot);
    void OnDelete();
    void OnCancel();
    void OnBackKey() override { OnCancel(); }
    int Slot() const { return m_slot; }

private:
    // True when a file was there and is gone now.
    bool DeleteSlotFile() const;

    int m_slot = 1;
};
