/*
 * Wires up the citizens' commute: component factories, tuning from the commute table, status icons
 * and the mood link. The table is read once and used twice, directly on the manager and through a
 * stored function on each vehicle handed to it.
 */
#include "content/vehicles/CommuteContent.h"

#include "content/hud/HUDSprites.h"
#include "content/vehicles/CitizenMoodLink.h"
#include "content/vehicles/CommuteTable.h"
#include "content/vehicles/VehicleTemplates.h"
#include "platform/scene/GameObject.h"
#include "vehicles/AdWatchComponent.h"
#include "vehicles/CommuteComponent.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/LeaveCityComponent.h"
#include "vehicles/VehicleComponent.h"

namespace CommuteContent {
namespace {

// The four mood levels share the smiley sprite, so the icon alone does not tell them apart.
CommuteManager::StatusSprites StatusIcons() {
    const HUDSprites hud = HUDSprites::Get();
    CommuteManager::StatusSprites sprites;
    sprites.NeedHouse = hud.People;
    sprites.NeedWork = hud.Coin;
    sprites.NeedLeisure = hud.Smiley;
    sprites.BrokenRoad = hud.Roads;
    sprites.NoPowerAtTarget = hud.Power;
    sprites.NoFood = hud.Food;
    sprites.SuperHappy = hud.Smiley;
    sprites.Happy = hud.Smiley;
    sprites.Neutral = hud.Smiley;
    sprites.Sad = hud.Smiley;
    return sprites;
}

} // namespace

void Install(CommuteManager& manager) {
    VehicleComponentFactory::Register(VehicleComponentKind::Commute, &CommuteComponent::AddTo);
    VehicleComponentFactory::Register(VehicleComponentKind::LeaveCity, &LeaveCityComponent::AddTo);
    VehicleComponentFactory::Register(VehicleComponentKind::AdWatch, &AdWatchComponent::AddTo);
    const CommuteTable table = CommuteTable::Read(CommuteTable::TablePath());
    table.ApplyTo(manager);
    // The lambda holds its own copy of the table, because the local one is gone once Install
    // returns.
    VehicleTemplates::SetVehicleTuning([table](Vehicle& vehicle) { table.ApplyTo(vehicle); });
    manager.m_statusSprites = StatusIcons();
    // Parented to the manager's transform, so the link sits under it in the scene.
    platform::GameObject::Create("CitizenMoodLink", manager.GetTransform())->AddComponent<CitizenMoodLink>();
}

} // namespace CommuteContent
