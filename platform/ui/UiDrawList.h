#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMesh.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Camera;
class Graphic;

// One graphic ready to draw. Mesh positions are world positions of its canvas (screen pixels for a
// screen-space canvas); colours include the canvas-group alpha.
struct UiDrawItem {
    const Graphic* Source = nullptr;
    UiMesh Mesh;
    std::shared_ptr<Texture> MainTexture;
    // Text draws from its layout (local rectangle coordinates) through LocalToWorld.
    std::optional<TextLayout> TextLines;
    Matrix4x4 LocalToWorld = Matrix4x4::Identity();
    // Screen-pixel bounds of the graphic's rectangle.
    Rect ScreenRect;
    float Alpha = 1.0f;
    // Screen-pixel rectangle of the masks above it.
    std::optional<Rect> Clip;
};

struct UiCanvasDraw {
    const Canvas* Source = nullptr;
    int SortOrder = 0;
    CanvasRenderMode Mode = CanvasRenderMode::ScreenSpace;
    // The camera of a world-space canvas.
    Camera* ViewCamera = nullptr;
    float ScaleFactor = 1.0f;
    // In sibling order: later items draw over earlier ones.
    std::vector<UiDrawItem> Items;
};

// Everything the UI draws this frame, canvases in draw order.
struct UiDrawList {
    std::vector<UiCanvasDraw> Canvases;

    size_t ItemCount() const {
        size_t count = 0;
        for (const auto& canvas : Canvases) {
            count += canvas.Items.size();
        }
        return count;
    }
};

} // namespace platform
