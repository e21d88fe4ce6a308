#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"

// The featured unlock of an expansion zone.
class DialogExpansionUnlock : public UIMenu {
public:
    static inline DialogExpansionUnlock* Instance = nullptr;

    void Show(EntityType unlockType);
    EntityType UnlockType() const { return m_unlockType; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EntityType m_unlockType = EntityType::None;
};
