#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Material;
class Mesh;

enum class RenderCommandType { ClearRenderTarget, DrawRenderer, DrawMesh };

struct RenderCommand {
    RenderCommandType Type = RenderCommandType::DrawRenderer;
    Ref<Renderer> TargetRenderer;
    std::shared_ptr<const Mesh> MeshToDraw;
    Matrix4x4 Matrix = Matrix4x4::Identity();
    std::shared_ptr<const Material> MaterialOverride;
    int SubMesh = 0;
    bool ClearDepth = true;
    bool ClearColor = true;
    Color BackgroundColor;
};

// A recorded list of draws that a camera runs at one of its events (see Camera::AddCommandBuffer). The
// commands run every time the camera renders until the buffer is cleared; a draw of a renderer destroyed in
// the meantime is skipped.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    void Clear() { m_commands.clear(); }
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    // Draws the renderer's geometry with `material` instead of its own, whatever its culling, with no
    // property block: the command buffer's material alone decides the look.
    void DrawRenderer(Renderer* renderer, std::shared_ptr<const Material> material, int subMesh = 0);
    void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                  std::shared_ptr<const Material> material, int subMesh = 0);

    const std::vector<RenderCommand>& Commands() const { return m_commands; }
    int Count() const { return static_cast<int>(m_commands.size()); }

private:
    std::string m_name;
    std::vector<RenderCommand> m_commands;
};

} // namespace platform
