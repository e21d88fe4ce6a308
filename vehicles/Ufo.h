#pragma once

#include "buildings/Building.h"
#include "buildings/ResourceType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "progression/CurrencyType.h"
#include "vehicles/UfoBeam.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class MeshRenderer;
class TrailRenderer;
class Transform;
class TweenAnimation;
} // namespace platform

// What defeating the saucer pays.
struct DisasterReward {
    CurrencyType currencyType = CurrencyType::Coins;
    int amount = 0;
};

// The flying-saucer attack: the saucer comes in over a corner of the grid, drains one resource building by
// building with its beam while its shield is down, and leaves when the stock is empty. Taps while the shield
// is down damage it; the last one blows it up and pays the reward. Its object is inactive while no attack
// runs; nothing of it is saved.
class Ufo : public platform::Component {
public:
    static constexpr int BeamContentCount = UfoBeam::kContentCount;

    std::vector<platform::Color> m_lightColors1;
    std::vector<platform::Color> m_lightColors2;
    float m_lightChangeTime = 0.5f;
    platform::Color m_chroma1 = platform::Color::White();
    platform::Color m_chroma2 = platform::Color::White();
    platform::Ref<platform::GameObject> m_shipModel;
    platform::Ref<platform::GameObject> m_alienModel;
    platform::Ref<platform::GameObject> m_modelContainer;
    platform::Ref<platform::GameObject> m_beam;
    platform::Ref<platform::Transform> m_beamStart;
    platform::Ref<platform::Transform> m_beamEnd;
    std::string m_beamContentTemplate;
    platform::Ref<platform::GameObject> m_shield;
    platform::Ref<platform::TweenAnimation> m_alienAnimations;
    platform::Ref<platform::TweenAnimation> m_modelAnimations;

    float m_spinRate = 1.0f;
    float m_shieldSpinRate = -50.0f;
    float m_speed = 4.0f;
    float m_leaveSpeed = 16.0f;
    float m_resourceChunkPercent = 0.02f;
    float m_chunkInterval = 2.0f;
    float m_damageMaxTilt = 50.0f;
    float m_damageMinTilt = 10.0f;
    float m_bumpMinTilt = 5.0f;
    float m_bumpMaxTilt = 15.0f;
    float m_damageTime = 0.2f;
    float m_recoverTime = 2.0f;
    float m_maxTimeAtBuilding = 25.0f;
    float m_timeBetweenDamage = 0.1f;
    std::vector<int> m_maxTapsPerLevel = {10};
    int m_explosionCount = 4;
    float m_timeBetweenExplosions = 0.3f;
    platform::Vector3 m_explosionRangeMin;
    platform::Vector3 m_explosionRangeMax;
    std::vector<DisasterReward> m_rewardPool = {{CurrencyType::Coins, 100}};
    platform::Vector3 m_alienStartingPos;
    platform::Vector3 m_alienStartingEulers;
    float m_startHeight = 4.0f;
    platform::Ref<platform::TrailRenderer> m_trail;
    float m_warningMessageTime = 9.0f;
    std::string m_ufoMessage = "UFO attack! Tap the UFO when it\u2019s shield comes down to defeat it!";
    // Longest wait for the last beam contents to rise out before the saucer moves on.
    float m_maxDepartureWait = 5.0f;

    void Attack(ResourceType resourceType);
    // True when the first touch's ray hits the saucer: the touch is the saucer's.
    bool CheckSingleTouch();
    void TakeDamage(platform::Vector3 point);
    void PlayBump();
    // Debug: defeated at once, as by the last tap.
    void InstaKill();
    // Gone at once, no event: the city unloads.
    void Reset();

    // The damaging taps needed, by the city level at which the attack began.
    int MaxTaps() const;
    int CurrentTaps() const { return m_currentTaps; }
    bool Attacking() const { return m_attacking; }
    Building* Target() const { return m_target.Get(); }
    const DisasterReward& Reward() const { return m_reward; }
    const UfoBeam& Beam() const { return m_beamContents; }
    platform::Vector3 GetOffGridPosition() const;
    void FindTarget(ResourceType resourceType);

protected:
    void Awake() override;
    void Update() override;

private:
    void SetDefaultValues();
    void SpawnContent();
    void ClearContent();
    void CheckJump(float deltaTime);
    void SetupRenderers();
    void UpdateMaterialProperties(int propertyId, platform::Color color);
    void UpdateLights();
    void Defeat();
    void PayReward();
    void ReleaseTarget();
    void ReleaseCamera(bool stopFollowing);
    bool TargetAlive() const;
    void Move(platform::Vector3 delta);
    void PlayAlien(const char* id);

    platform::Routine AttackSequence(ResourceType resourceType);
    platform::Routine ApproachTarget();
    platform::Routine DrainTarget(ResourceType resourceType);
    platform::Routine DepartFromTarget(ResourceType resourceType);
    platform::Routine Leave();
    platform::Routine TakeDamageSequence(float damageMinTilt, float damageMaxTilt);
    platform::Routine AlienRotate();
    platform::Routine ExplosionSequence();

    bool m_attacking = false;
    platform::RoutineHandle m_takeDamageRoutine;
    int m_currentTaps = 0;
    platform::Ref<Building> m_target;
    UfoBeam m_beamContents;
    float m_lastDamageTime = 0.0f;
    int m_levelWhenStarted = 0;
    DisasterReward m_reward;
    float m_jumpTimer = 0.0f;
    bool m_launchedAlien = false;
    platform::Vector3 m_cameraNormal;
    platform::SharedPropertyBlock m_propertyBlockMain;
    platform::Ref<platform::MeshRenderer> m_rendererMainShader;
    float m_light1Timer = 0.0f;
    float m_light2Timer = 0.0f;
    int m_light1Index = 0;
    int m_light2Index = 0;
    int m_lastLevelRead = 0;
    bool m_lockedCamera = false;
};
