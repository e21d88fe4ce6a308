#pragma once

#include "platform/scene/Component.h"

#include <memory>

namespace platform {

class Mesh;

// The mesh slot of an object; the object's MeshRenderer draws it.
class MeshFilter : public Copyable<MeshFilter> {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace platform
