#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "map/ExpansionUnlockDialogPort.h"

// The featured unlock of an expansion zone.
class DialogExpansionUnlock : public UIMenu, public ExpansionUnlockDialogPort {
public:
    static inline DialogExpansionUnlock* Instance = nullptr;

    void Show(EntityType unlockType) override;
    EntityType UnlockType() const { return m_unlockType; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EntityType m_unlockType = EntityType::None;
};
