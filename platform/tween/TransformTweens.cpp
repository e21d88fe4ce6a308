/*
 * Starts tweens that drive a transform's position, rotation or scale. Each function wraps the
 * transform in a getter and a setter, lets the current manager create the tween, and attaches the
 * transform as its target before returning it for further setup. The getter and setter hold a
 * plain pointer, so the target is what ties the tween to the transform's lifetime. End values and
 * points must be in the space that the getter reads, world or local.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/scene/Transform.h"

namespace platform::Tweens {

namespace {

// Returns the type it was given, so callers keep the concrete tween and its own methods, such as
// ChangeEndValue on a jump.
template <class T>
T& Targeted(T& tween, Transform& transform) {
    tween.SetTarget(TweenTarget::Of(transform));
    return tween;
}

// Asked for on each call rather than stored, so a tween goes to the manager that is current at
// that moment.
TweenManager& Manager() {
    return TweenManager::Current();
}

} // namespace

Vector3Tween& Move(Transform& transform, Vector3 end, float duration) {
    // The lambdas outlive this call, so they copy a pointer; it does not keep the transform alive.
    Transform* t = &transform;
    return Targeted(Manager().Create<Vector3Tween>([t] { return t->Position(); },
                                                   [t](Vector3 v) { t->SetPosition(v); }, end, duration),
                    transform);
}

Vector3Tween& LocalMove(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Targeted(Manager().Create<Vector3Tween>([t] { return t->LocalPosition(); },
                                                   [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration),
                    transform);
}

// Uses EulerTween rather than Vector3Tween for the sake of wrapping angles: from 350 to 10 degrees
// it turns 20 degrees forward, not 340 back.
EulerTween& Rotate(Transform& transform, Vector3 endEuler, float duration) {
    Transform* t = &transform;
    return Targeted(Manager().Create<EulerTween>([t] { return t->EulerAngles(); },
                                                 [t](Vector3 v) { t->SetEulerAngles(v); }, endEuler,
                                                 duration),
                    transform);
}

// Reads and writes the local angles, so endEuler is relative to the parent.
EulerTween& LocalRotate(Transform& transform, Vector3 endEuler, float duration) {
    Transform* t = &transform;
    return Targeted(Manager().Create<EulerTween>([t] { return t->LocalEulerAngles(); },
                                                 [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endEuler,
                                                 duration),
                    transform);
}

// The end value is a local scale, although the name does not say so as LocalMove does.
Vector3Tween& Scale(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Targeted(Manager().Create<Vector3Tween>([t] { return t->LocalScale(); },
                                                   [t](Vector3 v) { t->SetLocalScale(v); }, end, duration),
                    transform);
}

// One factor for all three axes: 2 becomes (2, 2, 2).
Vector3Tween& Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

// The start position is read when the tween starts, not here, so the transform may still move
// before then. A jumps value below 1 counts as 1.
JumpTween& Jump(Transform& transform, Vector3 end, float power, int jumps, float duration) {
    Transform* t = &transform;
    return Targeted(Manager().Create<JumpTween>([t] { return t->Position(); },
                                                [t](Vector3 v) { t->SetPosition(v); }, end, power, jumps,
                                                duration),
                    transform);
}

// The hop height is added to the local position, so under a rotated parent the hops rise along the
// parent's up axis.
JumpTween& LocalJump(Transform& transform, Vector3 end, float power, int jumps, float duration) {
    Transform* t = &transform;
    return Targeted(Manager().Create<JumpTween>([t] { return t->LocalPosition(); },
                                                [t](Vector3 v) { t->SetLocalPosition(v); }, end, power, jumps,
                                                duration),
                    transform);
}

// Works on the local rotation, so a parent can turn during the shake and carry the transform
// along. Each step writes a rotation based on the one at the start, which overwrites other changes
// made to the local rotation meanwhile.
ShakeRotationTween& ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    Transform* t = &transform;
    return Targeted(Manager().Create<ShakeRotationTween>([t] { return t->LocalRotation(); },
                                                         [t](Quaternion q) { t->SetLocalRotation(q); },
                                                         duration, strength, vibrato, randomness, fadeOut),
                    transform);
}

// The points are taken by value and moved into the tween, so the caller's list is not needed
// afterwards. The start position need not be in the list, because the tween puts it in front; a
// single point therefore already gives a path, a straight one for both path types.
PathTween& Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                PathMode mode, int resolution) {
    Transform* t = &transform;
    return Targeted(Manager().Create<PathTween>([t] { return t->Position(); },
                                                [t](Vector3 v) { t->SetPosition(v); }, std::move(points),
                                                duration, type, mode, resolution),
                    transform);
}

// The path mode applies to local axes here: TopDown2D keeps the local y from the start, and
// Sideways2D the local z.
PathTween& LocalPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                     PathMode mode, int resolution) {
    Transform* t = &transform;
    return Targeted(Manager().Create<PathTween>([t] { return t->LocalPosition(); },
                                                [t](Vector3 v) { t->SetLocalPosition(v); }, std::move(points),
                                                duration, type, mode, resolution),
                    transform);
}

} // namespace platform::Tweens
