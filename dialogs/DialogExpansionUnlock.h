#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "map/ExpansionUnlockDialogPort.h"
#include "platform/scene/SceneSingleton.h"

// The featured unlock of an expansion zone.
class DialogExpansionUnlock
    : public platform::SceneSingleton<DialogExpansionUnlock, UIMenu, ExpansionUnlockDialogPort> {
public:
    void Show(EntityType unlockType) override;
    EntityType UnlockType() const { return m_unlockType; }

private:
    EntityType m_unlockType = EntityType::None;
};
