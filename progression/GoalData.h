#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "progression/GoalAction.h"
#include "progression/GoalGroup.h"

#include <string>
#include <vector>

// One authored goal, on a scene object of its own below its level and bucket objects: its texts, its
// reward and its two scripts. The object's name is the goal's name in logs.
class GoalData : public platform::Component {
public:
    struct Reward {
        int m_coins = 0;
        // A reward delivery truck, or None.
        EntityType m_delivery = EntityType::None;
        // Authored but not read by the game.
        int m_resource = 0;
        ResourceType m_resourceType = ResourceType::None;
    };

    std::string m_title;
    GoalGroup m_group = GoalGroup::None;
    std::string m_description;
    Reward m_reward;
    std::vector<GoalAction> m_actions;
    std::vector<GoalAction> m_postCompleteActions;

    // The reward names no truck or a reward delivery truck. For content checks; the game does not ask.
    bool IsDeliveryValid() const;
};
