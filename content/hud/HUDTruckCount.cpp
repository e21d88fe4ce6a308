/*
 * Counts the reward-delivery slots whose type is not None on each Update, and rewrites the label
 * only when that count differs from the last one.
 */
#include "content/hud/HUDTruckCount.h"

#include "core/EntityType.h"
#include "platform/ui/Text.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <string>

void HUDTruckCount::Update() {
    const SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    int used = 0;
    // Without a spawner the loop never starts and the count is 0.
    for (int slot = 0; spawner != nullptr && slot < SpawnerRewardDeliveries::kNumSlots; ++slot) {
        used += spawner->GetSlotType(slot) != EntityType::None ? 1 : 0;
    }
    // m_shown starts at -1, so even a first count of 0 gets written.
    if (used == m_shown) {
        return;
    }
    m_shown = used;
    if (platform::Text* text = m_text.Get()) {
        text->SetText(std::to_string(used) + " / " + std::to_string(SpawnerRewardDeliveries::kNumSlots));
    }
}
