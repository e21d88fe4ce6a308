#pragma once

#include "buildings/Building.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"

#include <string>
#include <string_view>

namespace platform {
class Component;
}

// The in-world info panels of buildings: the building owns its panel and tells it where it sits and which
// status icon to show.
class BuildingInfoPort : public platform::Port<BuildingInfoPort> {
public:
    // A new panel named after the building's object, in the depth-sorted list when sorted; null when none
    // can be made.
    virtual platform::Component* SpawnInfoPanel(Building& /*building*/, bool /*sorted*/,
                                                std::string_view /*title*/) {
        return nullptr;
    }
    virtual void DespawnInfoPanel(platform::Component& /*panel*/) {}
    virtual void MoveInfoPanel(platform::Component& /*panel*/, platform::Vector3 /*worldPos*/) {}
    // None hides the status group when it is the one shown.
    virtual void ShowStatus(platform::Component& /*panel*/, Building::StatusType /*status*/) {}
    // The collect bubble for what the building offers; None hides it.
    virtual void ShowCollectIcon(platform::Component& /*panel*/, Building::CollectType /*collect*/) {}

    // A collected amount floating up from the panel: made from the label template, owned by the building
    // (it goes with the building's other labels), following the panel from StartOffset, moving by Speed per
    // second for Life seconds, its icon hidden.
    struct CollectText {
        std::string_view LabelTemplate;
        std::string RichText;
        platform::Vector3 StartOffset;
        platform::Vector3 Speed;
        float Life = 0.0f;
    };
    // Nothing by default: a view without floating labels loses only the feedback.
    virtual void ShowCollectText(platform::Component& panel, const CollectText& text) {
        (void)panel;
        (void)text;
    }

protected:
    ~BuildingInfoPort() = default;
};
