#pragma once

#include "platform/math/Color.h"

#include <memory>

namespace platform {
class Mesh;
}

// Procedural low-poly parts of the flying saucer: the ship with its ring of lights, the glass shield over
// it, the little alien who rides on top, the beam and the crates it lifts.
namespace UfoMeshes {

// The lights alternate between the two key colours, so the ship's material can cycle them.
std::shared_ptr<platform::Mesh> Ship(platform::Color key1, platform::Color key2);
std::shared_ptr<platform::Mesh> Shield();
std::shared_ptr<platform::Mesh> Alien();
// A cone from the ship's belly down to the ground, `length` long, its tip at the origin.
std::shared_ptr<platform::Mesh> Beam(float length);
std::shared_ptr<platform::Mesh> BeamContent();

} // namespace UfoMeshes
