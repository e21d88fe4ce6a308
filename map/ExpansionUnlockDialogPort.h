#pragma once

#include "core/EntityType.h"

// The dialog that announces an unlocked expansion.
class ExpansionUnlockDialogPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline ExpansionUnlockDialogPort* Instance = nullptr;

    virtual void Show(EntityType unlockType) = 0;

protected:
    ~ExpansionUnlockDialogPort() = default;
};
