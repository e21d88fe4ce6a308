/*
 * Handles the saucer's looks: spinning parts, blinking lights, beam contents, the alien's jumps,
 * hit tilts and the final explosions. Awake builds the beam pool and the material block, and
 * Update then advances whatever runs continuously. The routines here are started by the attack
 * code and move the model parts over several frames. ExplosionSequence hands over to Update
 * through m_launchedAlien and m_cameraNormal, which send the alien flying, and it finally
 * deactivates the saucer.
 */
#include "core/GameContext.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "render/CameraController.h"
#include "render/GameMaterials.h"
#include "render/ParticlesManager.h"
#include "vehicles/Ufo.h"

#include <cmath>

using platform::NextFrame;
using platform::Quaternion;
using platform::Routine;
using platform::Seconds;
using platform::Vector3;

namespace {

constexpr float kAlienFlightSpeed = 12.0f;
constexpr float kAlienTurnRate = 1.4f;
constexpr float kJumpMin = 1.0f;
constexpr float kJumpMax = 2.5f;
// Zero-based, so the alien is launched with the third explosion; with m_explosionCount below 3 it
// is not launched at all.
constexpr int kAlienLaunchExplosion = 2;

// Picks a size, then a sign: 10 to 50 gives a value from 10 to 50 or from -50 to -10. Values near
// zero are left out, so a tilt stays visible.
float SignedRange(float min, float max) {
    const float value = platform::Random::Range(min, max);
    return platform::Random::Range(0, 2) == 0 ? value : -value;
}

} // namespace

void Ufo::Awake() {
    if (platform::GameObject* beam = m_beam.Get()) {
        const Vector3 start = m_beamStart ? m_beamStart.Get()->LocalPosition() : Vector3::Zero();
        m_beamContents.Create(m_beamContentTemplate, *beam->GetTransform(), start);
    }
    SetupRenderers();
    // Starting half a period apart makes the two lights alternate: with a change time of 0.5, the
    // first changes after about 0.25 s and the second after about 0.5 s.
    m_light1Timer = m_lightChangeTime * 0.5f;
    m_light2Timer = m_lightChangeTime;
}

void Ufo::Update() {
    const float dt = platform::Time::DeltaTime();
    UpdateLights();
    if (platform::GameObject* ship = m_shipModel.Get()) {
        ship->GetTransform()->Rotate(Vector3::Up(), m_spinRate * dt);
    }
    if (platform::GameObject* shield = m_shield.Get()) {
        shield->GetTransform()->Rotate(Vector3::Up(), m_shieldSpinRate * dt);
    }
    if (m_launchedAlien) {
        if (platform::GameObject* alien = m_alienModel.Get()) {
            platform::Transform* transform = alien->GetTransform();
            transform->SetPosition(transform->Position() + m_cameraNormal * kAlienFlightSpeed * dt);
        }
    }
    // One content per frame is enough, since DrainTarget spawns just one per chunk. The height is
    // local, as are the contents' own positions.
    if (m_beamEnd) {
        m_beamContents.RecycleRisen(m_beamEnd.Get()->LocalPosition().y);
    }
}

void Ufo::SpawnContent() {
    m_beamContents.Spawn(m_beamStart ? m_beamStart.Get()->LocalPosition() : Vector3::Zero());
}

void Ufo::ClearContent() {
    m_beamContents.Clear();
}

void Ufo::PlayAlien(const char* id) {
    if (platform::TweenAnimation* alien = m_alienAnimations.Get()) {
        alien->Restart(id);
    }
}

// Callers pass the time to take off the shared timer. Once it drops below zero the alien jumps and
// turns, and the next jump is set 1 to 2.5 away.
void Ufo::CheckJump(float deltaTime) {
    m_jumpTimer -= deltaTime;
    if (m_jumpTimer >= 0.0f) {
        return;
    }
    PlayAlien("Jump");
    m_jumpTimer = platform::Random::Range(kJumpMin, kJumpMax);
    StartRoutine(AlienRotate());
}

void Ufo::SetupRenderers() {
    platform::GameObject* ship = m_shipModel.Get();
    platform::MeshRenderer* renderer =
        ship != nullptr ? ship->GetComponent<platform::MeshRenderer>() : nullptr;
    if (renderer == nullptr) {
        return;
    }
    // Stays unset when the ship has no renderer, which turns UpdateMaterialProperties into a
    // no-op.
    m_rendererMainShader = renderer;
    m_propertyBlockMain = GameMaterials::CreatePropertyBlock();
    if (m_propertyBlockMain) {
        m_propertyBlockMain->SetColor(GameMaterials::ShaderPropKeyColor1, m_chroma1);
        m_propertyBlockMain->SetColor(GameMaterials::ShaderPropKeyColor2, m_chroma2);
    }
    GameMaterials::SetRendererMaterial(*renderer, ShaderType::Combo, true);
}

void Ufo::UpdateMaterialProperties(int propertyId, platform::Color color) {
    platform::MeshRenderer* renderer = m_rendererMainShader.Get();
    if (renderer == nullptr || !m_propertyBlockMain) {
        return;
    }
    m_propertyBlockMain->SetColor(propertyId, color);
    // The block is shared, so it is attached only if the renderer does not hold it already; later
    // colour changes go into the same block.
    if (renderer->GetSharedPropertyBlock() != m_propertyBlockMain) {
        renderer->SetSharedPropertyBlock(m_propertyBlockMain);
    }
}

void Ufo::UpdateLights() {
    const float dt = platform::Time::DeltaTime();
    auto step = [this, dt](float& timer, int& index, const std::vector<platform::Color>& colors,
                           int property) {
        timer -= dt;
        // The empty check also guards the modulo below against a zero size.
        if (timer >= 0.0f || colors.empty()) {
            return;
        }
        timer = m_lightChangeTime;
        // The index advances before it is used, so three colours appear in the order 1, 2, 0.
        index = (index + 1) % static_cast<int>(colors.size());
        UpdateMaterialProperties(property, colors[static_cast<size_t>(index)]);
    };
    step(m_light1Timer, m_light1Index, m_lightColors1, GameMaterials::ShaderPropIllumColor1.Value());
    step(m_light2Timer, m_light2Index, m_lightColors2, GameMaterials::ShaderPropIllumColor2.Value());
}

Routine Ufo::TakeDamageSequence(float damageMinTilt, float damageMaxTilt) {
    platform::GameObject* container = m_modelContainer.Get();
    if (container == nullptr) {
        co_return;
    }
    platform::Transform* transform = container->GetTransform();
    const Quaternion level = Quaternion::Identity();
    const Quaternion tilt = Quaternion::Euler(SignedRange(damageMinTilt, damageMaxTilt), 0.0f,
                                              SignedRange(damageMinTilt, damageMaxTilt));
    float t = 0.0f;
    const float tiltRate = 1.0f / m_damageTime;
    while (!(transform->LocalRotation() == tilt) && t < 1.0f) {
        t += platform::Time::DeltaTime() * tiltRate;
        transform->SetLocalRotation(Quaternion::Lerp(level, tilt, t));
        co_await NextFrame{};
    }
    t = 0.0f;
    const Quaternion from = transform->LocalRotation();
    const float recoverRate = 1.0f / m_recoverTime;
    while (!(transform->LocalRotation() == level) && t < 1.0f) {
        t += platform::Time::DeltaTime() * recoverRate;
        transform->SetLocalRotation(Quaternion::Lerp(from, level, t));
        co_await NextFrame{};
    }
    // The handle is emptied at the end so that it no longer refers to a finished routine.
    m_takeDamageRoutine = {};
}

// A turn takes 1 / 1.4, about 0.71 s. That is shorter than kJumpMin, so in flight one turn ends
// before the next begins; two at once would both write the alien's angles.
Routine Ufo::AlienRotate() {
    platform::GameObject* alien = m_alienModel.Get();
    if (alien == nullptr) {
        co_return;
    }
    platform::Transform* transform = alien->GetTransform();
    const float angle = SignedRange(50.0f, 170.0f);
    const Vector3 start = transform->LocalEulerAngles();
    const Vector3 end = start + Vector3{0.0f, angle, 0.0f};
    float t = 0.0f;
    while (t < 1.0f) {
        // Capping t at 1 makes the last step land exactly on the end angle.
        t = std::min(1.0f, t + platform::Time::DeltaTime() * kAlienTurnRate);
        transform->SetLocalEulerAngles(Vector3::Lerp(start, end, t));
        co_await NextFrame{};
    }
}

Routine Ufo::ExplosionSequence() {
    for (int i = 0; i < m_explosionCount; ++i) {
        const Vector3 offset{platform::Random::Range(m_explosionRangeMin.x, m_explosionRangeMax.x),
                             platform::Random::Range(m_explosionRangeMin.y, m_explosionRangeMax.y),
                             platform::Random::Range(m_explosionRangeMin.z, m_explosionRangeMax.z)};
        if (ParticlesManager::Instance != nullptr) {
            ParticlesManager::Instance->PlayExplosion(GetTransform()->Position() + offset);
        }
        if (i >= kAlienLaunchExplosion && !m_launchedAlien) {
            if (platform::GameObject* ship = m_shipModel.Get()) {
                ship->SetActive(false);
            }
            // Defeat stops the routine that would have switched the beam off, so it is hidden
            // here.
            if (platform::GameObject* beam = m_beam.Get()) {
                beam->SetActive(false);
            }
            PlayAlien("Death");
            m_launchedAlien = true;
            const platform::Camera* camera = GameContext::MainCamera();
            const Vector3 alienPosition =
                m_alienModel ? m_alienModel.Get()->GetTransform()->Position() : GetTransform()->Position();
            const Vector3 eye =
                camera != nullptr ? camera->GetTransform()->Position() : alienPosition + Vector3::Up();
            // Aims one unit above the camera, so the alien flies at the viewer and passes just
            // overhead.
            m_cameraNormal = ((eye + Vector3::Up()) - alienPosition).Normalized();
        }
        co_await Seconds{m_timeBetweenExplosions};
    }
    // Two more seconds let the alien fly off before the saucer is deactivated. With 4 explosions
    // 0.3 s apart, the whole sequence lasts about 1.2 + 2 = 3.2 s.
    co_await Seconds{0.3f};
    co_await Seconds{1.7f};
    if (CameraController::Instance != nullptr &&
        CameraController::Instance->IsTrackingTarget(GetTransform())) {
        CameraController::Instance->ClearTrackingTarget();
    }
    GetGameObject()->SetActive(false);
}
