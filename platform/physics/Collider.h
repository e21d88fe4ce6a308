#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shapes.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace platform {

class Mesh;
class PhysicsWorld;

// A shape on an object for the physics queries; it takes its layer and tag from the object. Added to an
// object that has a mesh, a collider fits itself to the mesh's local bounds the first time its shape is read
// or changed (so the fit also works on objects built inactive). Colliders of one engine are kept in creation
// order, which breaks ties between hits at equal distance.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger) { m_isTrigger = trigger; }
    int Layer() const;
    const std::string& Tag() const;

    // World-space axis-aligned bounds of the shape.
    virtual Bounds WorldBounds() const = 0;
    // This collider alone, ignoring layers, triggers and activation.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // Sweep of a sphere (radius 0: a ray) along a unit direction. A sphere that overlaps the shape at the
    // start reports distance 0 at the origin; a ray that starts inside a solid shape misses it.
    bool Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance, RaycastHit& hit) const;
    virtual bool OverlapsBox(const OrientedBox& box) const = 0;
    virtual bool OverlapsSphere(const Sphere& sphere) const = 0;

    // True when this collider may take part in a query of that mask.
    bool IsQueryable(int layerMask, TriggerInteraction triggers) const;

protected:
    Collider();
    Collider(const Collider& other);

    void Awake() override { EnsureFitted(); }

    // Fits to the mesh of a MeshFilter on the same object once; call before reading or writing the shape.
    void EnsureFitted() const;
    virtual void FitTo(const std::shared_ptr<Mesh>& mesh) = 0;
    virtual bool CastShape(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                           CastResult& result) const = 0;

private:
    PhysicsWorld* m_world = nullptr;
    bool m_isTrigger = false;
    mutable bool m_fitted = false;
};

} // namespace platform
