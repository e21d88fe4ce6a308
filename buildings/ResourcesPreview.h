#pragma once

#include "buildings/ResourceType.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

class BuildingData;

namespace platform {
class Graphic;
class Image;
} // namespace platform

// Previews on the three resource bars what placing a building card would change: the storage it adds, where
// the requirement notch would move, and the power demand it brings. Hidden until something shows it.
// A scene singleton.
class ResourcesPreview : public platform::SceneSingleton<ResourcesPreview, platform::Component> {
public:
    platform::Ref<platform::Image> m_powerLevel;
    platform::Ref<platform::Image> m_foodLevel;
    platform::Ref<platform::Image> m_carPartsLevel;
    platform::Ref<platform::Image> m_powerStoragePreview;
    platform::Ref<platform::Image> m_foodStoragePreview;
    platform::Ref<platform::Image> m_carPartsStoragePreview;
    platform::Ref<platform::Image> m_requiredPower;
    platform::Ref<platform::Image> m_requiredFood;
    platform::Ref<platform::Image> m_requiredCarParts;
    platform::Ref<platform::Image> m_requiredPowerPreview;
    platform::Ref<platform::Image> m_requiredFoodPreview;
    platform::Ref<platform::Image> m_requiredCarPartsPreview;
    platform::Ref<platform::Image> m_powerIcon;
    platform::Ref<platform::Image> m_foodIcon;
    platform::Ref<platform::Image> m_carPartsIcon;
    float m_dimmedAlpha = 0.5f;
    platform::Color m_positiveColor = platform::Color(0.3f, 0.85f, 0.35f, 1.0f);
    platform::Color m_negativeColor = platform::Color(0.9f, 0.25f, 0.2f, 1.0f);
    float m_demandLerpTime = 1.0f;
    float m_secondsBetweenLerp = 1.0f;

    void Awake() override;
    void Show(const BuildingData& buildingData);
    void Hide();
    // ratio = notchValue / fullRange (1 when the range is empty but the value is not), clamped to 0 .. 1.
    static void SetGraphNotch(platform::Image* notch, platform::Image* container, int notchValue,
                              int fullRange);
    void ChangeResourceAlpha(ResourceType resourceType, float alpha);
    static void ChangeElementAlpha(float alpha, platform::Graphic* graphic);
    void AnimateDemand(platform::Image* predicted, platform::Image* current);

private:
    struct Bar {
        platform::Image* Level;
        platform::Image* StoragePreview;
        platform::Image* Required;
        platform::Image* RequiredPreview;
        platform::Image* Icon;
    };
    Bar BarOf(ResourceType type) const;
    void PlaceCurrent(ResourceType type);
    void PreviewStorage(ResourceType type, int addedStorage);
    void PreviewPowerDemand(int addedRequirement);
    platform::Routine AnimateNotch(platform::Ref<platform::Image> predicted,
                                   platform::Ref<platform::Image> current);
};
