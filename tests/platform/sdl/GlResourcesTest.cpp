/*
 * Checks HasUniformFaces against a table of small meshes, most of them a quad that differs from a
 * plain one only in its fourth corner. One differing corner in any triangle has to turn the answer
 * to false.
 */
#include "platform/sdl/GlResources.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// A quad of two triangles over four corners, the last corner as given.
std::shared_ptr<Mesh> Quad(Color32 lastColor, Vector3 lastNormal, bool withColors, bool withNormals) {
    auto mesh = Mesh::Create("Quad");
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    if (withNormals) {
        mesh->SetNormals({Vector3::Up(), Vector3::Up(), Vector3::Up(), lastNormal});
    }
    if (withColors) {
        const Color32 grey(90, 90, 90, 255);
        mesh->SetColors32({grey, grey, grey, lastColor});
    }
    // The fourth corner belongs to the second triangle only, so the first stays uniform in every
    // case and a check that stopped after it would miss the difference.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Only meshes whose faces each have one colour and one normal may skip interpolating their colour.
TEST(GlResourcesTest, AMeshHasUniformFacesWhenEveryTriangleSharesItsCornersColourAndNormal) {
    const Color32 grey(90, 90, 90, 255);
    // About a hundredth of a degree off upright, so normals this close must still count as
    // different.
    const Vector3 tilted = Vector3(0.0f, 1.0f, 1e-4f).Normalized();
    struct Case {
        std::string Name;
        std::shared_ptr<Mesh> Geometry;
        bool Uniform;
    };
    // Uniform is asked of each triangle by itself: the box passes although its sides face
    // different ways.
    const std::vector<Case> cases{
        {"a box of flat faces", MeshBuilder::Box({1.0f, 2.0f, 1.0f}, Color32(200, 80, 60, 255)), true},
        {"one colour and normal", Quad(grey, Vector3::Up(), true, true), true},
        {"a corner of another colour", Quad(Color32(90, 90, 91, 255), Vector3::Up(), true, true), false},
        {"a corner's normal barely tilted", Quad(grey, tilted, true, true), false},
        {"no colours: white all over", Quad(grey, Vector3::Up(), false, true), true},
        {"no normals, a corner of another colour", Quad(Color32(0, 0, 0, 255), Vector3::Up(), true, false),
         false},
        {"neither", Quad(grey, Vector3::Up(), false, false), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasUniformFaces(*c.Geometry), c.Uniform) << c.Name;
    }
}

} // namespace
} // namespace platform::sdl
