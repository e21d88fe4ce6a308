#pragma once

#include "core/EntityType.h"
#include "platform/scene/Port.h"

// The dialog that announces an unlocked expansion.
class ExpansionUnlockDialogPort : public platform::Port<ExpansionUnlockDialogPort> {
public:
    virtual void Show(EntityType /*unlockType*/) {}

protected:
    ~ExpansionUnlockDialogPort() = default;
};
