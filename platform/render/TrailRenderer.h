#pragma once

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Ribbon.h"

#include <deque>
#include <memory>

namespace platform {

class Mesh;

// The path its object moved along in the last `Time` seconds (scaled time), drawn as a camera-facing strip
// from the start width and colour at the object to the end values at the oldest point.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<TrailRenderer>(*this); }

    RendererKind Kind() const override { return RendererKind::Trail; }

    float Time = 5.0f;
    float MinVertexDistance = 0.1f;
    float StartWidth = 1.0f;
    float EndWidth = 0.0f;
    Color StartColor = Color::White();
    Color EndColor = Color::White().WithAlpha(0.0f);

    // While off no new points are added; the recorded ones still age out.
    bool Emitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    void Clear();
    // Recorded points, oldest first.
    int PositionCount() const { return static_cast<int>(m_samples.size()); }
    Vector3 GetPosition(int index) const { return m_samples[static_cast<size_t>(index)].Position; }

    void PrepareFrame() override;
    void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;

protected:
    bool ComputeBounds(Bounds& out) const override;
    bool BoundsInWorldSpace() const override { return true; }
    std::uint64_t GeometryVersion() const override { return m_version; }

private:
    struct Sample {
        Vector3 Position;
        double Birth = 0.0;
    };

    void RebuildPoints(double now);

    std::deque<Sample> m_samples;
    std::vector<RibbonPoint> m_points;
    bool m_emitting = true;
    std::uint64_t m_version = 1;
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace platform
