/*
 * Checks a goal's reward delivery, accepting None because a goal need not bring a truck.
 */
#include "progression/GoalData.h"

#include "core/Entity.h"

bool GoalData::IsDeliveryValid() const {
    return m_reward.m_delivery == EntityType::None || Entity::IsRewardDeliveryTruck(m_reward.m_delivery);
}
