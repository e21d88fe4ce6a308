#include "buildings/Building.h"

bool Building::OnCollect() {
    return false;
}

void Building::OnCollectCoins() {}

void Building::OnCollectResources() {}

void Building::CollectOnBuild() {}

void Building::OnCitizenArrived() {}

void Building::StepProduction() {}
