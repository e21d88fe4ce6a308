/*
 * Turns a vehicle's wishes about lights, mood, highlight and outline into renderer state for three
 * scene objects: body, lights and citizen. Callers set the public fields, ApplySettings carries
 * them over, and the Applied getters report the private copies rather than the wishes. Arrival at
 * a building opens a visit that runs as a routine, and the two event handlers end it through
 * Reset.
 */
#pragma once

#include "core/PasrTimer.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <cstdint>
#include <memory>

class Building;
class CitizenSettings;
class Vehicle;
class VehicleAnimations;

namespace platform {
class GameObject;
class Mesh;
class Renderer;
} // namespace platform

// What a vehicle shows: body, lights and the citizen figure that stands beside a building while its car is
// parked there. Keeps desired settings apart from applied ones and pushes only changes, once a frame.
class VehicleModel : public platform::Component {
public:
    // One value is held at a time, although UnhappyEffect and Highlighted can both be true, so the
    // two flags have to be reduced to a single effect.
    enum class ColorEffect : int32_t { None = 0, Unhappy = 1, Highlighted = 2 };

    // Negative, so it cannot be mistaken for outline index 0.
    static constexpr int OutlineIndexNone = -1;
    static constexpr float ExtraCollisionBorder = 0.2f;
    // A vehicle without a body mesh keeps a standard car's extents.
    static constexpr platform::Vector2 DefaultExtentsX{-0.22f, 0.22f};
    // Each pair is a low and a high bound along one axis. Here the body rises from 0 to 0.4, so
    // its height is 0.4, while the X pair gives a width of 0.44.
    static constexpr platform::Vector2 DefaultExtentsY{0.0f, 0.4f};
    static constexpr platform::Vector2 DefaultExtentsZ{-0.42f, 0.42f};

    // Instantiates the database's model template (or a bare model without one) below the vehicle.
    static VehicleModel* Create(Vehicle& vehicle);
    void Init(Vehicle& vehicle);
    void Destroy();
    void ApplySettings();

    platform::Vector2 ExtentsX() const { return m_extentsX; }
    platform::Vector2 ExtentsY() const { return m_extentsY; }
    platform::Vector2 ExtentsZ() const { return m_extentsZ; }
    bool VehicleVisible() const;
    void ShowVehicle(bool state);
    void ShowCitizen(bool state);
    VehicleAnimations* GetAnimations() const;

    void ArrivedAtBuilding(Building* building);
    // Not const, unlike the plain getters, so don't treat it as a query free of side effects.
    bool ReadyToLeave();
    void OnVehicleStartPath() { Reset(true); }
    // Passes false, so the building point is not handed back, whereas starting a path passes true.
    void OnBuildingUpgradedOrDespawned() { Reset(false); }
    void Reset(bool releaseBuildingPoint);
    float UpdateJump(float maxHeight);
    float UpdateTurn(float maxDegrees);

    ColorEffect AppliedEffect() const { return m_colorEffect; }
    bool AppliedLightsOn() const { return m_lightsOn; }
    int AppliedOutlineIndex() const { return m_outlineIndex; }
    const platform::SharedPropertyBlock& BodyBlock() const { return m_propertyBlockVehicle; }
    const platform::SharedPropertyBlock& LightsBlock() const { return m_propertyBlockLights; }
    const platform::SharedPropertyBlock& CitizenBlock() const { return m_propertyBlockCitizen; }

    platform::Ref<platform::GameObject> m_goVehicle;
    platform::Ref<platform::GameObject> m_goLights;
    platform::Ref<platform::GameObject> m_goCitizen;
    // Channels are 8-bit values divided by 255, so 241 becomes about 0.945.
    platform::Color HeadlightColor{241.0f / 255.0f, 231.0f / 255.0f, 135.0f / 255.0f, 1.0f};
    platform::Color BrakelightColor{247.0f / 255.0f, 46.0f / 255.0f, 46.0f / 255.0f, 1.0f};
    bool LightsOn = true;
    bool UnhappyEffect = false;
    bool Highlighted = false;
    int OutlineIndex = OutlineIndexNone;

    std::unique_ptr<platform::Component> Clone() const override;
    void RemapReferences(const platform::ObjectRemap& remap) override;

protected:
    void OnDestroy() override;

private:
    // The inline class keyword declares the data type right here, which spares this header an
    // include.
    void InitCitizenCar(const class CitizenData& citizen);
    void InitTruck(const class DeliveryData& delivery, const platform::GameObject& dataObject);
    void InitVehicleCollision();
    void InitCitizenCollision();
    bool ApplyLights();
    bool ApplyEffect();
    void SetTint(platform::Color tint, float sun);
    void ApplyOutline();
    platform::Routine Visit();
    // Reset without stopping routines, so the visit can end itself.
    void Release(bool releaseBuildingPoint);

    // Plain pointers that own nothing; a clone needs them redirected to its own renderers.
    platform::Renderer* m_rendererVehicle = nullptr;
    platform::Renderer* m_rendererLights = nullptr;
    platform::Renderer* m_rendererCitizen = nullptr;
    platform::SharedPropertyBlock m_propertyBlockVehicle;
    platform::SharedPropertyBlock m_propertyBlockLights;
    platform::SharedPropertyBlock m_propertyBlockCitizen;
    CitizenSettings* m_citizenSettings = nullptr;
    Vehicle* m_vehicle = nullptr;
    platform::Vector2 m_extentsX = DefaultExtentsX;
    platform::Vector2 m_extentsY = DefaultExtentsY;
    platform::Vector2 m_extentsZ = DefaultExtentsZ;
    PasrTimer m_jumpTimer;
    PasrTimer m_turnTimer;
    platform::Ref<Building> m_building;
    platform::EventToken m_upgradeToken{};
    platform::EventToken m_despawnToken{};
    // Starts at -1, below any zero-based index, while no point is held.
    int m_buildingPointIndex = -1;
    bool m_requestToLeave = false;
    ColorEffect m_colorEffect = ColorEffect::None;
    // Starts equal to LightsOn, so comparing the two finds no change at first.
    bool m_lightsOn = true;
    int m_outlineIndex = OutlineIndexNone;
};
