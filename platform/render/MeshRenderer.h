#pragma once

#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace platform {

// Draws the mesh of the MeshFilter on the same object: sub-mesh i with material i. Sub-meshes without a
// material are not drawn; materials beyond the sub-mesh count are unused.
class MeshRenderer : public Copyable<MeshRenderer, Renderer> {
public:
    RendererKind Kind() const override { return RendererKind::Mesh; }

    // The drawn mesh (through the object's MeshFilter), or null.
    Mesh* GetMesh() const;

    void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;
    void CollectGeometry(const CameraView& view, std::vector<DrawItem>& out) override;

protected:
    bool ComputeBounds(Bounds& out) const override;
    std::uint64_t GeometryVersion() const override;

private:
    MeshFilter* Filter() const;
    void Collect(std::vector<DrawItem>& out, bool requireMaterial) const;

    mutable Ref<MeshFilter> m_filter;
};

} // namespace platform
