#include "dialogs/DialogCarAsk.h"

#include "hud/HUDAssistant.h"
#include "hud/UIMessage.h"
#include "progression/Currency.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"
#include "vehicles/VehicleData.h"

DialogCarAsk::Answer DialogCarAsk::Show(Vehicle& car) {
    const VehicleData* data = car.GetVehicleData();
    const CitizenData* citizen = data != nullptr ? data->GetCitizenData() : nullptr;
    const CitizenRarityData* rarity = citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
    if (rarity == nullptr || car.m_driveType != Vehicle::DriveType::QueueCommute) {
        return Answer::NotACitizen;
    }
    if (HUDAssistant* advisor = HUDAssistant::Instance; advisor != nullptr && advisor->IsNewCitizenDenied()) {
        advisor->ShowMessageNow(HUDAssistant::MessageType::NewCitizenDeny, HUDAssistant::Mode::Warning, 5.0f,
                                HUDAssistant::Overlay::Without);
        return Answer::Refused;
    }
    Currency* currency = Currency::Instance;
    const int price = rarity->m_acceptPriceCoins;
    if (currency == nullptr || !currency->TrySpend(CurrencyType::Coins, price, "citizen_accept")) {
        UIMessage::Show("You haven't got enough coins to welcome this citizen.", "", "Insufficient Funds",
                        Currency::GetIcon(CurrencyType::Coins), nullptr);
        return Answer::TooDear;
    }
    car.SendMessage(VehicleMessage::EnterCity);
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->VehicleEnteredCity();
    }
    return Answer::Accepted;
}
