/*
 * Default behaviour of a drawable element: its mesh is a single quad over the whole local
 * rectangle, with texture coordinates running from 0 to 1, tinted with the graphic's colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform& Graphic::Rect() const {
    if (auto* rect = GetComponent<RectTransform>()) {
        return *rect;
    }
    // The method is const, yet a mere query can add a component here.
    return *GetGameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

void Graphic::BuildMesh(UiMesh& mesh) const {
    const platform::Rect rect = Rect().GetRect();
    mesh.AddQuad({rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {0.0f, 0.0f}, {1.0f, 1.0f},
                 m_color);
}

} // namespace platform
