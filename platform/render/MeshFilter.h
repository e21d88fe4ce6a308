#pragma once

#include "platform/scene/Component.h"

#include <memory>

namespace platform {

class Mesh;

// The mesh slot of an object; the object's MeshRenderer draws it.
class MeshFilter : public Copyable<MeshFilter> {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

protected:
    void OnEffectiveStateChanged() override;

private:
    // The renderer caches what it draws from this filter.
    void NotifyRenderer() const;

    std::shared_ptr<Mesh> m_mesh;
};

} // namespace platform
