#pragma once

#include <memory>

namespace platform {
class GameObject;
class Mesh;
class MeshFilter;
} // namespace platform

// The model holders on a dialog's stage copy a part of a car's model: its mesh, materials and local scale.
struct StageModel {
    // The holder shows the mesh with the part's scale and materials; a null part leaves those as they are.
    static void Show(platform::MeshFilter* holder, std::shared_ptr<platform::Mesh> mesh,
                     const platform::GameObject* part);
    // The part's own mesh; a null part, or one without a mesh, empties the holder.
    static void Copy(platform::MeshFilter* holder, const platform::GameObject* part);
};
