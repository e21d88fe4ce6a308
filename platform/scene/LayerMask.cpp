/*
 * Translates between layer names, indices and bit masks through a table of names that each engine
 * keeps among its services, so a rename made under one engine does not show under another.
 */
#include "platform/scene/LayerMask.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <array>

namespace platform {

namespace {

struct LayerNames {
    std::array<std::string, LayerMask::kLayerCount> Names{"Default", "TransparentFX", "Ignore Raycast",
                                                          "",        "Water",         "UI"};
};

const LayerNames& Names() {
    static const LayerNames kBuiltIn;
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->Services().GetOrCreate<LayerNames>() : kBuiltIn;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match layer 3
    // of the built-in table.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names().Names;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names[layer] == name) {
            return layer;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return Names().Names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        // NameToLayer gives -1 for an unknown name and Bit(-1) is 0, so it adds nothing; "Water"
        // and "UI" give 16 | 32 = 48.
        mask |= Bit(NameToLayer(name));
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("SetLayerName: layer must be in 0..31, not " + std::to_string(layer));
        return;
    }
    Engine::Require().Services().GetOrCreate<LayerNames>().Names[layer] = std::move(name);
}

} // namespace platform
