/*
 * Moves a position along a path so that equal steps of progress cover equal distances, however the
 * waypoints are spaced. Startup reads the start position, builds the point list and samples it
 * into two parallel arrays, positions and distances travelled. Apply looks up its point in those
 * arrays, so Startup has to run first.
 */
#include "platform/tween/PathTween.h"

#include <algorithm>

namespace platform {

namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend, and the slope at p1
// is (p2 - p0) / 2.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

} // namespace

// A resolution of at least 1 keeps BuildTable from dividing by zero; at 1 each segment is a single
// straight piece.
PathTween::PathTween(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration,
                     PathType type, PathMode mode, int resolution)
    : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)),
      m_waypoints(std::move(waypoints)), m_type(type), m_mode(mode), m_resolution(std::max(1, resolution)) {}

void PathTween::Startup() {
    m_origin = m_getter();
    // Rebuilt from m_waypoints on each start, so a second start does not append to the old path.
    m_points.clear();
    m_points.push_back(m_origin);
    for (const Vector3& point : m_waypoints) {
        // A waypoint on top of the previous one would make a zero-length segment.
        if (!(point == m_points.back())) {
            m_points.push_back(point);
        }
    }
    BuildTable();
}

Vector3 PathTween::CurvePoint(size_t segment, float t) const {
    const Vector3& p1 = m_points[segment];
    const Vector3& p2 = m_points[segment + 1];
    if (m_type == PathType::Linear) {
        return Vector3::LerpUnclamped(p1, p2, t);
    }
    // Mirrored phantom points at the ends keep the end tangents pointing along the path.
    const Vector3 p0 = segment > 0 ? m_points[segment - 1] : p1 + (p1 - p2);
    const Vector3 p3 = segment + 2 < m_points.size() ? m_points[segment + 2] : p2 + (p2 - p1);
    return CatmullRom(p0, p1, p2, p3, t);
}

void PathTween::BuildTable() {
    m_samples.clear();
    m_distances.clear();
    m_samples.push_back(m_points.front());
    m_distances.push_back(0.0f);
    // With a single point the loop does not run, which leaves one sample and a length of 0.
    for (size_t segment = 0; segment + 1 < m_points.size(); ++segment) {
        for (int i = 1; i <= m_resolution; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(m_resolution);
            // The last sample of a segment is the waypoint itself, so rounding in the curve
            // formula cannot move it.
            const Vector3 point = i == m_resolution ? m_points[segment + 1] : CurvePoint(segment, t);
            m_distances.push_back(m_distances.back() + Vector3::Distance(m_samples.back(), point));
            m_samples.push_back(point);
        }
    }
    m_length = m_distances.back();
}

Vector3 PathTween::PointAtPercentage(float fraction) const {
    if (m_samples.empty()) {
        return m_origin;
    }
    // A path without length has nothing to interpolate, so the target stays on its only point.
    if (m_length <= 0.0f || m_samples.size() == 1) {
        return m_samples.back();
    }
    const float distance = std::clamp(fraction, 0.0f, 1.0f) * m_length;
    // Finds the first sample at or beyond the distance. With distances 0, 2 and 6, fraction 0.5
    // means distance 3, so index is 2 and t = (3 - 2) / 4 = 0.25.
    const auto next = std::lower_bound(m_distances.begin(), m_distances.end(), distance);
    if (next == m_distances.begin()) {
        return m_samples.front();
    }
    if (next == m_distances.end()) {
        return m_samples.back();
    }
    const size_t index = static_cast<size_t>(next - m_distances.begin());
    const float span = m_distances[index] - m_distances[index - 1];
    const float t = span > 0.0f ? (distance - m_distances[index - 1]) / span : 1.0f;
    return Vector3::LerpUnclamped(m_samples[index - 1], m_samples[index], t);
}

void PathTween::Apply(float progress, int /*loopIndex*/) {
    Vector3 point = PointAtPercentage(progress);
    // The fixed axis is replaced only after the lookup, so the path's length and speed still count
    // movement along it.
    if (m_mode == PathMode::TopDown2D) {
        point.y = m_origin.y;
    } else if (m_mode == PathMode::Sideways2D) {
        point.z = m_origin.z;
    }
    m_setter(point);
}

} // namespace platform
