#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace platform {
class Image;
} // namespace platform

// The tap target over an expansion zone: the building cards that buying the zone reveals, the first being
// the featured one shown by the unlock dialog.
class ExpansionUnlock : public platform::Component {
public:
    std::vector<EntityType> m_unlocks;
    platform::Ref<platform::Image> m_icon;

    // Opens the unlock dialog for the featured card.
    void OnSelected();
};
