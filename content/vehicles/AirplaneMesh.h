#pragma once

#include <memory>

namespace platform {
class Mesh;
}

// The airport's plane: a white low-poly airliner with a red tail, nose along +Z, its belly at the origin.
namespace AirplaneMesh {

std::shared_ptr<platform::Mesh> Build();

} // namespace AirplaneMesh
