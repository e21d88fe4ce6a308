#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace platform {
class Image;
} // namespace platform

// The tap target over an expansion zone: the building cards that buying the zone reveals, the first being
// the featured one shown by the unlock dialog. The layout's unlocks are copied onto the zone buildings.
class ExpansionUnlock : public platform::Copyable<ExpansionUnlock> {
public:
    std::vector<EntityType> m_unlocks;
    platform::Ref<platform::Image> m_icon;

    // Moves the icon into the in-world UI layer, keeping its world position.
    void Init();
    // Opens the unlock dialog for the featured card.
    void OnSelected();

    void RemapReferences(const platform::ObjectRemap& remap) override;

protected:
    void OnDestroy() override;
};
