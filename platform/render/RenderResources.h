#pragma once

#include "platform/scene/Event.h"

#include <cstddef>
#include <cstdint>

namespace platform {

enum class RenderResourceKind { Mesh, Texture };

// Process-wide notices of mesh and texture lifetimes, so a backend can free what it uploaded. Resources
// outlive engines (they are shared_ptr values), hence not per engine. Main thread only.
class RenderResources {
public:
    using Notice = Event<RenderResourceKind, std::uint64_t>;

    static Notice& Created();
    static Notice& Destroyed();
    static std::size_t LiveCount(RenderResourceKind kind);

    // Ids are unique across kinds and never reused.
    static std::uint64_t Register(RenderResourceKind kind);
    static void Unregister(RenderResourceKind kind, std::uint64_t id);
};

} // namespace platform
