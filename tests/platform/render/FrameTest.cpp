/*
 * Runs whole frames against a recording backend and checks what each camera drew, in which order
 * and into which target. A test builds an engine first, adds cameras and boxes through the
 * rendertest helpers, calls RunFrame, then reads the backend's last frame and the renderers'
 * visibility flags. Those flags come from a rendered frame and stand until the next, so several
 * tests need another frame before a change shows. Screen size, the renderer registry and the
 * backend are reached through static calls, and the last test checks that a new engine starts with
 * fresh values.
 */
#include "RenderTestScene.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TemplateLibrary.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Camera;
using platform::DrawSource;
using platform::MeshRenderer;
using platform::Vector3;

constexpr int kHiddenLayer = 8;

// One row of the table below: where the box stands, on which layer, and whether one frame should
// draw it. Adjust may be null; otherwise it changes the finished box before that frame.
struct VisibilityCase {
    const char* Name;
    Vector3 Position;
    int Layer;
    std::function<void(MeshRenderer&)> Adjust;
    bool Visible;
};

class Visibility : public ::testing::TestWithParam<VisibilityCase> {
protected:
    platform::Engine m_engine;
};

TEST_P(Visibility, FollowsFrustumMaskAndEnabledState) {
    const VisibilityCase& c = GetParam();
    Camera* camera = rendertest::MakeCamera("cam", {0, 0, 0});
    camera->SetFarClipPlane(100.0f);
    camera->SetCullingMask(~platform::LayerMask::Bit(kHiddenLayer));
    MeshRenderer* box = rendertest::MakeBox("box", c.Position, c.Layer);
    if (c.Adjust) {
        c.Adjust(*box);
    }
    EXPECT_FALSE(box->IsVisible()) << "nothing is visible before a frame has rendered";
    m_engine.RunFrame();
    EXPECT_EQ(box->IsVisible(), c.Visible);
    EXPECT_EQ(rendertest::Backend().WasDrawn(box, camera), c.Visible);
}

// The edge case rests on the view's width. With a 60 degree view and a 1280 by 720 screen, half
// the width at depth 10 is 10 * tan(30) * 16 / 9, about 10.26. A centre at x = 10.3 is therefore
// just outside, while the unit box still reaches in from 9.8, so a test of the centre alone would
// wrongly cull it. The far plane case stands at 150, past the limit of 100 set in the test.
INSTANTIATE_TEST_SUITE_P(
    Cases, Visibility,
    ::testing::Values(
        VisibilityCase{"InFront", {0, 0, 10}, 0, nullptr, true},
        VisibilityCase{"Behind", {0, 0, -10}, 0, nullptr, false},
        VisibilityCase{"BeyondFarPlane", {0, 0, 150}, 0, nullptr, false},
        VisibilityCase{"OffToTheSide", {30, 0, 10}, 0, nullptr, false},
        VisibilityCase{"StraddlingTheEdge", {10.3f, 0, 10}, 0, nullptr, true},
        VisibilityCase{"LayerNotInMask", {0, 0, 10}, kHiddenLayer, nullptr, false},
        VisibilityCase{
            "RendererDisabled", {0, 0, 10}, 0, [](MeshRenderer& r) { r.SetEnabled(false); }, false},
        VisibilityCase{"ObjectInactive",
                       {0, 0, 10},
                       0,
                       [](MeshRenderer& r) { r.GetGameObject()->SetActive(false); },
                       false},
        VisibilityCase{
            "NoMaterial", {0, 0, 10}, 0, [](MeshRenderer& r) { r.SetSharedMaterials({}); }, false}),
    [](const ::testing::TestParamInfo<VisibilityCase>& info) { return std::string(info.param.Name); });

TEST(FrameTest, VisibilityIsThatOfTheLastRenderedFrame) {
    platform::Engine engine;
    Camera* near = rendertest::MakeCamera("near", {0, 0, 0});
    // Looks straight down from 50 units up. The box lies 10 units off its axis, about 11 degrees,
    // so it is in view and the mask alone decides whether it is drawn.
    Camera* top = rendertest::MakeCamera("top", {0, 50, 0}, platform::Quaternion::Euler(90, 0, 0));
    top->SetCullingMask(0);
    MeshRenderer* box = rendertest::MakeBox("box", {0, 0, 10});
    engine.RunFrame();
    ASSERT_TRUE(box->IsVisible());

    near->SetEnabled(false);
    EXPECT_TRUE(box->IsVisible()) << "unchanged until the next frame renders";
    engine.RunFrame();
    EXPECT_FALSE(box->IsVisible()) << "the remaining camera does not draw the box's layer";

    top->SetCullingMask(-1);
    engine.RunFrame();
    EXPECT_TRUE(box->IsVisible());

    platform::Destroy(box->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().DrawCount(), 0) << "a renderer destroyed this frame is skipped at once";
    EXPECT_EQ(platform::RenderSystem::Get().RendererCount(), 0u);
}

TEST(FrameTest, DrawCountsPerCameraAndOrder) {
    platform::Engine engine;
    Camera* late = rendertest::MakeCamera("late", {0, 0, 0});
    late->SetDepth(1.0f);
    Camera* early = rendertest::MakeCamera("early", {0, 0, 0});
    early->SetDepth(-1.0f);
    early->SetCullingMask(platform::LayerMask::Bit(0));
    auto glass = rendertest::TransparentMaterial();
    MeshRenderer* farOpaque = rendertest::MakeBox("farOpaque", {0, 0, 20});
    MeshRenderer* nearOpaque = rendertest::MakeBox("nearOpaque", {0, 0, 5});
    MeshRenderer* nearGlass = rendertest::MakeBox("nearGlass", {0, 0, 6}, 0, glass);
    MeshRenderer* farGlass = rendertest::MakeBox("farGlass", {0, 0, 15}, 0, glass);
    // Layer 3 is outside early's mask but inside late's: 4 draws plus 5 make 9 a frame, and 27
    // over three frames.
    rendertest::MakeBox("otherLayer", {0, 0, 8}, 3);

    platform::NullRenderBackend& backend = rendertest::Backend();
    engine.RunFrames(3);
    EXPECT_EQ(backend.PresentedFrames(), 3);
    EXPECT_EQ(backend.CameraOrder(), (std::vector<const Camera*>{early, late}));
    EXPECT_EQ(backend.DrawCount(early), 4);
    EXPECT_EQ(backend.DrawCount(late), 5);
    EXPECT_EQ(backend.DrawCount(), 9) << "counts are per frame, not accumulated";
    EXPECT_EQ(backend.TotalDraws(), 27u);

    std::vector<const platform::Renderer*> order;
    // Index 0 is early, the camera with the lower depth. Both pairs of boxes were created in the
    // opposite order to the one expected here, so distance has to decide: 5 before 20 for opaque,
    // 15 before 6 for glass, whose blending needs what lies behind it drawn first.
    for (const platform::DrawRecord& draw : backend.LastFrame().Cameras[0].Draws) {
        order.push_back(draw.Source);
    }
    EXPECT_EQ(order, (std::vector<const platform::Renderer*>{nearOpaque, farOpaque, farGlass, nearGlass}))
        << "opaque front to back, then transparent back to front";
}

TEST(FrameTest, ImmediateDrawsLastOneFrame) {
    platform::Engine engine;
    Camera* first = rendertest::MakeCamera("first", {0, 0, 0});
    Camera* second = rendertest::MakeCamera("second", {0, 0, 0});
    second->SetCullingMask(platform::LayerMask::Bit(1));
    auto sphere = platform::MeshBuilder::Box({1, 1, 1});
    auto material = rendertest::OpaqueMaterial();
    platform::MaterialPropertyBlock block;
    block.SetColor("_Color", platform::Color::Red());

    const auto inFront = platform::Matrix4x4::Translate({0, 0, 10});
    platform::Graphics::DrawMesh(sphere, inFront, material, 0, &block);
    block.SetColor("_Color", platform::Color::Blue());
    // Naming a camera confines the mesh to it, so first must not count this draw even though its
    // own mask was never narrowed. Layer 1 matches second's mask.
    platform::Graphics::DrawMesh(sphere, inFront, material, 1, &block, second);
    platform::Graphics::DrawMesh(sphere, platform::Matrix4x4::Translate({0, 0, -10}), material, 0);
    engine.RunFrame();

    platform::NullRenderBackend& backend = rendertest::Backend();
    EXPECT_EQ(backend.DrawCount(first, DrawSource::Immediate), 1)
        << "layer 0 only, and the one behind is culled";
    EXPECT_EQ(backend.DrawCount(second, DrawSource::Immediate), 1);
    engine.RunFrame();
    EXPECT_EQ(backend.DrawCount(), 0) << "immediate draws are for one frame";
}

// Draws the camera image through a material, as an outline composite does.
class CompositeEffect : public platform::PostEffect {
public:
    std::shared_ptr<platform::Material> Blend = rendertest::OpaqueMaterial("Composite");
    // Borrowed from the test and used without a null check, so it must be set before the first
    // frame runs.
    std::vector<std::string>* Events = nullptr;
    std::uint64_t SourceId = 0;

    // A null destination stands for the final target, which is what the last effect on a camera
    // receives.
    void OnRenderImage(platform::RenderTexture& source, platform::RenderTexture* destination) override {
        Events->push_back(destination == nullptr ? "effect to final target" : "effect to texture");
        SourceId = source.Id();
        Blend->SetFloat("_OutsideAlpha", 0.5f);
        platform::Graphics::Blit(source, destination, Blend.get());
        // The blit record must still hold 0.5; a backend that merely kept a pointer to the
        // material would read 1.0 by the time the test looks.
        Blend->SetFloat("_OutsideAlpha", 1.0f);
    }
};

TEST(FrameTest, CameraHooksCommandBuffersAndImageEffectsRunInOrder) {
    platform::Engine engine;
    std::vector<std::string> events;
    auto maskTexture =
        platform::RenderTexture::Create(platform::Screen::Width(), platform::Screen::Height(), 16);
    Camera* mask = rendertest::MakeCamera("mask", {0, 0, 0});
    // Puts mask ahead of city, so its pre-render hook runs before city has drawn in the same
    // frame.
    mask->SetDepth(-1.0f);
    // With an empty mask the camera draws no scene objects itself; what it draws comes from the
    // command buffer.
    mask->SetCullingMask(0);
    mask->SetTargetTexture(maskTexture);
    Camera* city = rendertest::MakeCamera("city", {0, 0, 0});
    auto* effect = city->GetGameObject()->AddComponent<CompositeEffect>();
    effect->Events = &events;
    MeshRenderer* outlined = rendertest::MakeBox("outlined", {0, 0, 10});
    MeshRenderer* hidden = rendertest::MakeBox("hidden", {0, 0, -10});

    auto buffer = std::make_shared<platform::CommandBuffer>("Render objects for outline mask");
    auto maskMaterial = rendertest::OpaqueMaterial("OutlineMask0");
    // Attached once and refilled each frame by the hook below, as both sides share the same buffer
    // object.
    mask->AddCommandBuffer(platform::CameraEvent::BeforeImageEffects, buffer);
    // The lambda captures by reference. The locals it uses are declared before the subscription,
    // so they are destroyed after it.
    platform::EventSubscription pre(mask->PreRender(), [&](Camera&) {
        events.push_back("mask pre-render");
        // Without this, draws recorded for earlier frames would pile up and be replayed.
        buffer->Clear();
        for (MeshRenderer* renderer : {outlined, hidden}) {
            if (renderer->IsVisible()) {
                buffer->DrawRenderer(renderer, maskMaterial);
            }
        }
    });
    platform::EventSubscription post(city->PostRender(),
                                     [&](Camera&) { events.push_back("city post-render"); });

    engine.RunFrame();
    platform::NullRenderBackend& backend = rendertest::Backend();
    EXPECT_EQ(backend.DrawCount(mask, DrawSource::CommandBuffer), 0) << "visibility is from the frame before";
    engine.RunFrame();
    // Frame one made outlined visible through city, so the hook now records it; hidden sits behind
    // the camera and stays out.
    EXPECT_EQ(backend.DrawCount(mask), 1);
    ASSERT_EQ(backend.LastFrame().Cameras[0].Draws.size(), 1u);
    const platform::DrawRecord& maskDraw = backend.LastFrame().Cameras[0].Draws[0];
    EXPECT_EQ(maskDraw.Source, outlined);
    EXPECT_EQ(maskDraw.MaterialUsed, maskMaterial.get());
    EXPECT_EQ(backend.LastFrame().Cameras[0].TargetId, maskTexture->Id());
    // Two frames give the same three entries twice, with the post-render hook firing after the
    // image effect.
    EXPECT_EQ(events,
              (std::vector<std::string>{"mask pre-render", "effect to final target", "city post-render",
                                        "mask pre-render", "effect to final target", "city post-render"}));

    ASSERT_EQ(backend.LastFrame().Blits.size(), 1u);
    const platform::BlitRecord& blit = backend.LastFrame().Blits[0];
    EXPECT_EQ(blit.SourceId, effect->SourceId);
    EXPECT_NE(blit.SourceId, 0u) << "the camera rendered into a temporary texture";
    EXPECT_EQ(blit.DestinationId, 0u) << "the last effect draws to the screen";
    EXPECT_FLOAT_EQ(blit.Properties.GetFloat("_OutsideAlpha"), 0.5f) << "uniforms as they were at the blit";

    effect->SetEnabled(false);
    engine.RunFrame();
    EXPECT_TRUE(backend.LastFrame().Blits.empty());
    // Index 1 is city, since mask has the lower depth, and target 0 means the screen.
    EXPECT_EQ(backend.LastFrame().Cameras[1].TargetId, 0u)
        << "without effects the camera draws straight to screen";
}

TEST(FrameTest, LightsAmbientAndScreen) {
    platform::Engine engine;
    EXPECT_EQ(platform::Screen::Width(), 1280);
    EXPECT_EQ(platform::Screen::Height(), 720);
    EXPECT_FLOAT_EQ(platform::Screen::Dpi(), 96.0f);
    // Zero falls back to 96, so code that divides by the DPI cannot divide by zero.
    platform::Screen::SetDpi(0.0f);
    EXPECT_FLOAT_EQ(platform::Screen::Dpi(), 96.0f) << "DPI is never 0";

    std::vector<std::pair<int, int>> sizes;
    platform::EventSubscription resized(platform::Screen::Resized(),
                                        [&](int width, int height) { sizes.emplace_back(width, height); });
    platform::Screen::SetResolution(720, 1280);
    platform::Screen::SetResolution(720, 1280);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{720, 1280}}));

    platform::GameObject* sun = platform::GameObject::Create("sun");
    // A quarter turn about x swings forward from +z to -y, the Down vector checked below.
    sun->GetTransform()->SetRotation(platform::Quaternion::Euler(90, 0, 0));
    auto* light = sun->AddComponent<platform::Light>();
    light->ShadowBias = 0.02f;
    EXPECT_EQ(light->Direction(), Vector3::Down());
    platform::RenderSettings::SetAmbientLight(platform::Color::Gray());
    engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().LastFrame().LightCount, 1);
    EXPECT_EQ(rendertest::Backend().LastFrame().Ambient, platform::Color::Gray());
    EXPECT_EQ(rendertest::Backend().LastFrame().ScreenWidth, 720);
}

TEST(FrameTest, ClonedRenderersDrawTheirOwnMesh) {
    platform::Engine engine;
    Camera* camera = rendertest::MakeCamera("cam", {0, 0, 0});
    MeshRenderer* original = rendertest::MakeBox("original", {0, 0, 10});
    platform::GameObject* copy = platform::Instantiate(original->GetGameObject());
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    auto other = platform::MeshBuilder::Box({2, 2, 2});
    // Swaps the mesh on the copy's own filter after cloning; a renderer still tied to the
    // original's filter would return the old mesh.
    copy->GetComponent<platform::MeshFilter>()->SetSharedMesh(other);
    EXPECT_EQ(copyRenderer->GetMesh(), other.get());
    EXPECT_EQ(copyRenderer->SharedMaterial(), original->SharedMaterial());

    // With the original gone, the single draw and its mesh id can belong to the copy alone.
    platform::Destroy(original->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().DrawCount(camera), 1);
    EXPECT_TRUE(copyRenderer->IsVisible());
    EXPECT_EQ(rendertest::Backend().LastFrame().Cameras[0].Draws[0].MeshId, other->Id());
}

TEST(FrameTest, BackendHearsOfCreatedAndFreedResources) {
    platform::Engine engine;
    platform::NullRenderBackend& backend = rendertest::Backend();
    {
        auto mesh = platform::Mesh::Create("temporary");
        auto texture = platform::RenderTexture::Create(64, 64, 16);
        EXPECT_EQ(backend.ResourcesCreated(platform::RenderResourceKind::Mesh), 1);
        EXPECT_EQ(backend.ResourcesCreated(platform::RenderResourceKind::Texture), 1);
    }
    // Leaving the block drops the last references to both, and freeing them has to reach the
    // backend at once, without a frame being run.
    EXPECT_EQ(backend.ResourcesDestroyed(platform::RenderResourceKind::Mesh), 1);
    EXPECT_EQ(backend.ResourcesDestroyed(platform::RenderResourceKind::Texture), 1);
}

TEST(FrameTest, EachEngineStartsClean) {
    {
        platform::Engine engine;
        rendertest::MakeCamera("cam", {0, 0, 0});
        rendertest::MakeBox("box", {0, 0, 10});
        platform::Screen::SetResolution(100, 100);
        engine.RunFrame();
        EXPECT_EQ(platform::RenderSystem::Get().RendererCount(), 1u);
    }
    // The first engine was destroyed at the end of its block, so its camera, box and 100 by 100
    // screen must not show up here.
    platform::Engine engine;
    EXPECT_EQ(platform::Screen::Width(), 1280);
    EXPECT_EQ(platform::RenderSystem::Get().RendererCount(), 0u);
    engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().DrawCount(), 0);
}

} // namespace
