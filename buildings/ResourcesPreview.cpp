/*
 * Shows a building card's effect by moving fills and notches on the resource bars and dimming the
 * bars it does not stock. Show resets each bar to the current Resource figures, sets the emphasis,
 * then adds the storage and power previews, with BarOf supplying the images for each type. A
 * preview notch is placed by SetGraphNotch before AnimateDemand starts, because the routine takes
 * its end points from the positions it finds. Missing images are skipped, and a missing Resource
 * counts as zeros.
 */
#include "buildings/ResourcesPreview.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "buildings/Resource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// Show loops over these types and also uses them to decide whether the card's product can be
// previewed. A type added here needs a case in BarOf and a branch where the required amount is
// picked, since those choices treat anything but Power and Food as Roads.
constexpr ResourceType kBars[] = {ResourceType::Power, ResourceType::Food, ResourceType::Roads};

// level / storage, with an empty bar for an empty storage.
float FillOf(int level, int storage) {
    return storage > 0 ? std::clamp(static_cast<float>(level) / static_cast<float>(storage), 0.0f, 1.0f)
                       : 0.0f;
}

void PlaceAt(platform::Image* notch, platform::Image* container, float ratio) {
    if (notch == nullptr) {
        return;
    }
    const float width = container != nullptr ? container->Rect().Width() : 0.0f;
    // std::clamp hands a NaN back unchanged, because its comparisons with NaN are false, so NaN
    // becomes 0 first.
    const float clamped = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    notch->Rect().SetAnchoredPosition({clamped * width, 0.0f});
}

void SetShown(platform::Image* image, bool shown) {
    if (image != nullptr) {
        image->GetGameObject()->SetActive(shown);
    }
}

} // namespace

void ResourcesPreview::Awake() {
    SceneSingleton::Awake();
    // Only the component that holds Instance hides its object, so the base Awake has to run before
    // this test.
    if (Instance == this) {
        GetGameObject()->SetActive(false);
    }
}

ResourcesPreview::Bar ResourcesPreview::BarOf(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return {m_powerLevel.Get(), m_powerStoragePreview.Get(), m_requiredPower.Get(),
                m_requiredPowerPreview.Get(), m_powerIcon.Get()};
    case ResourceType::Food:
        return {m_foodLevel.Get(), m_foodStoragePreview.Get(), m_requiredFood.Get(),
                m_requiredFoodPreview.Get(), m_foodIcon.Get()};
    case ResourceType::Roads:
        return {m_carPartsLevel.Get(), m_carPartsStoragePreview.Get(), m_requiredCarParts.Get(),
                m_requiredCarPartsPreview.Get(), m_carPartsIcon.Get()};
    default:
        return {nullptr, nullptr, nullptr, nullptr, nullptr};
    }
}

void ResourcesPreview::Show(const BuildingData& buildingData) {
    GetGameObject()->SetActive(true);
    // A routine left from an earlier card would go on moving the preview notch toward its old
    // target, so it ends before anything is placed.
    StopAllRoutines();
    for (ResourceType type : kBars) {
        PlaceCurrent(type);
    }
    const BuildingLevel* level = buildingData.GetBuildingLevel(1);
    const ResourceType produced = buildingData.m_resourceType;
    const bool stocked = std::find(std::begin(kBars), std::end(kBars), produced) != std::end(kBars);
    for (ResourceType type : kBars) {
        ChangeResourceAlpha(type, stocked && type == produced ? 1.0f : m_dimmedAlpha);
    }
    if (stocked && level != nullptr) {
        PreviewStorage(produced, level->m_resourceSupply.m_storageCapacity);
    }
    // Comes after the dimming loop, because PreviewPowerDemand raises the power bar to full alpha
    // and that loop would undo it.
    if (buildingData.IsPowerConsumingBuilding() && level != nullptr) {
        PreviewPowerDemand(level->m_resourceDemand.m_powerRequirement);
    }
}

void ResourcesPreview::Hide() {
    StopAllRoutines();
    GetGameObject()->SetActive(false);
}

void ResourcesPreview::PlaceCurrent(ResourceType type) {
    const Resource* resource = Resource::Instance;
    const Bar bar = BarOf(type);
    const int level = resource != nullptr ? resource->GetLevel(type) : 0;
    const int storage = resource != nullptr ? resource->GetCapacity(type) : 0;
    int required = 0;
    if (resource != nullptr) {
        required = type == ResourceType::Power  ? resource->RequiredPower()
                   : type == ResourceType::Food ? resource->RequiredFood()
                                                : resource->RequiredRoads();
    }
    SetGraphNotch(bar.Required, bar.Level, required, storage);
    if (bar.Level != nullptr) {
        bar.Level->SetFillAmount(FillOf(level, storage));
    }
}

void ResourcesPreview::PreviewStorage(ResourceType type, int addedStorage) {
    const Resource* resource = Resource::Instance;
    const Bar bar = BarOf(type);
    const int storage = resource != nullptr ? resource->GetCapacity(type) : 0;
    const int required = resource == nullptr           ? 0
                         : type == ResourceType::Power ? resource->RequiredPower()
                         : type == ResourceType::Food  ? resource->RequiredFood()
                                                       : resource->RequiredRoads();
    if (bar.StoragePreview != nullptr) {
        bar.StoragePreview->SetFillAmount(FillOf(addedStorage, storage));
    }
    if (type == ResourceType::Power && bar.RequiredPreview != nullptr) {
        bar.RequiredPreview->SetColor(m_positiveColor);
    }
    // The same requirement is measured against the larger capacity, so the predicted notch moves
    // left: 60 of 200 is 0.3, and with 50 added, 60 of 250 is 0.24.
    SetGraphNotch(bar.RequiredPreview, bar.Level, required, storage + addedStorage);
    AnimateDemand(bar.RequiredPreview, bar.Required);
}

void ResourcesPreview::PreviewPowerDemand(int addedRequirement) {
    const Resource* resource = Resource::Instance;
    const Bar bar = BarOf(ResourceType::Power);
    const int storage = resource != nullptr ? resource->StoragePower() : 0;
    const int required = resource != nullptr ? resource->RequiredPower() : 0;
    if (bar.RequiredPreview != nullptr) {
        bar.RequiredPreview->SetColor(m_negativeColor);
    }
    SetGraphNotch(bar.RequiredPreview, bar.Level, required + addedRequirement, storage);
    // Show has dimmed this bar unless the building produces power, so the parts this preview needs
    // are raised one by one and the storage preview is left as it was.
    ChangeElementAlpha(1.0f, bar.Level);
    ChangeElementAlpha(1.0f, bar.Required);
    ChangeElementAlpha(1.0f, bar.Icon);
    SetShown(bar.RequiredPreview, true);
    AnimateDemand(bar.RequiredPreview, bar.Required);
}

void ResourcesPreview::SetGraphNotch(platform::Image* notch, platform::Image* container, int notchValue,
                                     int fullRange) {
    float ratio = 0.0f;
    if (fullRange >= 1) {
        ratio = static_cast<float>(notchValue) / static_cast<float>(fullRange);
    } else if (notchValue >= 1) {
        ratio = 1.0f;
    }
    PlaceAt(notch, container, ratio);
}

void ResourcesPreview::ChangeResourceAlpha(ResourceType resourceType, float alpha) {
    const Bar bar = BarOf(resourceType);
    if (bar.Level == nullptr && bar.Required == nullptr && bar.Icon == nullptr) {
        return;
    }
    ChangeElementAlpha(alpha, bar.Level);
    ChangeElementAlpha(alpha, bar.Required);
    ChangeElementAlpha(alpha, bar.Icon);
    // Full alpha doubles as the sign that the type is being previewed. The comparison is exact, so
    // callers must pass 1.0f itself; an m_dimmedAlpha of 1 would show the previews on every bar.
    SetShown(bar.StoragePreview, alpha == 1.0f);
    SetShown(bar.RequiredPreview, alpha == 1.0f);
}

void ResourcesPreview::ChangeElementAlpha(float alpha, platform::Graphic* graphic) {
    if (graphic != nullptr) {
        graphic->SetAlpha(alpha);
    }
}

void ResourcesPreview::AnimateDemand(platform::Image* predicted, platform::Image* current) {
    if (predicted == nullptr || current == nullptr) {
        return;
    }
    StartRoutine(AnimateNotch(predicted, current));
}

platform::Routine ResourcesPreview::AnimateNotch(platform::Ref<platform::Image> predicted,
                                                 platform::Ref<platform::Image> current) {
    // Both end points are read once, before the loop moves the predicted notch away from its
    // target. Later changes to either position are not followed until a new routine starts.
    const platform::Vector3 target = predicted->GetTransform()->Position();
    const platform::Vector3 start = current->GetTransform()->Position();
    const float lerpTime = m_demandLerpTime > 0.0f ? m_demandLerpTime : 1.0f;
    while (predicted && current) {
        predicted->GetTransform()->SetPosition(start);
        float t = 0.0f;
        while (predicted && !(predicted->GetTransform()->Position() == target)) {
            co_await platform::NextFrame{};
            // The image may have gone while the routine was suspended, so the reference is tested
            // again before it is used.
            if (!predicted) {
                co_return;
            }
            // With a lerp time of 2 seconds, a frame of 0.5 seconds adds 0.25; the cap at 1 keeps
            // the last step from passing the target.
            t = std::min(t + platform::Time::DeltaTime() / lerpTime, 1.0f);
            predicted->GetTransform()->SetPosition(platform::Vector3::Lerp(start, target, t));
        }
        co_await platform::Seconds{m_secondsBetweenLerp};
    }
}
