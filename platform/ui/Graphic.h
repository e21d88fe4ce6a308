#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiMesh.h"

#include <memory>

namespace platform {

class Canvas;
class RectTransform;

// Something a canvas draws: a colour, whether it takes pointer hits, and its triangles. Pointer hits go to
// graphics that accept them, whatever their alpha (a fully transparent image still catches taps).
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { m_raycastTarget = raycastTarget; }

    // The RectTransform of this object (added on first use when missing).
    RectTransform& Rect() const;
    // The nearest canvas on this object or a parent.
    Canvas* GetCanvas() const;

    // Triangles in local rectangle coordinates, tinted with the graphic's colour.
    virtual void BuildMesh(UiMesh& mesh) const;
    // The texture the triangles sample; null draws them untextured.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    // Refines the rectangle hit test; `localPoint` lies inside the rectangle.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const {
        (void)localPoint;
        return true;
    }

private:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
};

} // namespace platform
