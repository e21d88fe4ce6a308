/*
 * Works out which buildings to hide around the camera and has them hidden again on each Run. Run
 * hashes the camera's pose and lens together with the state of the building colliders, and reuses
 * m_buildingList if the hash equals the last one. Otherwise AnyColliderNear makes a cheap bounds
 * test, and only if that passes does Query ask the physics for a box overlap and a sphere cast.
 * Their hits go through AddBuildingOf, which turns colliders into distinct buildings.
 * CollidersFingerprint also refreshes the bounds AnyColliderNear reads, so it has to come first.
 */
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

// Folds one value into a running hash. The shifts make the result depend on the order of the
// values, so exchanging two coordinates normally gives another hash.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// Yields the exact bit pattern, not the number: 0.0 and -0.0 count as different, which costs no
// more than a needless query.
std::uint64_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void BuildingClipping::Run(const platform::Camera& camera) {
    // Has to precede the fingerprints: CollidersFingerprint filters by m_buildingLayerMask, which
    // is 0 until this call sets it.
    EnsureBuffers();
    const std::uint64_t fingerprint = Mix(CameraFingerprint(camera), CollidersFingerprint());
    // m_hasResult forces the first evaluation; without it a first hash of 0 would match the
    // initial m_lastFingerprint and pass for a known result.
    if (!m_hasResult || fingerprint != m_lastFingerprint) {
        if (AnyColliderNear(camera)) {
            Query(camera);
        } else {
            m_buildingList.clear();
        }
        m_lastFingerprint = fingerprint;
        m_hasResult = true;
    }
    for (ClippableBuilding* building : m_buildingList) {
        building->ClipForThisFrame();
    }
}

std::uint64_t BuildingClipping::CameraFingerprint(const platform::Camera& camera) const {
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
    return Mix(hash, Bits(camera.Aspect()));
}

std::uint64_t BuildingClipping::CollidersFingerprint() {
    std::uint64_t hash = 0;
    std::uint64_t count = 0;
    const auto& colliders = platform::PhysicsWorld::Get().Colliders();
    for (const platform::Collider* collider : colliders) {
        if (!collider->IsQueryable(m_buildingLayerMask, platform::TriggerInteraction::Ignore)) {
            continue;
        }
        hash = Mix(hash, reinterpret_cast<std::uintptr_t>(collider));
        hash = Mix(hash, collider->GetTransform()->ChangeVersion());
        ++count;
    }
    hash = Mix(hash, count);
    // With an unchanged hash the cached bounds still hold, so the second pass over the colliders
    // runs only after one moved, appeared or went away.
    if (m_hasColliderBounds && hash == m_collidersFingerprint) {
        return hash;
    }
    m_colliderBounds.clear();
    for (const platform::Collider* collider : colliders) {
        if (collider->IsQueryable(m_buildingLayerMask, platform::TriggerInteraction::Ignore)) {
            m_colliderBounds.push_back(collider->WorldBounds());
        }
    }
    m_collidersFingerprint = hash;
    m_hasColliderBounds = true;
    return hash;
}

bool BuildingClipping::AnyColliderNear(const platform::Camera& camera) const {
    const ClipSpace space = ClipSpaceOf(camera);
    // The box's corners, and the column swept from its top down to the box's centre; a margin keeps
    // rounding in the shape tests from reaching past it.
    platform::Bounds reach(space.Centre, platform::Vector3::Zero());
    const platform::Quaternion rotation = camera.GetTransform()->Rotation();
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            for (const float z : {-1.0f, 1.0f}) {
                const platform::Vector3 corner(space.HalfExtents.x * x, space.HalfExtents.y * y,
                                               space.HalfExtents.z * z);
                reach.Encapsulate(space.Centre + rotation * corner);
            }
        }
    }
    reach.Encapsulate(space.Centre + platform::Vector3(0.0f, kColumnHeight, 0.0f));
    // The amount is 2 * (0.1 + 0.01) = 0.22: the column's radius and the margin, counted once for
    // each of two opposite faces.
    reach.Expand(2.0f * (kColumnRadius + kReachMargin));
    return std::ranges::any_of(m_colliderBounds,
                               [&reach](const platform::Bounds& bounds) { return bounds.Intersects(reach); });
}

BuildingClipping::ClipSpace BuildingClipping::ClipSpaceOf(const platform::Camera& camera) {
    const platform::Transform* transform = camera.GetTransform();
    const float nearClip = camera.NearClipPlane();
    // Half the near plane's height follows from half the view angle: a near plane at 0.3 and 60
    // degrees give 0.3 * tan(30) = 0.173. With an aspect of 2 and the 0.1 margin, the half extents
    // become 0.446 and 0.273.
    const float halfHeight = nearClip * std::tan(camera.FieldOfView() * 0.5f * platform::Mathf::Deg2Rad);
    // The drop runs along the world's vertical, not the camera's, so tilting the camera does not
    // swing the box sideways.
    const platform::Vector3 centre =
        transform->Position() + transform->Forward() * nearClip + platform::Vector3(0.0f, -kBoxDrop, 0.0f);
    const platform::Vector3 halfExtents(halfHeight * camera.Aspect() + kBoxMargin, halfHeight + kBoxMargin,
                                        kBoxHalfDepth);
    return {centre, halfExtents};
}

void BuildingClipping::Query(const platform::Camera& camera) {
    m_buildingList.clear();

    const platform::Transform* transform = camera.GetTransform();
    const auto [centre, halfExtents] = ClipSpaceOf(camera);

    const int overlaps = platform::Physics::OverlapBoxNonAlloc(
        centre, halfExtents, m_buildingColliders.data(), MaxHits, transform->Rotation(), m_buildingLayerMask,
        platform::TriggerInteraction::Ignore);
    for (int i = 0; i < overlaps; ++i) {
        AddBuildingOf(m_buildingColliders[i]);
    }

    const platform::Ray column(centre + platform::Vector3(0.0f, kColumnHeight, 0.0f),
                               platform::Vector3::Down());
    // The sphere starts 10 above the box's centre and travels 10 down, so the sweep ends at that
    // centre.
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
    // A building with several colliders, or one met by both the box and the column, turns up more
    // than once; only its first hit is kept.
    if (building == nullptr || std::ranges::find(m_buildingList, building) != m_buildingList.end()) {
        return;
    }
    m_buildingList.push_back(building);
}

ClippableBuilding* BuildingClipping::GetBuildingFromCollider(const platform::Collider& collider) {
    // The search starts at the parent: a component on the collider's own object is not considered,
    // nor one above the grandparent.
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
