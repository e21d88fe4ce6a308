/*
 * Holds what the collider shapes share: registration with the physics world, the one-time fit to a
 * mesh, query filtering and the cast that wraps each shape's own test. Construction registers and
 * destruction unregisters, so the world's entry lasts as long as the collider. Cast settles a
 * starting overlap before it calls CastShape, because the shape tests miss when they begin inside.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"

namespace platform {

Transform* RaycastHit::GetTransform() const {
    return Collider != nullptr ? Collider->GetTransform() : nullptr;
}

Collider::Collider() : m_world(&PhysicsWorld::Get()) {
    m_world->Register(this);
}

// The original fits first so that a copy made before anyone read its shape still gets the fitted values.
Collider::Collider(const Collider& other)
    : Component(other), m_world(&PhysicsWorld::Get()), m_isTrigger(other.m_isTrigger),
      m_fitted((other.EnsureFitted(), other.m_fitted)) {
    m_world->Register(this);
}

Collider::~Collider() {
    m_world->Unregister(this);
}

int Collider::Layer() const {
    return GetGameObject() != nullptr ? GetGameObject()->GetLayer() : 0;
}

const std::string& Collider::Tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kUntagged = "Untagged";
    return GetGameObject() != nullptr ? GetGameObject()->GetTag() : kUntagged;
}

void Collider::EnsureFitted() const {
    if (m_fitted || GetGameObject() == nullptr) {
        return;
    }
    // Set even when no mesh is found, so a mesh added later does not change the shape. While there
    // is no object the flag stays false and the fit is still pending.
    m_fitted = true;
    const MeshFilter* filter = GetGameObject()->GetComponent<MeshFilter>();
    if (filter != nullptr && filter->SharedMesh()) {
        const_cast<Collider*>(this)->FitTo(filter->SharedMesh());
    }
}

bool Collider::IsQueryable(int layerMask, TriggerInteraction triggers) const {
    if (!IsAlive() || GetGameObject() == nullptr || !IsActiveAndEnabled()) {
        return false;
    }
    if (m_isTrigger && triggers == TriggerInteraction::Ignore) {
        return false;
    }
    return (layerMask & LayerMask::Bit(Layer())) != 0;
}

bool Collider::Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                    RaycastHit& hit) const {
    if (radius > 0.0f && OverlapsSphere(Sphere{origin, radius})) {
        // No surface was crossed, so the hit takes the reversed direction as its normal.
        hit = RaycastHit{const_cast<Collider*>(this), origin, -direction, 0.0f};
        return true;
    }
    CastResult result;
    if (!CastShape(origin, direction, radius, maxDistance, result)) {
        return false;
    }
    // Steps from the sphere's center back to the surface: a center stopped at z = -1.5 with radius
    // 0.5 and normal -Z touches at z = -1.
    Vector3 point = origin + direction * result.Distance - result.Normal * radius;
    hit = RaycastHit{const_cast<Collider*>(this), point, result.Normal, result.Distance};
    return true;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return Cast(ray.origin, ray.direction, 0.0f, maxDistance, hit);
}

} // namespace platform
