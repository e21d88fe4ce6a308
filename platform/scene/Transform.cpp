/*
 * Stores the local placement and derives the world matrix, its inverse and the world rotation only
 * when they are read. Setters write local values and call MarkWorldDirty, which flags the subtree;
 * readers go through UpdateWorld, which refreshes stale ancestors first. World-space setters
 * convert into the parent's space and then use the local setters. The observation epoch ties both
 * sides together: repeated writes with no observation in between skip the subtree walk. Sibling
 * order is the order of the parent's child list, or of the world's root list for a transform
 * without a parent.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Bumped whenever someone observes a transform's cached state (a recomputed matrix, a version read, a cleared
// change flag). A transform that is still dirty from the current epoch has a subtree that is dirty too, so
// marking it again can stop there.
std::uint64_t g_observationEpoch = 1;

// A parent scaled to 0 on an axis cannot be undone by any local scale, so the result there is 0
// instead of infinity or NaN.
float SafeDivide(float value, float by) {
    return std::fabs(by) > 1e-12f ? value / by : 0.0f;
}

} // namespace

// Starts dirty so the first read computes the matrices.
Transform::Transform() : m_worldDirty(true), m_inverseDirty(true) {}

Transform::~Transform() {
    // Observers keep a raw pointer back to this transform; clearing it prevents them from using it
    // after destruction.
    for (TransformObserver* observer : m_observers) {
        observer->m_observed = nullptr;
    }
}

void Transform::MarkWorldDirty() {
    // Example: at epoch 7 a first write stamps 7 and walks the subtree, and a second write returns
    // here. A read that recomputes the matrix moves the epoch to 8, so the next write walks again.
    if (m_worldDirty && m_inverseDirty && m_dirtyEpoch == g_observationEpoch) {
        return;
    }
    m_worldDirty = true;
    m_inverseDirty = true;
    m_hasChanged = true;
    m_dirtyEpoch = g_observationEpoch;
    ++m_version;
    // OnTransformChanged must not add to or remove from m_observers, as that would invalidate this
    // loop's iterators.
    for (TransformObserver* observer : m_observers) {
        observer->OnTransformChanged();
    }
    for (Transform* child : m_children) {
        child->MarkWorldDirty();
    }
}

void Transform::UpdateWorld() const {
    // A clean transform can trust its cache without looking at its ancestors, because a change in
    // one of them would have marked it dirty.
    if (!m_worldDirty) {
        return;
    }
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent != nullptr) {
        m_parent->UpdateWorld();
        m_localToWorld = m_parent->m_localToWorld * local;
        // The rotation is accumulated separately because the matrix mixes it with scale. The
        // inverse stays dirty and is computed only when asked for.
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
    }
    m_worldDirty = false;
    ++g_observationEpoch;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return m_localToWorld.GetPosition();
}

void Transform::SetPosition(Vector3 position) {
    // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position);
}

// Exactly, unlike the vectors' own ==: a setter skips only a value that changes nothing at all.
void Transform::SetLocalPosition(Vector3 position) {
    if (SameExactly(position, m_localPosition)) {
        return;
    }
    m_localPosition = position;
    MarkWorldDirty();
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent times local, so multiplying by the parent's inverse on the left
    // yields the local part.
    SetLocalRotation(m_parent != nullptr ? Quaternion::Inverse(m_parent->Rotation()) * rotation : rotation);
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // The held value first: normalizing it again may move its last bit.
    if (SameExactly(rotation, m_localRotation)) {
        return;
    }
    const Quaternion normalized = rotation.Normalized();
    if (SameExactly(normalized, m_localRotation)) {
        return;
    }
    m_localRotation = normalized;
    MarkWorldDirty();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    // Marking the subtree once, not once per part: the parent, which both parts read, is left untouched.
    if (m_parent != nullptr) {
        position = m_parent->InverseTransformPoint(position);
        rotation = Quaternion::Inverse(m_parent->Rotation()) * rotation;
    }
    SetLocalPositionAndRotation(position, rotation);
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    const Quaternion normalized = SameExactly(rotation, m_localRotation) ? rotation : rotation.Normalized();
    if (SameExactly(position, m_localPosition) && SameExactly(normalized, m_localRotation)) {
        return;
    }
    m_localPosition = position;
    m_localRotation = normalized;
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (SameExactly(scale, m_localScale)) {
        return;
    }
    m_localScale = scale;
    MarkWorldDirty();
}

Vector3 Transform::LossyScale() const {
    // Undoing the world rotation leaves the scale on the diagonal; the translation lies outside
    // the three cells read.
    Matrix4x4 scaleOnly = Matrix4x4::Rotate(Quaternion::Inverse(Rotation())) * LocalToWorldMatrix();
    return {scaleOnly.At(0, 0), scaleOnly.At(1, 1), scaleOnly.At(2, 2)};
}

void Transform::SetForward(Vector3 forward) {
    SetRotation(Quaternion::LookRotation(forward));
}

void Transform::SetRight(Vector3 right) {
    SetRotation(Quaternion::FromToRotation(Vector3::Right(), right));
}

void Transform::SetUp(Vector3 up) {
    SetRotation(Quaternion::FromToRotation(Vector3::Up(), up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) {
        return;
    }
    if (!IsAlive() || (parent != nullptr && parent->IsDead())) {
        Log::Error("cannot re-parent '" + GetName() + "': it or its new parent is being destroyed");
        return;
    }
    // A cycle would make the walks up the parents in UpdateWorld, Root and IsChildOf endless.
    if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
        Log::Error("cannot parent '" + GetName() + "' under its own subtree ('" + parent->GetName() + "')");
        return;
    }
    // Read before ReplaceParent, since these values depend on the old parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    Transform* oldParent = m_parent;
    ReplaceParent(parent);
    if (worldPositionStays) {
        if (parent != nullptr) {
            Vector3 parentScale = parent->LossyScale();
            // The fields are written directly, so the subtree is marked once below instead of once
            // per part. A world scale of 6 under a parent scale of 2 becomes a local 3.
            m_localPosition = parent->InverseTransformPoint(worldPosition);
            m_localRotation = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                            SafeDivide(worldScale.z, parentScale.z)};
        } else {
            m_localPosition = worldPosition;
            m_localRotation = worldRotation;
            m_localScale = worldScale;
        }
    }
    // Zero never matches the epoch, which starts at 1 and only grows, so the next call is sure to
    // walk the subtree.
    m_dirtyEpoch = 0;
    MarkWorldDirty();
    GetGameObject()->OwningWorld().OnParentChanged(*this, oldParent);
}

// SiblingList depends on m_parent, so it is asked once before the assignment and once after. This
// transform must be in the old list; base() of the reverse iterator lies one past the match, hence
// the minus 1.
void Transform::ReplaceParent(Transform* parent) {
    std::vector<Transform*>& oldList = SiblingList();
    // From the back: a new object is re-parented right after it was created as the last root.
    oldList.erase(std::find(oldList.rbegin(), oldList.rend(), this).base() - 1);
    m_parent = parent;
    std::vector<Transform*>& newList = SiblingList();
    // Taken before the push, when the size equals the index this transform is about to get.
    m_siblingHint = newList.size();
    newList.push_back(this);
}

std::vector<Transform*>& Transform::SiblingList() const {
    return m_parent != nullptr ? m_parent->m_children : GetGameObject()->OwningWorld().Roots();
}

Transform* Transform::Root() const {
    const Transform* node = this;
    while (node->m_parent != nullptr) {
        node = node->m_parent;
    }
    return const_cast<Transform*>(node);
}

// Counts a transform as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->m_parent) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

// "Arm/Hand" first looks for a child "Arm", then for "Hand" below it. Only the first living match
// at each level is followed, with no return to a later sibling of the same name. An empty path
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        auto it = std::find_if(node->m_children.begin(), node->m_children.end(), [&](const Transform* child) {
            return child->IsAlive() && child->GetName() == name;
        });
        if (it == node->m_children.end()) {
            return nullptr;
        }
        node = *it;
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list = SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = SiblingList();
    int last = static_cast<int>(list.size()) - 1;
    // The list holds at least this transform, so last is never negative and the clamp range is
    // valid.
    int target = std::clamp(index, 0, last);
    int current = GetSiblingIndex();
    if (current == target) {
        return;
    }
    list.erase(list.begin() + current);
    // The target is the final index, with no correction for the erase: moving A to 2 in A B C D
    // gives B C D, then B C A D.
    list.insert(list.begin() + target, this);
    GetGameObject()->OwningWorld().BumpHierarchy();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

void Transform::DetachChildren() {
    while (!m_children.empty()) {
        m_children.back()->SetParent(nullptr, true);
    }
}

// The reference is to the cache, which a read after a later change overwrites; copy the matrix to
// keep a snapshot.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return m_localToWorld;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    if (m_inverseDirty) {
        m_worldToLocal = m_localToWorld.Inverse();
        m_inverseDirty = false;
        ++g_observationEpoch;
    }
    return m_worldToLocal;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 direction = target - Position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation is kept.
    if (direction.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target != nullptr) {
        LookAt(target->Position(), worldUp);
    }
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // Self applies only the rotation, so scale does not stretch the distance moved.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes, on the left about the
        // world's.
        SetLocalRotation(m_localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(m_localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point: (1, 0, 0) turned 180 degrees about Y around the origin
    // lands at (-1, 0, 0). The rotation then turns by the same amount.
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::SetHasChanged(bool changed) {
    m_hasChanged = changed;
    // Without a new epoch, a transform that is still dirty would return early from MarkWorldDirty
    // and the cleared flag would miss the next change.
    ++g_observationEpoch;
}

std::uint64_t Transform::ChangeVersion() const {
    // Likewise ensures the next change raises the version, so a caller holding the returned number
    // can notice it even if no matrix was read.
    ++g_observationEpoch;
    return m_version;
}

} // namespace platform
