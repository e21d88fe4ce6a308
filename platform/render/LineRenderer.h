#pragma once

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Ribbon.h"

#include <memory>
#include <vector>

namespace platform {

class Mesh;

// A polyline drawn as a camera-facing strip whose width and colour run from the start values at the
// first point to the end values at the last, by distance along the line.
class LineRenderer : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<LineRenderer>(*this); }

    RendererKind Kind() const override { return RendererKind::Line; }

    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const { return m_positions[static_cast<size_t>(index)]; }
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& Positions() const { return m_positions; }

    float StartWidth() const { return m_startWidth; }
    float EndWidth() const { return m_endWidth; }
    void SetWidth(float start, float end);
    Color StartColor() const { return m_startColor; }
    Color EndColor() const { return m_endColor; }
    void SetColors(Color start, Color end);
    // Points in world space (default) or in the object's local space.
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool worldSpace);

    void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;

protected:
    bool ComputeBounds(Bounds& out) const override;
    bool BoundsInWorldSpace() const override { return m_useWorldSpace; }
    std::uint64_t GeometryVersion() const override { return m_version; }

private:
    void RebuildPoints();

    std::vector<Vector3> m_positions;
    std::vector<RibbonPoint> m_points;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
    bool m_useWorldSpace = true;
    std::uint64_t m_version = 1;
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace platform
