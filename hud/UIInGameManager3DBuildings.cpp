/*
 * Gives a building its world-space marker and translates the building's state into the marker's
 * bubbles. A marker is spawned and bound to its building once; the later calls get the marker back
 * as a plain component, cast it to UIInfo and read the building from it. Status and collect values
 * become sprites, and a missing sprite hides the bubble instead. Floating collect texts are
 * separate labels owned by the building's object, which is how they are found again when the
 * marker goes.
 */
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "hud/UIInGameCollect.h"
#include "hud/UIInGameManager.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"

#include <utility>

namespace {

// Null when the component is not a UIInfo; callers then leave it alone.
UIInfo* InfoOf(platform::Component& panel) {
    return dynamic_cast<UIInfo*>(&panel);
}

// The bubble does what a tap on its building does: collect what it offers, or else show the building's
// status. The building's own collect sits behind the placement's quick tap.
void CollectFromBubble(const platform::Ref<Building>& owner) {
    // The reference reads null once the building is gone, so a late tap does nothing.
    Building* building = owner.Get();
    if (building != nullptr && BuildingPlacement::Instance != nullptr) {
        BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(building, building->GetBubblePos());
    }
}

} // namespace

// Init runs after Spawn because it fills in the texts, binds the building and leaves the marker
// hidden until a status or collect bubble is asked for.
platform::Component* UIInGameManager3D::SpawnInfoPanel(Building& building, bool sorted,
                                                       std::string_view title) {
    UIInfo* info = Spawn(sorted);
    info->GetGameObject()->SetName(building.GetGameObject()->GetName());
    info->GetTransform()->SetPosition(building.TopPosition);
    info->Init(title, building.m_level, &building);
    // Holds a reference, not a raw pointer, because the marker keeps this callback and the
    // building may be gone when it runs.
    info->m_onCollect = [owner = platform::Ref<Building>(&building)] {
        CollectFromBubble(owner);
    };
    return info;
}

void UIInGameManager3D::DespawnInfoPanel(platform::Component& panel) {
    UIInfo* info = InfoOf(panel);
    if (info == nullptr) {
        return;
    }
    // The labels go first, while the marker can still say which building it belongs to. They were
    // spawned with this same object as owner in ShowCollectText.
    if (const Building* building = info->GetBuilding(); building != nullptr && UIInGameManager::Instance) {
        UIInGameManager::Instance->DespawnAllOwnedBy(building->GetGameObject());
    }
    Despawn(info);
}

void UIInGameManager3D::MoveInfoPanel(platform::Component& panel, platform::Vector3 worldPos) {
    panel.GetTransform()->SetPosition(worldPos);
}

void UIInGameManager3D::ShowStatus(platform::Component& panel, Building::StatusType status) {
    UIInfo* info = InfoOf(panel);
    if (info == nullptr) {
        return;
    }
    // A status without a sprite takes the status bubble away; a collect bubble stays, since
    // HideStatusIcon only withdraws a status request.
    if (platform::SpritePtr sprite = StatusSprite(status)) {
        info->ShowStatus(std::move(sprite));
    } else {
        info->HideStatusIcon();
    }
}

void UIInGameManager3D::ShowCollectIcon(platform::Component& panel, Building::CollectType collect) {
    UIInfo* info = InfoOf(panel);
    if (info == nullptr) {
        return;
    }
    const Building* building = info->GetBuilding();
    // A marker without a building has no resource to look up, so it ends in the hide branch below.
    platform::SpritePtr sprite = building != nullptr ? CollectSprite(*building, collect) : nullptr;
    if (collect == Building::CollectType::None || sprite == nullptr) {
        info->HideCollectIcon();
        return;
    }
    info->ShowCollectIcon(std::move(sprite));
}

void UIInGameManager3D::ShowCollectText(platform::Component& panel, const CollectText& text) {
    UIInfo* info = InfoOf(panel);
    Building* building = info != nullptr ? info->GetBuilding() : nullptr;
    if (building == nullptr || UIInGameManager::Instance == nullptr) {
        return;
    }
    // The building's object is passed as owner so that DespawnInfoPanel can remove the label
    // together with the marker.
    platform::GameObject* object =
        UIInGameManager::Instance->Spawn(text.LabelTemplate, building->GetGameObject());
    UIInGameCollect* label = object != nullptr ? object->GetComponent<UIInGameCollect>() : nullptr;
    if (label == nullptr) {
        return;
    }
    if (platform::Text* caption = label->m_text.Get()) {
        caption->SetText(text.RichText);
    }
    // This label carries text only, so the template's image is switched off.
    if (platform::Image* image = label->m_image.Get()) {
        image->GetGameObject()->SetActive(false);
    }
    label->Init(panel.GetTransform(), text.StartOffset, text.Speed, text.Life);
}

platform::SpritePtr UIInGameManager3D::StatusSprite(Building::StatusType status) const {
    // Status values start at 1 for the first sprite: 1 gives index 0 and 4 gives index 3, while 0
    // and 5 fall outside the array and give no sprite.
    const int index = static_cast<int>(status) - 1;
    if (index < 0 || index >= static_cast<int>(m_statusSprites.size())) {
        return nullptr;
    }
    return m_statusSprites[static_cast<size_t>(index)];
}

platform::SpritePtr UIInGameManager3D::CollectSprite(const Building& building,
                                                     Building::CollectType collect) {
    switch (collect) {
    case Building::CollectType::Coins:
        return Currency::GetIcon(CurrencyType::Coins);
    case Building::CollectType::Resources:
        // Without the resource table or the building's data there is no icon, and ShowCollectIcon
        // then hides the bubble.
        if (Resource::Instance == nullptr || building.m_buildingData == nullptr) {
            return nullptr;
        }
        return Resource::Instance->GetIcon(building.m_buildingData->m_resourceType);
    case Building::CollectType::None:
        break;
    }
    return nullptr;
}
