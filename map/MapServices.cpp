#include "map/MapServices.h"

bool MapServices::IsSessionLoading() {
    return false;
}

bool MapServices::IsLayoutTestMode() {
    return false;
}

bool MapServices::IsLeftSideDriving() {
    return false;
}

void MapServices::UpdateSupplyAndDemand(bool force) {
    (void)force;
}

void MapServices::QueueAdvisorWarning(std::string_view message, float seconds) {
    (void)message;
    (void)seconds;
}

void MapServices::CheckForUnoccupiedBuilding() {
}

Vehicle* MapServices::CitizenLeavingVehicle() {
    return nullptr;
}

void MapServices::MarkSavePending() {
}

WRPType MapServices::GlobalCommuteTarget() {
    return WRPType::None;
}

int MapServices::NumQueuedCars() {
    return 0;
}

void MapServices::DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color color, float width) {
    (void)start;
    (void)end;
    (void)color;
    (void)width;
}

void MapServices::InitGroundMaterial(platform::Renderer* renderer) {
    (void)renderer;
}
