#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformObserver.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Space { Self, World };

// Placement of a GameObject: local position, rotation and scale relative to the parent; world values and
// matrices are derived on demand and cached until the transform or an ancestor changes.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position);

    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // Degrees, each in [0, 360).
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);
    // World scale; exact without rotated non-uniform scales in the parents, approximate with them.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 forward);
    void SetRight(Vector3 right);
    void SetUp(Vector3 up);

    Transform* Parent() const { return m_parent; }
    // Keeps the world placement when worldPositionStays, else the local one. Refuses (error logged) a parent
    // inside its own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;
    std::size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(std::size_t index) const { return m_children[index]; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // Position among the siblings (or among the root objects).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const {
        return WorldToLocalMatrix().MultiplyPoint3x4(point);
    }
    // Rotation only.
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(Rotation()) * direction;
    }
    // Rotation and scale.
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const {
        return WorldToLocalMatrix().MultiplyVector(vector);
    }

    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::Up());
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);

    // Set whenever the world placement changes (also through an ancestor); cleared by its reader.
    bool HasChanged() const { return m_hasChanged; }
    void SetHasChanged(bool changed);
    // Increases whenever the world placement may have changed; lets several observers cache against it.
    std::uint64_t ChangeVersion() const;

private:
    friend class GameObject;
    friend class TransformObserver;
    friend class detail::World;

    void MarkWorldDirty();
    void UpdateWorld() const;
    void ReplaceParent(Transform* parent);
    std::vector<Transform*>& SiblingList() const;

    Transform* m_parent = nullptr;
    // Where this was put in its sibling list; later moves of siblings can make it stale, so it is checked.
    std::size_t m_siblingHint = 0;
    std::vector<Transform*> m_children;
    std::vector<TransformObserver*> m_observers;
    Vector3 m_localPosition = Vector3::Zero();
    Quaternion m_localRotation = Quaternion::Identity();
    Vector3 m_localScale = Vector3::One();

    mutable Matrix4x4 m_localToWorld = Matrix4x4::Identity();
    mutable Matrix4x4 m_worldToLocal = Matrix4x4::Identity();
    mutable Quaternion m_worldRotation = Quaternion::Identity();
    mutable std::uint64_t m_version = 1;
    mutable std::uint64_t m_dirtyEpoch = 0;
    mutable bool m_worldDirty = false;
    mutable bool m_inverseDirty = false;
    bool m_hasChanged = true;
};

} // namespace platform

#include "platform/scene/ComponentLookup.h"
