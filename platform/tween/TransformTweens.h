#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/JumpTween.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/ShakeRotationTween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

#include <vector>

namespace platform {

class Transform;

// Tweens on a transform, created in the current engine's manager with the transform as their target, so
// per-target control (`TweenManager::Pause(transform)`) reaches them and they die with the transform.
namespace Tweens {

Vector3Tween& Move(Transform& transform, Vector3 end, float duration);
Vector3Tween& LocalMove(Transform& transform, Vector3 end, float duration);
// Euler angles in degrees, turning the shorter way on each axis.
EulerTween& Rotate(Transform& transform, Vector3 endEuler, float duration);
EulerTween& LocalRotate(Transform& transform, Vector3 endEuler, float duration);
Vector3Tween& Scale(Transform& transform, Vector3 end, float duration);
Vector3Tween& Scale(Transform& transform, float end, float duration);

JumpTween& Jump(Transform& transform, Vector3 end, float power, int jumps, float duration);
JumpTween& LocalJump(Transform& transform, Vector3 end, float power, int jumps, float duration);
ShakeRotationTween& ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);

// Through world (Path) or local (LocalPath) points, starting where the transform stands.
PathTween& Path(Transform& transform, std::vector<Vector3> points, float duration,
                PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D, int resolution = 10);
PathTween& LocalPath(Transform& transform, std::vector<Vector3> points, float duration,
                     PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
                     int resolution = 10);

} // namespace Tweens

} // namespace platform
