/*
 * Checks the mesh builders and the line and sphere drawing of DebugGraphics against frames
 * recorded by a test render backend. Draws are requested through static methods, RunFrame renders
 * them, and the tests then read the draws of the first recorded camera. The fixture creates a
 * camera and a DebugGraphics component before any frame runs. The last test holds
 * DebugGraphicsKeptLines to the one-frame path, so both must agree in placement, mesh and
 * material.
 */
#include "render/DebugGraphics.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestScene.h"
#include "render/DebugGraphicsKeptLines.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

// The counts fit a split of each triangle into four with three new corners of its own: 6 + 8 * 3 =
// 30, then 30 + 32 * 3 = 126 and 126 + 128 * 3 = 510. Sharing midpoints between neighbouring
// triangles would give 18 vertices at level 1, so such a change has to change this table too.
TEST(DebugGraphicsMeshTest, SubdividedSpheresStayOnTheUnitSphere) {
    const struct {
        int Level;
        int Vertices;
        int Triangles;
    } cases[] = {{0, 6, 8}, {1, 30, 32}, {2, 126, 128}, {3, 510, 512}};
    for (const auto& c : cases) {
        const auto mesh = DebugGraphics::BuildSphereMesh(c.Level);
        EXPECT_EQ(mesh->VertexCount(), c.Vertices) << "level " << c.Level;
        EXPECT_EQ(mesh->TriangleCount(), c.Triangles) << "level " << c.Level;
        // New corners must be pushed out to radius 1: the plain midpoint of (1, 0, 0) and (0, 1,
        // 0) has a magnitude of about 0.707 and would fail.
        for (const Vector3& v : mesh->Vertices()) {
            EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
        }
    }
    const auto cylinder = DebugGraphics::BuildCylinderMesh();
    EXPECT_EQ(cylinder->VertexCount(), 14);
    EXPECT_EQ(cylinder->TriangleCount(), 12);
}

class DebugGraphicsTest : public testing::Test {
protected:
    DebugGraphicsTest() {
        m_camera = rendertest::MakeCamera("Camera", {0.0f, 2.0f, -10.0f});
        m_debug = platform::GameObject::Create("Debug")->AddComponent<DebugGraphics>();
    }

    // Built before the constructor body runs, which already creates game objects. The raw pointers
    // below do not own what they point to.
    platform::Engine m_engine;
    platform::Camera* m_camera = nullptr;
    DebugGraphics* m_debug = nullptr;
};

TEST_F(DebugGraphicsTest, SphereLevelsAreClamped) {
    // Pointers are compared, so level 9 must return the very mesh of level 3, not an equal copy.
    EXPECT_EQ(DebugGraphics::GetSphereMesh(9), DebugGraphics::GetSphereMesh(3));
    EXPECT_EQ(DebugGraphics::GetSphereMesh(-1)->VertexCount(), 6);
}

TEST_F(DebugGraphicsTest, LinesAreStretchedCylindersDrawnForOneFrame) {
    DebugGraphics::DrawLine({0, 0, 0}, {0, 4, 0}, platform::Color::Red(), 0.2f);
    DebugGraphics::DrawLine({0, 0, 0}, {2, 0, 0}, platform::Color::Blue());
    DebugGraphics::DrawLine({0, 0, 0}, {0, 0.00001f, 0}, platform::Color::Green());
    DebugGraphics::DrawSphere({1, 1, 1}, 0.5f, platform::Color::Green());
    // The red and the blue line count; the green one is 0.00001 long, and the sphere is not held
    // among the lines. The sphere brings the frame below to 3 draws.
    ASSERT_EQ(DebugGraphics::Lines().size(), 2u) << "a line too short to see is skipped";
    m_engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), 3);
    const auto draws = rendertest::Backend().LastFrame().Cameras.at(0).Draws;
    ASSERT_EQ(draws.size(), 3u);
    // The vertical line turns local Z up with the forward hint: its scale lands on Y without degenerating.
    const platform::Matrix4x4& vertical = draws[0].LocalToWorld;
    // The local point (0, 0, 0.5) is the far end of the cylinder. From the middle of the line at y
    // = 2, half its length of 4 leads up to y = 4.
    const Vector3 top = vertical.MultiplyPoint(Vector3(0.0f, 0.0f, 0.5f));
    EXPECT_NEAR(top.y, 4.0f, 1e-4f);
    EXPECT_NEAR(top.x, 0.0f, 1e-4f);
    m_engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), 0) << "drawn for one frame only";
}

TEST_F(DebugGraphicsTest, EveryDrawShadesInItsOwnColour) {
    const std::vector<platform::Color> colours = {platform::Color::Red(), platform::Color::Green(),
                                                  platform::Color{0.2f, 0.4f, 0.6f, 0.8f}};
    std::vector<platform::Color> expected;
    // The second pass repeats the three colours at new places, x running from 0 to 1.5 in steps of
    // 0.3, so colours that come back later in the frame are covered too.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < colours.size(); ++i) {
            const float x = static_cast<float>(pass * 3 + static_cast<int>(i)) * 0.3f;
            DebugGraphics::DrawLine({x, 0, 0}, {x, 1, 0}, colours[i]);
            expected.push_back(colours[i]);
        }
    }
    DebugGraphics::DrawSphere({0, 1, 0}, 0.5f, colours[2]);
    expected.push_back(colours[2]);
    m_engine.RunFrame();
    const platform::PropertyId colorId{"_Color"};
    std::vector<platform::Color> shaded;
    // Colours are read from the materials after the whole frame. One material recoloured for each
    // draw would show its last colour everywhere and fail the comparison.
    for (const auto& draw : rendertest::Backend().LastFrame().Cameras.at(0).Draws) {
        shaded.push_back(draw.MaterialUsed->GetColor(colorId));
    }
    const auto byValue = [](platform::Color a, platform::Color b) {
        return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
    };
    // Both lists are sorted because the test does not fix the order of the draws, only which
    // colours occur and how often.
    std::sort(shaded.begin(), shaded.end(), byValue);
    std::sort(expected.begin(), expected.end(), byValue);
    EXPECT_EQ(shaded, expected);
}

// Kept lines must look exactly like the same lines drawn for one frame, and only in frames that ask.
TEST_F(DebugGraphicsTest, KeptLinesDrawAsOneFrameLinesInTheFramesThatAskForThem) {
    m_debug->m_Layer = 3;
    m_camera->SetCullingMask(1 << 3);
    std::vector<DebugGraphics::PlacedLine> lines(2);
    ASSERT_TRUE(DebugGraphics::Place({-1, 0, 0}, {-1, 3, 0.5f}, platform::Color::Red(), 0.1f, lines[0]));
    ASSERT_TRUE(DebugGraphics::Place({1, 0, 0}, {2, 0.2f, 1}, platform::Color::Blue(), 0.1f, lines[1]));
    const platform::PropertyId colorId{"_Color"};
    // Reads the latest frame at each call and notes matrix element, colour and material pointer,
    // so equal results also mean the same material object. The checks inside use EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    const auto drawn = [&] {
        std::vector<std::tuple<float, platform::Color, const platform::Material*>> out;
        for (const auto& draw : rendertest::Backend().LastFrame().Cameras.at(0).Draws) {
            EXPECT_EQ(draw.Layer, 3);
            out.emplace_back(draw.LocalToWorld.m[0], draw.MaterialUsed->GetColor(colorId), draw.MaterialUsed);
            EXPECT_EQ(draw.MeshId, rendertest::Backend().LastFrame().Cameras.at(0).Draws.at(0).MeshId);
        }
        // The first matrix element serves as the sort key. The test lines must differ in it, or
        // the order of the result would depend on the order of the draws.
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        return out;
    };
    std::vector<platform::Matrix4x4> oneFrameMatrices;
    for (const DebugGraphics::PlacedLine& line : lines) {
        DebugGraphics::DrawPlaced(line);
        oneFrameMatrices.push_back(line.Cylinder);
    }
    m_engine.RunFrame();
    const auto oneFrame = drawn();
    ASSERT_EQ(oneFrame.size(), 2u);

    // Taken before the block below, whose end destroys the kept lines, so that the count can be
    // compared afterwards.
    const std::size_t renderersBefore = platform::RenderSystem::Get().RendererCount();
    {
        DebugGraphicsKeptLines kept;
        kept.Set(lines);
        m_engine.RunFrame();
        EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), 0) << "not shown until asked";

        kept.ShowThisFrame();
        m_engine.RunFrame();
        EXPECT_EQ(drawn(), oneFrame);
        for (const auto& draw : rendertest::Backend().LastFrame().Cameras.at(0).Draws) {
            EXPECT_EQ(draw.Origin, platform::DrawSource::Scene);
            const bool placedAsOneFrameLine = std::any_of(
                oneFrameMatrices.begin(), oneFrameMatrices.end(), [&](const platform::Matrix4x4& matrix) {
                    // Exact float comparison on purpose: a matrix computed in another way could
                    // differ in the last bits and shift the line slightly.
                    return std::equal(std::begin(matrix.m), std::end(matrix.m),
                                      std::begin(draw.LocalToWorld.m));
                });
            EXPECT_TRUE(placedAsOneFrameLine) << "placed bit for bit as the one-frame line";
        }

        m_engine.RunFrame();
        EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), 0) << "hidden in the first frame nobody asks";
        EXPECT_FALSE(kept.IsShown());

        // Set replaces the two earlier lines instead of adding to them, so one draw is left. It
        // equals oneFrame[1] as long as lines[1] has the larger sort key.
        kept.Set({lines[1]});
        kept.ShowThisFrame();
        m_engine.RunFrame();
        ASSERT_EQ(drawn().size(), 1u);
        EXPECT_EQ(drawn()[0], oneFrame[1]);
    }
    m_engine.RunFrame();
    EXPECT_EQ(platform::RenderSystem::Get().RendererCount(), renderersBefore) << "the renderers go with it";
}

} // namespace
