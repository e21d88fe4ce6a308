/*
 * Shows one of three states for a goal's reward: nothing, coins or a truck. Each path switches the
 * other pictures off as well as its own on, so one view can be reused for goal after goal. Null
 * data leaves the view as it was.
 */
#include "dialogs/GoalRewardView.h"

#include "core/Entity.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/GoalData.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <string>

namespace {

void SetActive(const platform::Ref<platform::Image>& image, bool active) {
    if (image) {
        image->GetGameObject()->SetActive(active);
    }
}

} // namespace

void GoalRewardView::Show(const GoalData* data) const {
    if (data == nullptr) {
        return;
    }
    const GoalData::Reward& reward = data->m_reward;
    const bool truck = Entity::IsRewardDeliveryTruck(reward.m_delivery);
    // A truck takes precedence over coins: a truck with 50 coins shows only the truck, while 0
    // coins and no truck hides the heading too.
    const bool paysNothing = !truck && reward.m_coins <= 0;
    if (Heading) {
        Heading->GetGameObject()->SetActive(!paysNothing);
    }
    if (paysNothing) {
        SetActive(CoinIcon, false);
        SetActive(Truck, false);
        return;
    }
    if (!truck) {
        SetActive(CoinIcon, true);
        if (CoinIcon) {
            CoinIcon->SetSprite(Currency::GetIcon(CurrencyType::Coins));
        }
        if (CoinText) {
            CoinText->SetText("x" + std::to_string(reward.m_coins));
        }
        SetActive(Truck, false);
        return;
    }
    SetActive(CoinIcon, false);
    SetActive(Truck, true);
    const SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    // A missing spawner counts as having no free slot, so the truck appears greyed.
    SetActive(TruckDisabled, spawner == nullptr || !spawner->IsNewRewardDeliveryPossible());
}
