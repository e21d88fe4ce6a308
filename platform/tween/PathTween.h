#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace platform {

enum class PathType { Linear, CatmullRom };
PLATFORM_ENUM_MEMBERS(PathType, Linear, CatmullRom);

// Which axes the path drives; the others keep the value the target had at the start.
enum class PathMode { Full3D, TopDown2D, Sideways2D };
PLATFORM_ENUM_MEMBERS(PathMode, Full3D, TopDown2D, Sideways2D);

// Moves a position through waypoints at constant speed along the curve: the start position (read when the
// tween starts) is the first point, so the path runs from where the target stands through every waypoint.
class PathTween : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    // `resolution` is the number of samples per segment for the arc-length table.
    PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration,
              PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D, int resolution = 10);

    // Length of the sampled path; 0 until the tween has started.
    float PathLength() const { return m_length; }
    const std::vector<Vector3>& Points() const { return m_points; }
    // The point at a fraction (0..1) of the path's length; requires a started tween.
    Vector3 PointAtPercentage(float fraction) const;

protected:
    void Startup() override;
    void Apply(float progress, int loopIndex) override;

private:
    Vector3 CurvePoint(size_t segment, float t) const;
    void BuildTable();

    Getter m_getter;
    Setter m_setter;
    std::vector<Vector3> m_waypoints;
    PathType m_type;
    PathMode m_mode;
    int m_resolution;

    Vector3 m_origin;
    std::vector<Vector3> m_points;
    std::vector<Vector3> m_samples;
    std::vector<float> m_distances;
    float m_length = 0.0f;
};

} // namespace platform
