/*
 * Plays a confirmed section out over time, then closes the tool. StartCommit switches to Finishing
 * and starts one of two coroutines, which walks the section tile by tile with waits taken from an
 * animation curve, runs a closing effect over all its tiles and ends in its own finish method.
 * Roads are looked up by tile again after a wait rather than held as pointers, and a tile without
 * a road is passed over.
 */
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "map/AssistantPort.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadPlacement.h"
#include "map/RoadPlacementTools.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "progression/GoalManager.h"
#include "render/ParticlesManager.h"

#include <algorithm>

// The commit routines that animate a confirmed section, road by road, and close the tool.

using platform::Color;
using platform::Vector3;
using road_placement::SetActive;

namespace {

constexpr float kBuildStartPitch = 0.5f;
// Building starts at 0.5 and adds the step before each sound, so the first tile plays at 0.6;
// demolition starts at 1.5 and its first road plays at 1.4.
constexpr float kPitchStep = 0.1f;
constexpr float kDemolishStartPitch = 1.5f;
constexpr float kMinPitch = 0.1f;

// Four tiles give 0.25, 0.5, 0.75 and 1, so the curves are never sampled at 0 and the last tile
// samples them at 1. The count must not be zero.
float Progress(size_t index, size_t count) {
    return static_cast<float>(index + 1) / static_cast<float>(count);
}

float LiftRoadDistance() {
    return GameContext::Instance != nullptr ? GameContext::Instance->LiftRoadDistance() : 0.5f;
}

} // namespace

void RoadPlacement::StartCommit(bool demolish) {
    m_commitIsDemolition = demolish;
    // Saved before the next line overwrites it, because the finish methods put this mode back
    // before they call StopPlacement.
    m_modeBeforeCommit = m_mode;
    m_mode = Mode::Finishing;
    m_commitRoutine = StartRoutine(demolish ? DemolishTiles() : BuildTiles());
}

platform::Routine RoadPlacement::BuildTiles() {
    m_pitch = kBuildStartPitch;
    // Read once for the whole loop, so the section must keep its tiles while the routine is
    // suspended.
    const size_t count = m_roadPoints.size();
    for (size_t i = 0; i < count; ++i) {
        const float progress = Progress(i, count);
        if (Road* road = m_map->GetRoad(m_roadPoints[i])) {
            road->SetUnderConstruction(Color::Clear(), false);
            road->TriggerQuake(0.0f, m_tilePlacementLength.Evaluate(progress), LiftRoadDistance());
        }
        co_await platform::Seconds{m_tilePlacementDelay.Evaluate(progress)};
        m_pitch = std::min(m_pitch + kPitchStep, kMaxBuildPitch);
        AudioManager::SoundPlayWithPitch(kRoadClip, m_pitch);
    }
    co_await platform::Seconds{m_finalPlacementTime};
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->TriggerQuake(0.0f, m_finalPlacementTime, LiftRoadDistance());
        }
    }
    co_await platform::Seconds{m_finalPlacementTime};
    // Stays zero without a particle manager, so the last wait then adds no time.
    float particleSeconds = 0.0f;
    if (ParticlesManager::Instance != nullptr) {
        ParticlesManager::Instance->PlayParticles(ParticlesManager::Type::RoadPlacement, m_roadPoints);
        particleSeconds = ParticlesManager::Instance->GetLastEmissionDuration();
    }
    AudioManager::SoundPlayWithPitch(kRoadClip, kMinPitch);
    co_await platform::Seconds{particleSeconds};
    FinishBuild();
}

// The roads are handled first because the section is the list they are found by. Handle, mode and
// section are then reset before StopPlacement, which so meets a tool with no commit in progress.
void RoadPlacement::FinishBuild() {
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->ClearUnderConstruction();
        }
    }
    m_commitRoutine = {};
    m_mode = m_modeBeforeCommit;
    m_roadPoints.clear();
    StopPlacement();
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnPlaceRoad();
    }
    AssistantPort::Get().OnAddRoad();
}

platform::Routine RoadPlacement::DemolishTiles() {
    m_pitch = kDemolishStartPitch;
    SetActive(m_bulldozer, true);
    const size_t count = m_roadPoints.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector3 target = m_map->TilePosToWorldPos(m_roadPoints[i]);
        if (m_bulldozer) {
            platform::Transform* bulldozer = m_bulldozer->GetTransform();
            // A zero heading has no direction to face, so a bulldozer that already stands on the
            // target keeps its old one.
            const Vector3 heading = target - bulldozer->Position();
            if (heading.SqrMagnitude() > 0.0f) {
                bulldozer->SetForward(heading);
            }
            bulldozer->SetPosition(target);
        }
        if (Road* road = m_map->GetRoad(m_roadPoints[i])) {
            road->SetUnderConstruction(Color::Clear(), false);
            road->Init(EntityType::RoadDemolished);
            // The pitch falls only for tiles that have a road, while BuildTiles raises it for
            // every tile.
            m_pitch = std::max(m_pitch - kPitchStep, kMinPitch);
            AudioManager::SoundPlayWithPitch(kRoadClip, m_pitch);
        }
        co_await platform::Seconds{m_demolitionDelay.Evaluate(Progress(i, count))};
    }
    SetActive(m_bulldozer, false);
    co_await platform::Seconds{m_finalPlacementTime};
    // Hiding comes one pause ahead of despawning. The section is kept until FinishDemolition
    // because both loops and the particles read it.
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->GetGameObject()->SetActive(false);
        }
    }
    co_await platform::Seconds{m_finalPlacementTime};
    for (Vector2i tile : m_roadPoints) {
        if (Road* road = m_map->GetRoad(tile)) {
            road->Despawn();
        }
    }
    if (ParticlesManager::Instance != nullptr) {
        ParticlesManager::Instance->PlayParticles(ParticlesManager::Type::CleanUp, m_roadPoints);
    }
    AudioManager::SoundPlayWithPitch(kCleanUpClip, 1.0f);
    co_await platform::Seconds{m_finalPlacementTime};
    FinishDemolition();
}

void RoadPlacement::FinishDemolition() {
    m_commitRoutine = {};
    m_mode = m_modeBeforeCommit;
    m_roadPoints.clear();
    m_map->RequestRoadRefresh();
    StopPlacement();
}
