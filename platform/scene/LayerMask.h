#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// A set of layers as bits (layer n is bit n), with the name table of the current engine. Layers 0, 1, 2, 4
// and 5 carry their usual built-in names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int Value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int value) : Value(value) {}
    constexpr operator int() const { return Value; }

    static constexpr LayerMask Everything() { return LayerMask(-1); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    static constexpr int Bit(int layer) { return layer >= 0 && layer < kLayerCount ? int(1u << layer) : 0; }
    constexpr bool Contains(int layer) const { return (Value & Bit(layer)) != 0; }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    // Unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names (or renames) a layer of the current engine; an empty name clears it.
    static void SetLayerName(int layer, std::string name);
};

} // namespace platform
