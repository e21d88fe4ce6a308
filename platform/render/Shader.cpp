/*
 * Keeps two process-wide stores: the shaders by name and the sheet of global property values. Find
 * creates a shader on first request, and the global setters and getters all pass through one
 * sheet.
 */
#include "platform/render/Shader.h"

#include <unordered_map>

namespace platform {

namespace {

// Kept alive for the whole process: materials in static storage refer to shaders until exit.
std::unordered_map<std::string, std::shared_ptr<Shader>>& Registry() {
    static auto* registry = new std::unordered_map<std::string, std::shared_ptr<Shader>>();
    return *registry;
}

} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& registry = Registry();
    std::string key(name);
    if (auto it = registry.find(key); it != registry.end()) {
        return it->second;
    }
    // The shader copies the name, so the key is still whole when it is moved into the map on the
    // next line.
    auto shader = std::make_shared<Shader>(key);
    registry.emplace(std::move(key), shader);
    return shader;
}

PropertySheet& Shader::MutableGlobals() {
    // Allocated once and not deleted, so code running during static destruction can still read the
    // globals.
    static auto* globals = new PropertySheet();
    return *globals;
}

const PropertySheet& Shader::Globals() {
    // This is the live sheet and not a snapshot: a reference kept by a caller shows later
    // SetGlobal calls.
    return MutableGlobals();
}

void Shader::ClearGlobals() {
    // Empties the sheet in place, so references from Globals stay valid.
    MutableGlobals().Clear();
}

void Shader::SetGlobalColor(PropertyId id, Color value) {
    MutableGlobals().SetColor(id, value);
}

void Shader::SetGlobalFloat(PropertyId id, float value) {
    MutableGlobals().SetFloat(id, value);
}

void Shader::SetGlobalVector(PropertyId id, Vector4 value) {
    MutableGlobals().SetVector(id, value);
}

void Shader::SetGlobalTexture(PropertyId id, std::shared_ptr<Texture> texture) {
    MutableGlobals().SetTexture(id, std::move(texture));
}

Color Shader::GetGlobalColor(PropertyId id) {
    return Globals().GetColor(id);
}

float Shader::GetGlobalFloat(PropertyId id) {
    return Globals().GetFloat(id);
}

Vector4 Shader::GetGlobalVector(PropertyId id) {
    return Globals().GetVector(id);
}

} // namespace platform
