#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <string>

// The authored entry of one road-prop type: its model template and shop icon. The local placement of this
// component's object is copied onto every model instance of the type.
class GizmoData : public platform::Component {
public:
    EntityType m_entityType = EntityType::None;
    platform::SpritePtr m_icon;
    std::string m_prefab;
    std::string m_notes;
};
