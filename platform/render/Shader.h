#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/PropertyId.h"
#include "platform/render/PropertySheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Texture;

constexpr int kRenderQueueBackground = 1000;
constexpr int kRenderQueueGeometry = 2000;
constexpr int kRenderQueueAlphaTest = 2450;
// Queues above this are drawn after all opaque geometry, back to front.
constexpr int kRenderQueueLastOpaque = 2500;
constexpr int kRenderQueueTransparent = 3000;
constexpr int kRenderQueueOverlay = 4000;

// A shader is a name the backend maps to a program, plus the render queue its materials start with.
// Shaders live in a process-wide registry: Find hands out the same object for the same name and
// creates it on first request (an unknown name draws with the backend's fallback program).
class Shader {
public:
    static std::shared_ptr<Shader> Find(std::string_view name);

    explicit Shader(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    int RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int queue) {
        if (queue != m_renderQueue) {
            m_renderQueue = queue;
            ++s_queueEdits;
        }
    }
    // Counts changes of any shader's or material's queue, process-wide: draw lists cached by queue notice
    // them without watching every material.
    static std::uint64_t QueueEdits() { return s_queueEdits; }
    static void NoteQueueEdit() { ++s_queueEdits; }

    static int PropertyToID(std::string_view name) { return PropertyId::ToId(name); }

    // Values every material sees unless it sets its own (sun colour, landscape tint...). Process-wide,
    // like the shaders that read them.
    static void SetGlobalColor(PropertyId id, Color value);
    static void SetGlobalFloat(PropertyId id, float value);
    static void SetGlobalVector(PropertyId id, Vector4 value);
    static void SetGlobalTexture(PropertyId id, std::shared_ptr<Texture> texture);
    static Color GetGlobalColor(PropertyId id);
    static float GetGlobalFloat(PropertyId id);
    static Vector4 GetGlobalVector(PropertyId id);
    static const PropertySheet& Globals();
    // For tests that need a clean slate.
    static void ClearGlobals();

private:
    static PropertySheet& MutableGlobals();

    static inline std::uint64_t s_queueEdits = 0;

    std::string m_name;
    int m_renderQueue = kRenderQueueGeometry;
};

} // namespace platform
