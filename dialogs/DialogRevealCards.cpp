#include "dialogs/DialogRevealCards.h"

#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryConfig.h"
#include "progression/DeliveryDatabase.h"
#include "progression/GoalManager.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <string>

std::optional<Delivered> DialogRevealCards::Show(EntityType truckType, Vehicle* truck) {
    DeliveryDatabase* database = DeliveryDatabase::Instance;
    const int level = GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
    std::optional<Delivered> delivery =
        database != nullptr ? database->GetNextDelivery(level, truckType) : std::nullopt;
    if (!delivery) {
        // The truck stays where it is, so the player can try again; nothing was taken.
        platform::Log::Error("no delivery could be drawn for " + platform::EnumToString(truckType));
        return std::nullopt;
    }
    Credit(*delivery);
    if (truck != nullptr) {
        truck->SendMessage(VehicleMessage::LeaveCity);
    }
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnCollectDelivery(truckType);
    }
    Session::Current().Save();
    return delivery;
}

void DialogRevealCards::Credit(const Delivered& delivery) {
    for (const DeliveredItem& item : delivery.Items) {
        if (item.Quantity <= 0) {
            continue;
        }
        switch (item.EntityType) {
        case EntityType::CurrencyCoins:
            if (Currency::Instance != nullptr) {
                Currency::Instance->AddCoins(item.Quantity);
            }
            break;
        case EntityType::CurrencyGems:
            if (Currency::Instance != nullptr) {
                Currency::Instance->AddGems(item.Quantity);
            }
            break;
        case EntityType::CurrencyExpansionCards:
            if (Currency::Instance != nullptr) {
                Currency::Instance->AddExpansionCards(item.Quantity);
            }
            break;
        default:
            if (CardManager::Instance != nullptr) {
                CardManager::Instance->DeployCards(item.EntityType, item.Quantity);
            }
            break;
        }
    }
}
