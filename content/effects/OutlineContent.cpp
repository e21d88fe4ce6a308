#include "content/effects/OutlineContent.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "render/OutlineCamera.h"
#include "render/OutlinePostProcess.h"

OutlineCamera* OutlineContent::CreateManager(platform::GameObject& cityCamera) {
    platform::GameObject* maskObject =
        platform::GameObject::Create("OutlineMaskCamera", cityCamera.GetTransform());
    auto* mask = maskObject->AddComponent<platform::Camera>();
    mask->SetCullingMask(0);
    mask->SetClearFlags(platform::CameraClearFlags::SolidColor);
    mask->SetBackgroundColor(platform::Color{0.0f, 0.0f, 0.0f, 0.0f});
    // Before the city camera, whose effect reads the mask in the same frame.
    if (const auto* city = cityCamera.GetComponent<platform::Camera>()) {
        mask->SetDepth(city->Depth() - 1.0f);
    }
    mask->SetEnabled(false);

    auto* effect = cityCamera.AddComponent<OutlinePostProcess>();
    // The selected building, a highlighted expansion zone, the car of the citizen whose thoughts show.
    effect->m_lineColor0 = platform::Color{1.0f, 0.92f, 0.35f, 1.0f};
    effect->m_lineColor1 = platform::Color{0.45f, 1.0f, 0.45f, 1.0f};
    effect->m_lineColor2 = platform::Color{0.4f, 0.85f, 1.0f, 1.0f};
    effect->m_lineColor3 = platform::Color::White();
    effect->m_cornerOutlines = true;
    effect->SetEnabled(false);

    auto* outline = platform::GameObject::Create("OutlineCamera")->AddComponent<OutlineCamera>();
    outline->m_camera = mask;
    outline->m_outlinePostProcess = effect;
    return outline;
}
