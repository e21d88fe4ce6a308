#include "render/BuildingClipping.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "render/ClippableBuilding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void BuildingClipping::Run(const platform::Camera& camera) {
    EnsureBuffers();
    const std::uint64_t fingerprint = Fingerprint(camera);
    if (!m_hasResult || fingerprint != m_lastFingerprint) {
        Query(camera);
        m_lastFingerprint = fingerprint;
        m_hasResult = true;
    }
    for (ClippableBuilding* building : m_buildingList) {
        building->ClipForThisFrame();
    }
}

std::uint64_t BuildingClipping::Fingerprint(const platform::Camera& camera) const {
    // The camera's pose by value: its controller sets it every frame, moved or not.
    const platform::Transform* transform = camera.GetTransform();
    const platform::Vector3 position = transform->Position();
    const platform::Quaternion rotation = transform->Rotation();
    std::uint64_t hash = Mix(0, reinterpret_cast<std::uintptr_t>(transform));
    for (const float value :
         {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}) {
        hash = Mix(hash, Bits(value));
    }
    hash = Mix(hash, Bits(camera.NearClipPlane()));
    hash = Mix(hash, Bits(camera.FieldOfView()));
    hash = Mix(hash, Bits(camera.Aspect()));
    std::uint64_t count = 0;
    for (const platform::Collider* collider : platform::PhysicsWorld::Get().Colliders()) {
        if (!collider->IsQueryable(m_buildingLayerMask, platform::TriggerInteraction::Ignore)) {
            continue;
        }
        hash = Mix(hash, reinterpret_cast<std::uintptr_t>(collider));
        hash = Mix(hash, collider->GetTransform()->ChangeVersion());
        ++count;
    }
    return Mix(hash, count);
}

void BuildingClipping::Query(const platform::Camera& camera) {
    m_buildingList.clear();

    const platform::Transform* transform = camera.GetTransform();
    const float nearClip = camera.NearClipPlane();
    const float halfHeight = nearClip * std::tan(camera.FieldOfView() * 0.5f * platform::Mathf::Deg2Rad);
    const platform::Vector3 centre =
        transform->Position() + transform->Forward() * nearClip + platform::Vector3(0.0f, -kBoxDrop, 0.0f);
    const platform::Vector3 halfExtents(halfHeight * camera.Aspect() + kBoxMargin, halfHeight + kBoxMargin,
                                        kBoxHalfDepth);

    const int overlaps = platform::Physics::OverlapBoxNonAlloc(
        centre, halfExtents, m_buildingColliders.data(), MaxHits, transform->Rotation(), m_buildingLayerMask,
        platform::TriggerInteraction::Ignore);
    for (int i = 0; i < overlaps; ++i) {
        AddBuildingOf(m_buildingColliders[i]);
    }

    const platform::Ray column(centre + platform::Vector3(0.0f, kColumnHeight, 0.0f),
                               platform::Vector3::Down());
    const int hits = platform::Physics::SphereCastNonAlloc(
        column, kColumnRadius, m_buildingRaycastHits.data(), MaxHits, kColumnHeight, m_buildingLayerMask,
        platform::TriggerInteraction::Ignore);
    for (int i = 0; i < hits; ++i) {
        AddBuildingOf(m_buildingRaycastHits[i].Collider);
    }
}

void BuildingClipping::EnsureBuffers() {
    if (m_buildingList.capacity() < MaxHits) {
        m_buildingList.reserve(MaxHits);
    }
    if (m_buildingLayerMask == 0) {
        m_buildingLayerMask = platform::LayerMask::GetMask("Building", "NoEffects");
    }
}

void BuildingClipping::AddBuildingOf(const platform::Collider* collider) {
    if (collider == nullptr || collider->Tag() != kBuildingTag) {
        return;
    }
    ClippableBuilding* building = GetBuildingFromCollider(*collider);
    if (building == nullptr || std::ranges::find(m_buildingList, building) != m_buildingList.end()) {
        return;
    }
    m_buildingList.push_back(building);
}

ClippableBuilding* BuildingClipping::GetBuildingFromCollider(const platform::Collider& collider) {
    const platform::Transform* parent = collider.GetTransform()->Parent();
    if (parent != nullptr) {
        if (auto* building = parent->GetComponent<ClippableBuilding>()) {
            return building;
        }
        if (const platform::Transform* grandparent = parent->Parent()) {
            if (auto* building = grandparent->GetComponent<ClippableBuilding>()) {
                return building;
            }
        }
    }
    platform::Log::Error("Building component not found for " + collider.GetName());
    return nullptr;
}
