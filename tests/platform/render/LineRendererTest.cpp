/*
 * Builds strips of geometry from points, either given directly or recorded from a moving object,
 * and checks them after rendered frames. The line test reads vertex count and placement from the
 * backend's last draw. The trail test relies on the frame clock: points are added, age and vanish
 * as frames run.
 */
#include "platform/render/LineRenderer.h"

#include "RenderTestScene.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

TEST(LineRendererTest, DrawsACameraFacingStrip) {
    platform::Engine engine;
    rendertest::MakeCamera("cam", {0, 0, -10});
    platform::GameObject* object = platform::GameObject::Create("line");
    object->GetTransform()->SetPosition({0, 5, 0});
    auto* line = object->AddComponent<platform::LineRenderer>();
    line->SetSharedMaterial(rendertest::OpaqueMaterial());
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    line->SetWidth(0.2f, 0.6f);
    line->SetColors(platform::Color::White(), platform::Color::Black());

    engine.RunFrame();
    ASSERT_TRUE(line->IsVisible());
    const platform::DrawRecord& draw = rendertest::Backend().LastFrame().Cameras[0].Draws[0];
    // Two vertices for each of the three points, one on either side of the line.
    EXPECT_EQ(draw.VertexCount, 6);
    EXPECT_TRUE(draw.LocalToWorld.IsIdentity()) << "world-space points ignore the transform";
    // Half the widest width, 0.3, is added above and below y = 0.
    EXPECT_NEAR(line->WorldBounds().Size().y, 0.6f, 1e-5f) << "widened by the widest point";

    line->SetUseWorldSpace(false);
    engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().LastFrame().Cameras[0].Draws[0].LocalToWorld.GetPosition(),
              Vector3(0, 5, 0));
    EXPECT_NEAR(line->WorldBounds().center.y, 5.0f, 1e-5f);
}

TEST(TrailRendererTest, RecordsThePathAndForgetsOldPoints) {
    platform::Engine engine;
    rendertest::MakeCamera("cam", {0, 0, -20});
    platform::GameObject* plane = platform::GameObject::Create("plane");
    auto* trail = plane->AddComponent<platform::TrailRenderer>();
    trail->SetSharedMaterial(rendertest::TransparentMaterial());
    // Slightly over half a second, so that the point exactly 30 frames old does not depend on
    // float rounding.
    trail->Time = 0.51f;
    // Smaller than the 0.1 step per frame, so each frame of the flight adds a point.
    trail->MinVertexDistance = 0.05f;

    for (int frame = 0; frame < 60; ++frame) {
        plane->GetTransform()->SetPosition({frame * 0.1f, 0, 0});
        engine.RunFrame();
    }
    // Points up to 0.51 s old at 60 frames per second: the newest and 30 older ones.
    EXPECT_EQ(trail->PositionCount(), 31);
    EXPECT_EQ(trail->GetPosition(trail->PositionCount() - 1), Vector3(5.9f, 0, 0));
    EXPECT_TRUE(trail->IsVisible());

    trail->SetEmitting(false);
    // 40 frames last about 0.67 s, longer than the 0.51 s lifetime.
    engine.RunFrames(40);
    EXPECT_EQ(trail->PositionCount(), 0) << "recorded points age out while not emitting";

    trail->SetEmitting(true);
    engine.RunFrames(5);
    EXPECT_EQ(trail->PositionCount(), 1) << "a resting object adds no points";
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

} // namespace
