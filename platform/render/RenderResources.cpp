/*
 * Keeps the process-wide state behind the mesh and texture notices: one id counter, a live count
 * per kind and two events. Register and Unregister update the count before raising their event, so
 * a listener that asks for LiveCount sees the new figure.
 */
#include "platform/render/RenderResources.h"

#include <array>

namespace platform {

namespace {

struct ResourceState {
    RenderResources::Notice Created;
    RenderResources::Notice Destroyed;
    std::array<std::size_t, 2> Live{};
    std::uint64_t LastId = 0;
};

// Never destroyed: meshes held in static storage may die after any other static.
ResourceState& State() {
    static ResourceState* state = new ResourceState();
    return *state;
}

} // namespace

RenderResources::Notice& RenderResources::Created() {
    return State().Created;
}

RenderResources::Notice& RenderResources::Destroyed() {
    return State().Destroyed;
}

std::size_t RenderResources::LiveCount(RenderResourceKind kind) {
    return State().Live[static_cast<size_t>(kind)];
}

std::uint64_t RenderResources::Register(RenderResourceKind kind) {
    ResourceState& state = State();
    // Both kinds draw on this counter: a mesh registered first gets 1, a texture after it 2, and 0
    // is not handed out.
    const std::uint64_t id = ++state.LastId;
    ++state.Live[static_cast<size_t>(kind)];
    state.Created.Raise(kind, id);
    return id;
}

void RenderResources::Unregister(RenderResourceKind kind, std::uint64_t id) {
    ResourceState& state = State();
    // Needs one earlier Register of the same kind, as the unsigned count would wrap below 0.
    --state.Live[static_cast<size_t>(kind)];
    state.Destroyed.Raise(kind, id);
}

} // namespace platform
