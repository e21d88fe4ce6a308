/*
 * Turns a list of points into a camera-facing ribbon. Changing points, widths or colours rebuilds
 * one ribbon point per position and raises the version; collecting draw items then fills the mesh
 * from those points for the given viewer.
 */
#include "platform/render/LineRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

#include <cassert>

namespace platform {

LineRenderer::LineRenderer() : m_mesh(Mesh::Create("LineRenderer")) {}

// The copy gets its own mesh, since sharing one would let either line overwrite the other's
// geometry.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other), m_positions(other.m_positions), m_points(other.m_points),
      m_startWidth(other.m_startWidth), m_endWidth(other.m_endWidth), m_startColor(other.m_startColor),
      m_endColor(other.m_endColor), m_useWorldSpace(other.m_useWorldSpace),
      m_mesh(Mesh::Create("LineRenderer")) {}

void LineRenderer::SetPositionCount(int count) {
    assert(count >= 0 && "a line cannot have a negative number of points");
    m_positions.resize(static_cast<size_t>(count < 0 ? 0 : count));
    RebuildPoints();
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    assert(index >= 0 && index < PositionCount() && "line point index out of range");
    if (index < 0 || index >= PositionCount()) {
        return;
    }
    m_positions[static_cast<size_t>(index)] = position;
    RebuildPoints();
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    m_positions = std::move(positions);
    RebuildPoints();
}

void LineRenderer::SetWidth(float start, float end) {
    m_startWidth = start;
    m_endWidth = end;
    RebuildPoints();
}

void LineRenderer::SetColors(Color start, Color end) {
    m_startColor = start;
    m_endColor = end;
    RebuildPoints();
}

void LineRenderer::SetUseWorldSpace(bool worldSpace) {
    m_useWorldSpace = worldSpace;
    // The ribbon points hold the same numbers in either space, so only the version has to change.
    ++m_version;
}

void LineRenderer::RebuildPoints() {
    ++m_version;
    m_points.resize(m_positions.size());
    // The full length is needed first, because each point's t is its share of it.
    float total = 0.0f;
    for (size_t i = 1; i < m_positions.size(); ++i) {
        total += Vector3::Distance(m_positions[i - 1], m_positions[i]);
    }
    float along = 0.0f;
    for (size_t i = 0; i < m_positions.size(); ++i) {
        if (i > 0) {
            along += Vector3::Distance(m_positions[i - 1], m_positions[i]);
        }
        // Points at x = 0, 1 and 4 get t = 0, 0.25 and 1, so widths from 1 to 3 become 1, 1.5 and
        // 3. If all points coincide, t stays 0 and the start values apply throughout.
        const float t = total > 0.0f ? along / total : 0.0f;
        RibbonPoint& point = m_points[i];
        point.Position = m_positions[i];
        point.Width = Mathf::Lerp(m_startWidth, m_endWidth, t);
        point.Tint = Color32(Color::Lerp(m_startColor, m_endColor, t));
        point.U = t;
    }
}

void LineRenderer::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
    const Material* material = SharedMaterial().get();
    if (material == nullptr || m_points.size() < 2) {
        return;
    }
    const Transform* transform = GetTransform();
    // The viewer must be in the same space as the points for the strip to face it.
    const Vector3 viewer = m_useWorldSpace ? view.Position : transform->InverseTransformPoint(view.Position);
    Ribbon::Build(*m_mesh, m_points, viewer);
    // World-space points take the identity matrix, or the object's transform would move them a
    // second time.
    AddDrawItem(out, m_mesh.get(), 0, material,
                m_useWorldSpace ? Matrix4x4::Identity() : transform->LocalToWorldMatrix());
}

bool LineRenderer::ComputeBounds(Bounds& out) const {
    return Ribbon::ComputeBounds(m_points, out);
}

} // namespace platform
