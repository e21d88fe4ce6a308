#pragma once

#include "platform/math/Color.h"
#include "platform/render/DrawItem.h"
#include "platform/render/RenderResources.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Light;
class Material;
class PropertySheet;
class RenderTexture;

struct FrameInfo {
    int FrameIndex = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    float Dpi = 96.0f;
    Color Ambient;
    // Enabled lights on active objects, in creation order.
    std::span<Light* const> Lights;
    // The global shader values.
    const PropertySheet* Globals = nullptr;
};

// Draws `Source` into `Destination` (null: the screen) through `MaterialUsed` (null: a plain copy), which
// reads the source as "_MainTex".
struct BlitRequest {
    RenderTexture* Source = nullptr;
    RenderTexture* Destination = nullptr;
    const Material* MaterialUsed = nullptr;
};

// The order of a sorted draw list: true when the first item draws before the second.
using DrawLess = bool (*)(const DrawItem&, const DrawItem&);

// What the frontend asks of a graphics backend, in this order each frame: BeginFrame, then per camera
// BeginCamera, any number of Draw/DrawMerged/ClearTarget/Blit calls, EndCamera; then Present. Draw lists
// arrive culled and sorted (opaque front to back, then transparent back to front). Every pointer handed over
// is valid during the call only: a backend that keeps data copies it. Meshes and textures are identified by
// id and re-uploaded when their version changes; ResourceDestroyed says when to free them.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void BeginFrame(const FrameInfo& frame) = 0;
    virtual void BeginCamera(const CameraView& view) = 0;
    virtual void Draw(const CameraView& view, std::span<const DrawItem> items) = 0;
    // Two sorted lists drawn as the one list their merge by `less` gives (a camera's kept draws and the
    // frame's others), so that a backend walking both needs no merged copy. This one merges and draws.
    virtual void DrawMerged(const CameraView& view, std::span<const DrawItem> first,
                            std::span<const DrawItem> second, DrawLess less) {
        if (second.empty() || first.empty()) {
            Draw(view, first.empty() ? second : first);
            return;
        }
        m_merged.clear();
        m_merged.reserve(first.size() + second.size());
        std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(m_merged),
                   less);
        Draw(view, m_merged);
    }
    virtual void ClearTarget(const CameraView& view, bool clearDepth, bool clearColor, Color color) = 0;
    virtual void Blit(const BlitRequest& request) = 0;
    virtual void EndCamera(const CameraView& view) = 0;
    virtual void Present() = 0;

    // Writes the last presented frame as a PNG; false (logged) when this backend cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    virtual void ResourceCreated(RenderResourceKind kind, std::uint64_t id) {
        (void)kind;
        (void)id;
    }
    virtual void ResourceDestroyed(RenderResourceKind kind, std::uint64_t id) {
        (void)kind;
        (void)id;
    }

private:
    std::vector<DrawItem> m_merged;
};

} // namespace platform
