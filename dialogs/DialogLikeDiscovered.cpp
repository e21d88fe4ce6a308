#include "dialogs/DialogLikeDiscovered.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "dialogs/StageModel.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"
#include "vehicles/CitizenData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleModel.h"

void DialogLikeDiscovered::Show(Vehicle& vehicle) {
    DialogLikeDiscovered* dialog = Instance;
    if (dialog == nullptr) {
        return;
    }
    dialog->m_citizens.emplace_back(&vehicle);
    if (UIController::Instance != nullptr) {
        UIController::Instance->QueueDialog(dialog->MenuName(), false);
    }
}

void DialogLikeDiscovered::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("like_discovered");
    }
    // A car gone while it waited (it left the city) has nothing left to announce.
    while (!m_citizens.empty() && !m_citizens.front()) {
        m_citizens.pop_front();
    }
    if (m_citizens.empty()) {
        return;
    }
    Announce(*m_citizens.front());
    m_citizens.pop_front();
}

void DialogLikeDiscovered::Announce(const Vehicle& vehicle) {
    const VehicleData* data = vehicle.GetVehicleData();
    const CitizenData* citizen = data != nullptr ? data->GetCitizenData() : nullptr;
    if (citizen == nullptr) {
        return;
    }
    if (m_citizenName) {
        m_citizenName->SetText(citizen->m_name);
    }
    const VehicleModel* model = vehicle.GetVehicleModel();
    StageModel::Show(m_citizenMesh.Get(), citizen->m_citizenMesh,
                     model != nullptr ? model->m_goCitizen.Get() : nullptr);
    StageModel::Copy(m_carMesh.Get(), model != nullptr ? model->m_goVehicle.Get() : nullptr);
    // Without a favourite type there is no building to name; the line keeps what it showed.
    if (citizen->m_favouriteThing == EntityType::None || Map::Instance == nullptr || !m_buildingName) {
        return;
    }
    const BuildingList& buildings = Map::Instance->GetBuildings(citizen->m_favouriteThing);
    const Building* first = buildings.empty() ? nullptr : buildings.front().Get();
    if (first != nullptr && first->m_buildingData != nullptr) {
        m_buildingName->SetText(first->m_buildingData->m_title);
    }
}

void DialogLikeDiscovered::OnCloseButton() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
