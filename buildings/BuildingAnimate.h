#pragma once

#include "core/PasrTimer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <vector>

class BuildingModelRenderer;

// The envelope timer of an animator. A copied animator (a template instance) gets a timer of its own
// that its first tick sets up, as the timer's events cannot be shared.
class AnimatorTimer {
public:
    AnimatorTimer() = default;
    AnimatorTimer(const AnimatorTimer&) {}
    AnimatorTimer& operator=(const AnimatorTimer&) { return *this; }

    PasrTimer* operator->() { return &m_timer; }
    PasrTimer& operator*() { return m_timer; }

private:
    PasrTimer m_timer;
};

namespace platform {
class GameObject;
class Renderer;
} // namespace platform

// An animated part of a building model (a dish, a clock hand, a flag, a light): placed on the model
// template, it drives one or more of the model's numbered extra parts. The model ticks every animator
// once a frame with the extra parts and whether the building has power.
class BuildingAnimate : public platform::Component {
public:
    enum class RunMode : int32_t {
        Always = 0,
        SyncWithBuildingPower = 1,
    };

    using ExtraModels = std::vector<platform::Ref<platform::GameObject>>;

    int32_t m_extraModelIndex = 0;
    RunMode m_runMode = RunMode::SyncWithBuildingPower;
    // Owned by the building model, which drops it together with the animators.
    BuildingModelRenderer* m_rendererController = nullptr;

    void Init(BuildingModelRenderer* rendererController) { m_rendererController = rendererController; }
    virtual void Tick(const ExtraModels& extraModels, bool buildingHasPower) = 0;

protected:
    bool Runs(bool buildingHasPower) const { return buildingHasPower || m_runMode == RunMode::Always; }
    // Null for an index outside the parts or a destroyed part.
    static platform::GameObject* Part(const ExtraModels& extraModels, int index);
    static bool IsActivePart(const platform::GameObject* part);
    // Switches the part's renderer lit or unlit through the render control.
    void SetIlluminated(platform::GameObject* part, bool lit) const;
    // Per axis, from a0 towards a1 by the eased weight, the short way round, in [-180, 180).
    static platform::Vector3 SwingAngles(platform::Vector3 a0, platform::Vector3 a1, float weight);
    static float Ease(platform::Ease ease, float t) { return platform::Easing::Evaluate(ease, t); }
};

PLATFORM_ENUM_MEMBERS(BuildingAnimate::RunMode, Always, SyncWithBuildingPower);
