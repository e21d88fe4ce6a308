/*
 * Records drawing work as RenderCommand entries appended to one list, so they stay in call order.
 * Each recorder fills the fields its command type uses and leaves the rest at their struct
 * defaults.
 */
#include "platform/render/CommandBuffer.h"

#include "platform/render/Renderer.h"

namespace platform {

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    // The reference lasts only until the next append, which may reallocate the list.
    RenderCommand& command = m_commands.emplace_back();
    command.Type = RenderCommandType::ClearRenderTarget;
    command.ClearDepth = clearDepth;
    command.ClearColor = clearColor;
    command.BackgroundColor = backgroundColor;
}

void CommandBuffer::DrawRenderer(Renderer* renderer, std::shared_ptr<const Material> material, int subMesh) {
    RenderCommand& command = m_commands.emplace_back();
    command.Type = RenderCommandType::DrawRenderer;
    command.TargetRenderer = renderer;
    command.MaterialOverride = std::move(material);
    command.SubMesh = subMesh;
}

void CommandBuffer::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                             std::shared_ptr<const Material> material, int subMesh) {
    RenderCommand& command = m_commands.emplace_back();
    command.Type = RenderCommandType::DrawMesh;
    // Shared ownership keeps the mesh alive for as long as the command is recorded.
    command.MeshToDraw = std::move(mesh);
    command.Matrix = matrix;
    command.MaterialOverride = std::move(material);
    command.SubMesh = subMesh;
}

} // namespace platform
