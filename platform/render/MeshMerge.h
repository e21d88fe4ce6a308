#pragma once

namespace platform {

class GameObject;
class MeshRenderer;

// Folds a model assembled from many mesh pieces (boxes, mostly) into one mesh renderer with one sub-mesh
// per material, so the model costs one draw per material rather than one per piece. Call it on each part
// that moves or switches on its own: the merged mesh is fixed in the part's local space.
class MeshMerge {
public:
    // Merges every mesh renderer in the part's tree (the part's own included) that draws with the same
    // property block, layer and shadow settings as the first one into a renderer on the part, sub-meshes
    // in the order their materials first appear. Pieces are taken out with their mesh filters, and their
    // objects too when nothing else is left on them; the others stay as they were. Returns the part's
    // renderer, or null when the tree holds no mesh to merge.
    static MeshRenderer* MergeTree(GameObject& part);
};

} // namespace platform
