/*
 * Checks the outline registry, its mask pass and the values handed to the compositing effect,
 * using recorded frames instead of pixels. OutlineCamera keeps renderers with a channel each,
 * draws them into a mask texture through its own camera, and passes that texture to
 * OutlinePostProcess on the city camera. Mask camera and effect are on only while something is
 * outlined. Which renderers are drawn depends on what the cameras saw in the frame before, so
 * several tests need a frame to pass first.
 */
#include "render/OutlineCamera.h"

#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Log.h"
#include "platform/ui/Canvas.h"
#include "render/OutlinePostProcess.h"

#include <gtest/gtest.h>

namespace {

using platform::GameObject;

class OutlineCameraTest : public testing::Test {
protected:
    OutlineCameraTest() {
        platform::Screen::SetResolution(320, 200);
        m_city = rendertest::MakeCamera("City", {0.0f, 0.0f, -10.0f});
        m_city->GetGameObject()->SetTag(platform::Camera::kMainCameraTag);
        m_mask = GameObject::Create("Mask", m_city->GetGameObject()->GetTransform())
                     ->AddComponent<platform::Camera>();
        // With an empty culling mask the camera draws no scene objects by itself; what MaskDraws
        // finds comes from the outline commands.
        m_mask->SetCullingMask(0);
        // The mask has to be filled before the effect on the city camera reads it, hence the low
        // depth.
        m_mask->SetDepth(-1.0f);
        m_effect = m_city->GetGameObject()->AddComponent<OutlinePostProcess>();
        m_effect->SetEnabled(false);
        m_outline = GameObject::Create("Outline")->AddComponent<OutlineCamera>();
        // The links are set by hand after AddComponent, so they must be in place before the first
        // frame below.
        m_outline->m_camera = m_mask;
        m_outline->m_outlinePostProcess = m_effect;
        m_a = rendertest::MakeBox("A", {-1.0f, 0.0f, 0.0f});
        m_b = rendertest::MakeBox("B", {1.0f, 0.0f, 0.0f});
        // Lets the cameras see both boxes once. Without it a box outlined in a test would not
        // count as visible in the next frame, and tests that run a single frame would find no
        // draw.
        m_engine.RunFrame();
    }

    // The mask draws of the last frame, in order.
    std::vector<platform::DrawRecord> MaskDraws() const {
        for (const platform::CameraRecord& camera : rendertest::Backend().LastFrame().Cameras) {
            if (camera.Source == m_mask) {
                return camera.Draws;
            }
        }
        // Empty when the mask camera did not render in that frame, for example because nothing is
        // outlined and it is switched off.
        return {};
    }

    platform::Engine m_engine;
    platform::Camera* m_city = nullptr;
    platform::Camera* m_mask = nullptr;
    OutlinePostProcess* m_effect = nullptr;
    OutlineCamera* m_outline = nullptr;
    platform::MeshRenderer* m_a = nullptr;
    platform::MeshRenderer* m_b = nullptr;
};

TEST_F(OutlineCameraTest, RegistryKeepsOneChannelPerRendererAndRefusesUnknownChannels) {
    EXPECT_FALSE(m_mask->IsEnabled()) << "off until something is outlined";
    m_outline->AddRenderer(m_a, 0);
    m_outline->AddRenderer(m_a, 0);
    EXPECT_EQ(m_outline->RendererCount(), 1);
    // Adding a known renderer again moves it to the new channel; it never appears in two channels
    // at once.
    m_outline->AddRenderer(m_a, 2);
    EXPECT_EQ(m_outline->RendererCount(), 1);
    EXPECT_EQ(m_outline->GetChannel(m_a), 2);
    EXPECT_TRUE(m_mask->IsEnabled());

    platform::LogCapture log;
    // 4 and -1 lie on either side of the valid channels. Each refused call logs one warning, and
    // GetChannel gives -1 for a renderer that is not registered.
    m_outline->AddRenderer(m_b, 4);
    m_outline->AddRenderer(m_b, -1);
    EXPECT_EQ(m_outline->GetChannel(m_b), -1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);

    m_outline->RemoveRenderer(m_b);
    EXPECT_TRUE(m_outline->IsOutlineActive()) << "removing an unknown renderer resets nothing";
    m_outline->RemoveRenderer(m_a);
    EXPECT_FALSE(m_outline->IsOutlineActive());
    EXPECT_FALSE(m_mask->IsEnabled());
    EXPECT_FALSE(m_effect->IsEnabled());
}

TEST_F(OutlineCameraTest, MaskPassDrawsActiveRenderersInTheirChannelColour) {
    m_outline->AddRenderer(m_a, 0);
    m_outline->AddRenderer(m_b, 2);
    // An inactive object stays registered but is left out of the mask, so one draw is expected
    // here from two renderers.
    m_b->GetGameObject()->SetActive(false);
    m_engine.RunFrame();
    ASSERT_EQ(m_outline->DrawnCount(), 1);
    std::vector<platform::DrawRecord> draws = MaskDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Source, m_a);
    // The channel selects the colour component that is set in the mask: 0 gives red and 2 gives
    // blue. Alpha is 0 in both, so the comparison has to include it.
    EXPECT_EQ(draws[0].MaterialUsed->MainColor(), (platform::Color{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(m_outline->MaskMaterial(2)->MainColor(), (platform::Color{0.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(m_outline->Commands()->Name(), "Render objects for outline mask");
    EXPECT_TRUE(m_effect->IsEnabled());
    EXPECT_EQ(m_effect->m_maskTexture, m_outline->MaskTexture());

    m_b->GetGameObject()->SetActive(true);
    // Visibility is what the cameras saw in the last frame: one frame to be seen, then outlined.
    m_engine.RunFrames(2);
    EXPECT_EQ(m_outline->DrawnCount(), 2) << "an object active again is outlined again";
    EXPECT_EQ(m_outline->RendererCount(), 2);
}

TEST_F(OutlineCameraTest, DestroyedRendererLeavesTheSetAndTheLastOneSwitchesOff) {
    m_outline->AddRenderer(m_a, 0);
    m_engine.RunFrame();
    ASSERT_TRUE(m_effect->IsEnabled());
    platform::DestroyImmediate(m_a->GetGameObject());
    // The count falls at once, before any frame. The mask and the effect are checked only after
    // the next frame has run.
    EXPECT_EQ(m_outline->RendererCount(), 0);
    m_engine.RunFrame();
    EXPECT_FALSE(m_outline->IsOutlineActive());
    EXPECT_FALSE(m_effect->IsEnabled()) << "no dimming once nothing is outlined";
}

TEST_F(OutlineCameraTest, MaskFollowsTheScreenSize) {
    m_outline->AddRenderer(m_a, 0);
    m_engine.RunFrame();
    const auto first = m_outline->MaskTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 320);
    platform::LogCapture log;
    // Width and height are swapped, so the pixel count stays the same and only a comparison of the
    // sides can notice the change. The mask camera must then point at the new texture, or it would
    // go on drawing into the old one.
    platform::Screen::SetResolution(200, 320);
    m_engine.RunFrame();
    EXPECT_TRUE(log.Contains("screen size 200x320"));
    EXPECT_EQ(m_outline->MaskTexture()->Width(), 200);
    EXPECT_EQ(m_mask->TargetTexture(), m_outline->MaskTexture());
    m_engine.RunFrame();
    EXPECT_FALSE(log.Contains("screen size 320x200")) << "an unchanged size keeps its mask";
}

TEST_F(OutlineCameraTest, CompositeHandsTheShaderItsValues) {
    auto* canvas = GameObject::Create("UICanvas")->AddComponent<platform::Canvas>();
    // The small canvas scale takes the scaled line thickness below one pixel, so the lower limit
    // of 1 applies.
    canvas->SetScaleFactor(0.2f);
    m_effect->m_lineColor1 = platform::Color::Green();
    m_outline->AddRenderer(m_a, 1);
    m_engine.RunFrame();
    m_engine.RunFrame();
    EXPECT_FLOAT_EQ(m_effect->m_pixelThickness, 1.0f) << "never thinner than a pixel";
    const platform::FrameRecord& frame = rendertest::Backend().LastFrame();
    // Takes the first blit that has a material, because blits without one carry no outline values.
    const auto blit = std::find_if(frame.Blits.begin(), frame.Blits.end(),
                                   [](const platform::BlitRecord& b) { return b.MaterialUsed != nullptr; });
    ASSERT_NE(blit, frame.Blits.end());
    // Thickness is passed in texture coordinates, separately for each axis: one pixel is 1/320 of
    // the width but 1/200 of the height. A single value for both would make lines uneven on a
    // screen that is not square.
    EXPECT_FLOAT_EQ(blit->Properties.GetFloat("_LineThicknessU"), 1.0f / 320.0f);
    EXPECT_FLOAT_EQ(blit->Properties.GetFloat("_LineThicknessV"), 1.0f / 200.0f);
    EXPECT_EQ(blit->Properties.GetColor("_LineColor1"), platform::Color::Green());
    EXPECT_FLOAT_EQ(blit->Properties.GetFloat("_OutsideAlpha"), 0.5f);
}

TEST_F(OutlineCameraTest, DimmingIsTakenAtTheCallAndOutlivesReset) {
    // No frame runs in this test: the outside brightness is worked out during the call, 1 without
    // dimming and 0.5 with it.
    m_outline->SetDimming(false);
    EXPECT_FLOAT_EQ(m_outline->OutsideAlpha(), 1.0f);
    m_outline->SetDimming(true);
    EXPECT_FLOAT_EQ(m_outline->OutsideAlpha(), 0.5f) << "daylight without a clock: half bright outside";
    m_outline->Reset();
    EXPECT_FLOAT_EQ(m_effect->m_outsideAlpha, 0.5f);
}

} // namespace
