/*
 * Creates and copies materials and settles the queue a material draws in. A shader or queue
 * assignment that changes nothing returns without calling Shader::NoteQueueEdit, so repeated
 * identical sets are not reported as edits.
 */
#include "platform/render/Material.h"

#include <cassert>

namespace platform {

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader, std::string name) {
    return std::make_shared<Material>(std::move(shader), std::move(name));
}

std::shared_ptr<Material> Material::Copy(const Material& source) {
    return std::make_shared<Material>(source);
}

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : m_shader(std::move(shader)), m_name(std::move(name)) {
    assert(m_shader != nullptr && "a material needs a shader");
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (shader != m_shader) {
        m_shader = std::move(shader);
        Shader::NoteQueueEdit();
    }
}

void Material::SetRenderQueue(int queue) {
    if (queue != m_renderQueue) {
        m_renderQueue = queue;
        Shader::NoteQueueEdit();
    }
}

// A stored queue of 0 or more wins, 0 included; with the initial -1 the shader's queue answers.
int Material::RenderQueue() const {
    if (m_renderQueue >= 0) {
        return m_renderQueue;
    }
    return m_shader != nullptr ? m_shader->RenderQueue() : kRenderQueueGeometry;
}

} // namespace platform
