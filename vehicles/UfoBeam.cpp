/*
 * Moves a fixed set of rigid bodies between an idle list and an active list, so that nothing is
 * created during an attack. Create fills the idle list, Spawn sends its front body upwards, and
 * RecycleRisen or Clear parks bodies and returns them to the back. References may outlive their
 * bodies; dead ones are dropped from the active list, which makes the pool smaller for good.
 */
#include "vehicles/UfoBeam.h"

#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace {

constexpr platform::Vector3 kRiseVelocity{0.0f, 2.0f, 0.0f};
constexpr float kMaxSpin = 10.0f;

// The plain object also stands in when the template is named but yields no instance.
platform::GameObject* MakeContent(const std::string& contentTemplate, platform::Transform& beam) {
    platform::GameObject* object =
        contentTemplate.empty() ? nullptr : platform::Instantiate(contentTemplate, &beam);
    return object != nullptr ? object : platform::GameObject::Create("BeamContent", &beam);
}

} // namespace

// Call once: each call appends another kContentCount bodies to the pool.
void UfoBeam::Create(const std::string& contentTemplate, platform::Transform& beam,
                     platform::Vector3 startLocal) {
    for (int i = 0; i < kContentCount; ++i) {
        platform::GameObject* object = MakeContent(contentTemplate, beam);
        object->GetTransform()->SetLocalPosition(startLocal);
        auto* body = object->GetComponent<platform::Rigidbody>();
        if (body == nullptr) {
            body = object->AddComponent<platform::Rigidbody>();
        }
        // The contents float straight up at a fixed speed, so each leaves the beam in bounded time.
        body->UseGravity = false;
        body->IsKinematic = false;
        body->Drag = 0.0f;
        body->AngularDrag = 0.0f;
        m_inactive.emplace_back(body);
        object->SetActive(false);
    }
    m_created = true;
}

void UfoBeam::Spawn(platform::Vector3 startLocal) {
    if (m_inactive.empty()) {
        return;
    }
    platform::Ref<platform::Rigidbody> content = m_inactive.front();
    m_inactive.erase(m_inactive.begin());
    // Done before the null check, so a dead reference leaves the idle list and is later discarded
    // by RecycleRisen or Clear.
    m_active.push_back(content);
    platform::Rigidbody* body = content.Get();
    if (body == nullptr) {
        return;
    }
    body->GetTransform()->SetLocalPosition(startLocal);
    body->GetGameObject()->SetActive(true);
    body->SetVelocity(kRiseVelocity);
    body->SetAngularVelocity({platform::Random::Range(-kMaxSpin, kMaxSpin),
                              platform::Random::Range(-kMaxSpin, kMaxSpin),
                              platform::Random::Range(-kMaxSpin, kMaxSpin)});
}

void UfoBeam::RecycleRisen(float endLocalHeight) {
    auto risen = std::find_if(m_active.begin(), m_active.end(), [endLocalHeight](const auto& content) {
        const platform::Rigidbody* body = content.Get();
        // A dead body counts as risen, so it is removed and cannot keep ActiveCount above zero.
        return body == nullptr || body->GetTransform()->LocalPosition().y > endLocalHeight;
    });
    if (risen == m_active.end()) {
        return;
    }
    if (platform::Rigidbody* body = risen->Get()) {
        Park(*body);
        m_inactive.push_back(*risen);
    }
    m_active.erase(risen);
}

void UfoBeam::Clear() {
    for (const platform::Ref<platform::Rigidbody>& content : m_active) {
        if (platform::Rigidbody* body = content.Get()) {
            Park(*body);
            m_inactive.push_back(content);
        }
    }
    m_active.clear();
}

// Stops and hides the body only; the caller moves its reference between the lists. Zeroed
// velocities keep old motion from carrying over into the next use.
void UfoBeam::Park(platform::Rigidbody& body) {
    body.SetVelocity(platform::Vector3::Zero());
    body.SetAngularVelocity(platform::Vector3::Zero());
    body.GetGameObject()->SetActive(false);
}
