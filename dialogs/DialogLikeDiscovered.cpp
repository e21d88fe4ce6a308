/*
 * Announces cars whose citizens have found a favourite building, one car per showing. Show adds
 * the car to a list and queues the dialog once, and OnShowUiElement takes one car off the front,
 * so list and queued showings stay in step only if both are changed together. A car that no longer
 * exists uses up its showing, which is then closed without news.
 */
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
    // The same car may be added more than once; each entry gets its own showing.
    dialog->m_citizens.emplace_back(&vehicle);
    if (UIController::Instance != nullptr) {
        UIController::Instance->QueueDialog(dialog->MenuName(), false);
    }
}

void DialogLikeDiscovered::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("like_discovered");
    }
    if (m_citizens.empty()) {
        return;
    }
    // Each showing is one car's: a car gone while it waited (it left the city) takes its showing with it,
    // rather than the next car's news being told early and then this dialog repeating it.
    const platform::Ref<Vehicle> car = m_citizens.front();
    // The handle was copied first, since removing the entry would leave a reference to it
    // dangling. It is removed even when the car is gone, to keep entries and showings paired.
    m_citizens.pop_front();
    if (!car) {
        // The close is put off to a delayed call so that it does not run while the dialog is still
        // being shown.
        Invoke(this, &DialogLikeDiscovered::DropShowing, 0.0f);
        return;
    }
    Announce(*car);
}

void DialogLikeDiscovered::DropShowing() {
    // Checked again because another dialog may have come on top, or this one may have closed,
    // before the delayed call ran.
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), true);
    }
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
    // The name comes from the first building of that type in the map's list, which need not be the
    // one the citizen found. With an empty list or no building data, the line keeps its text.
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
