/*
 * Renders an outlined box in a desktop window and checks single pixels of the captured image. A
 * city camera with the effect and a child camera for the mask are wired to an OutlineCamera; the
 * box is registered and the picture is taken after some frames. One capture shows outline and
 * dimming together, a second one shows that both end when the box is removed.
 */
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopWindowFixture.h"
#include "render/OutlineCamera.h"
#include "render/OutlinePostProcess.h"

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector3;
using platform::testing::Near;

// An even grey that makes dimming easy to check: half of 0.6 is the 0.3 expected in the corner.
constexpr Color kBackground{0.6f, 0.6f, 0.6f, 1.0f};
constexpr Color kLine{1.0f, 0.1f, 0.1f, 1.0f};

class OutlineWindowTest : public platform::testing::DesktopWindowFixture {};

TEST_F(OutlineWindowTest, SelectedBoxHasAColouredEdgeAndTheRestIsDimmed) {
    GameObject* cameraObject = GameObject::Create("City");
    cameraObject->SetTag(platform::Camera::kMainCameraTag);
    cameraObject->GetTransform()->SetPosition({0.0f, 0.0f, -6.0f});
    auto* city = cameraObject->AddComponent<platform::Camera>();
    city->SetClearFlags(platform::CameraClearFlags::SolidColor);
    city->SetBackgroundColor(kBackground);
    auto* mask = GameObject::Create("Mask", cameraObject->GetTransform())->AddComponent<platform::Camera>();
    mask->SetCullingMask(0);
    mask->SetClearFlags(platform::CameraClearFlags::SolidColor);
    // Cleared to zero in all components, so places without an outlined object belong to no
    // channel.
    mask->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    mask->SetDepth(-1.0f);
    auto* effect = cameraObject->AddComponent<OutlinePostProcess>();
    effect->m_lineColor0 = kLine;
    effect->m_lineThickness = 4.0f;
    effect->SetEnabled(false);
    auto* outline = GameObject::Create("Outline")->AddComponent<OutlineCamera>();
    outline->m_camera = mask;
    outline->m_outlinePostProcess = effect;

    GameObject* box = GameObject::Create("Box");
    box->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::MeshBuilder::Box(Vector3::One()));
    auto* renderer = box->AddComponent<platform::MeshRenderer>();
    auto material = platform::Material::Create(platform::Shader::Find("Unlit/Color"), "Box");
    material->SetMainColor(Color{0.2f, 0.4f, 0.9f, 1.0f});
    renderer->SetSharedMaterial(material);
    // The box must have been seen by a camera before it is outlined, as visibility comes from the
    // last frame.
    m_engine.RunFrames(2);
    outline->AddRenderer(renderer, 0);
    outline->SetDimming(true);

    const auto png = RenderAndCapture(4, "outline.png");
    // Sampling pixels makes sense only with a captured image, so the test stops here without one.
    ASSERT_FALSE(png.Empty());
    const platform::Vector3 centre = city->WorldToScreenPoint(Vector3::Zero());
    // The front face is nearest to the camera and decides the outer edge on screen: at a distance
    // of 5.5 its half width of 0.5 covers more pixels than that of the back face at 6.5.
    const platform::Vector3 edge = city->WorldToScreenPoint(Vector3(0.5f, 0.0f, -0.5f));
    EXPECT_TRUE(Near(png.At(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                     Color{0.2f, 0.4f, 0.9f, 1.0f}, kTolerance))
        << "the outlined object keeps its colour";
    // Two pixels to the right leaves the box but stays within the line, which is set to a
    // thickness of 4.
    EXPECT_TRUE(Near(png.At(static_cast<int>(edge.x) + 2, static_cast<int>(centre.y)), kLine, kTolerance))
        << "a line of the channel's colour just outside its edge";
    // The pixel (20, 20) is far from the box, so it shows background without any line.
    EXPECT_TRUE(Near(png.At(20, 20), Color{0.3f, 0.3f, 0.3f, 1.0f}, kTolerance))
        << "the rest at half brightness";

    outline->RemoveRenderer(renderer);
    const auto after = RenderAndCapture(2, "outline-off.png");
    EXPECT_TRUE(Near(after.At(20, 20), kBackground, kTolerance)) << "no dimming once nothing is outlined";
}

} // namespace
