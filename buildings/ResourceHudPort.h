#pragma once

#include "buildings/ResourceType.h"
#include "platform/scene/Port.h"

#include <cstdint>

namespace platform {
class Transform;
}

// How the bar shows a change of its stock.
enum class StockChange : int32_t {
    // Counts to the new level.
    Counted = 0,
    // Jumps to it.
    Jumped = 1,
    // A credit: counts and plays the icon's gain animation.
    Credited = 2,
    // A credit that jumps to the new level.
    CreditedAtOnce = 3,
    // A debit: plays the bar's warning animation and counts.
    Debited = 4,
};

// The economy's notices to the HUD's resource bars. The bars read everything they show from `Resource`
// (level, storage, requirement, status and debug lines); these only say when to look again.
class ResourceHudPort : public platform::Port<ResourceHudPort> {
public:
    // The stock's level or storage changed.
    virtual void StockChanged(ResourceType /*type*/, StockChange /*change*/) {}
    // A status line was set, or the lines were cleared.
    virtual void StatusChanged() {}
    // Where collected icons fly to; null when the bar has none.
    virtual platform::Transform* IconTransform(ResourceType /*type*/) { return nullptr; }

protected:
    ~ResourceHudPort() = default;
};
