#pragma once

#include "platform/math/Matrix4x4.h"

#include <memory>

namespace platform {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;

// Immediate drawing. DrawMesh queues a draw for the next render of the current frame only (every camera,
// or just `camera`, that has `layer` in its mask and the mesh in its frustum); the block is copied at the
// call, so one block can be reused between calls. Blit draws `source` into `destination` (null: the screen,
// or inside an image effect the camera's own target) through the material, which gets the source as
// "_MainTex"; no material copies the image.
class Graphics {
public:
    static void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<const Material> material, int layer,
                         const MaterialPropertyBlock* block = nullptr, const Camera* camera = nullptr,
                         int subMesh = 0, bool castShadows = false, bool receiveShadows = false);

    static void Blit(RenderTexture& source, RenderTexture* destination, const Material* material = nullptr);
};

} // namespace platform
