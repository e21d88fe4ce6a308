/*
 * Records where an object has been and draws it as a ribbon in world space. PrepareFrame drops
 * expired samples, may add one, and refills m_points; drawing and bounds read only m_points, so
 * they show the state of its last run. Samples are appended in time order, so expiry needs to look
 * only at the front.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace platform {

TrailRenderer::TrailRenderer() : m_mesh(Mesh::Create("TrailRenderer")) {}

// The copy gets its own mesh and no samples; with a shared mesh, each trail would overwrite the
// other's ribbon.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other), Time(other.Time), MinVertexDistance(other.MinVertexDistance),
      StartWidth(other.StartWidth), EndWidth(other.EndWidth), StartColor(other.StartColor),
      EndColor(other.EndColor), m_emitting(other.m_emitting), m_mesh(Mesh::Create("TrailRenderer")) {}

void TrailRenderer::Clear() {
    m_samples.clear();
    m_points.clear();
    ++m_version;
}

void TrailRenderer::PrepareFrame() {
    // The qualifier is needed because the member Time hides the class of that name.
    const double now = platform::Time::ScaledTimeAsDouble();
    while (!m_samples.empty() && now - m_samples.front().Birth > Time) {
        m_samples.pop_front();
    }
    if (m_emitting && IsActiveAndEnabled()) {
        const Vector3 position = GetTransform()->Position();
        // Distance is measured from the last recorded sample, so slow movement adds up until it
        // reaches the threshold.
        if (m_samples.empty() ||
            Vector3::Distance(m_samples.back().Position, position) >= MinVertexDistance) {
            m_samples.push_back({position, now});
        }
    }
    RebuildPoints(now);
}

void TrailRenderer::RebuildPoints(double now) {
    // Rises even when no sample was added, because ageing alone changes the widths and colours.
    ++m_version;
    m_points.resize(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const float age = static_cast<float>(now - m_samples[i].Birth);
        // With Time 5, a sample aged 2 gets t = 0.4, so widths 1 to 0 give 0.6. A Time of 0 avoids
        // the division and uses the end values.
        const float t = Time > 0.0f ? Mathf::Clamp01(age / Time) : 1.0f;
        RibbonPoint& point = m_points[i];
        point.Position = m_samples[i].Position;
        point.Width = Mathf::Lerp(StartWidth, EndWidth, t);
        point.Tint = Color32(Color::Lerp(StartColor, EndColor, t));
        point.U = t;
    }
}

void TrailRenderer::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
    const Material* material = SharedMaterial().get();
    if (material == nullptr || m_points.size() < 2) {
        return;
    }
    // Built here because the strip's facing depends on the view's position. The points are already
    // in world space, hence the identity matrix.
    Ribbon::Build(*m_mesh, m_points, view.Position);
    AddDrawItem(out, m_mesh.get(), 0, material, Matrix4x4::Identity());
}

bool TrailRenderer::ComputeBounds(Bounds& out) const {
    return Ribbon::ComputeBounds(m_points, out);
}

} // namespace platform
