#include "content/buildings/LowPolyMesh.h"

#include "ShippedBuildingTable.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "content/buildings/BuildingShapes.h"
#include "core/Entity.h"
#include "platform/render/Mesh.h"
#include "platform/text/EnumNames.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Color32;
using platform::Vector3;

constexpr Color32 kGrey{128, 128, 128, 255};

// Triangles looking straight down with a corner below `height`.
int DownwardFaces(const platform::Mesh& mesh, float height = 1e9f) {
    int faces = 0;
    const std::vector<int>& triangles = mesh.Triangles();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const auto corner = static_cast<size_t>(triangles[i]);
        faces += mesh.Normals()[corner].y < -0.999f && mesh.Vertices()[corner].y < height ? 1 : 0;
    }
    return faces;
}

// Every shape's underside, low and high, with the faces it must keep either way.
TEST(LowPolyMeshTest, LeavesOutOnlyTheUndersidesTheCameraCannotSee) {
    struct Case {
        const char* Name;
        void (*Add)(LowPolyMesh&, float y);
        int Triangles;
        int Underside;
    };
    const Case cases[] = {
        {"box",
         [](LowPolyMesh& m, float y) {
             m.Box({0, y, 0}, {1, 1, 1}, kGrey);
         },
         12, 2},
        {"prism",
         [](LowPolyMesh& m, float y) {
             m.Frustum({0, y, 0}, 0.5f, 0.5f, 1, 8, kGrey);
         },
         28, 6},
        {"cone",
         [](LowPolyMesh& m, float y) {
             m.Frustum({0, y, 0}, 0.5f, 0.0f, 1, 6, kGrey);
         },
         10, 4},
        {"gable",
         [](LowPolyMesh& m, float y) {
             m.Gable({0, y, 0}, {1, 0.5f, 1}, true, kGrey);
         },
         6, 0},
    };
    const float above = LowPolyMesh::kLowestEye + 0.1f;
    for (const Case& c : cases) {
        for (const float y : {0.0f, 0.04f, LowPolyMesh::kLowestEye - 0.1f, above}) {
            LowPolyMesh kept;
            LowPolyMesh open(LowPolyMesh::Undersides::LeftOut);
            c.Add(kept, y);
            c.Add(open, y);
            const std::shared_ptr<platform::Mesh> keptMesh = kept.Build("kept");
            const std::shared_ptr<platform::Mesh> openMesh = open.Build("open");
            const std::string at = std::string(c.Name) + " at " + std::to_string(y);
            EXPECT_EQ(keptMesh->TriangleCount(), c.Triangles) << at;
            EXPECT_EQ(DownwardFaces(*keptMesh), c.Underside) << at;
            const int left = y < above ? c.Triangles - c.Underside : c.Triangles;
            EXPECT_EQ(openMesh->TriangleCount(), left) << at;
            EXPECT_EQ(openMesh->VertexCount(), static_cast<int>(openMesh->Normals().size())) << at;
        }
    }
}

// The side walls stay whole: dropping the underside must not take a side face that only leans down.
TEST(LowPolyMeshTest, AFrustumWideningUpwardsKeepsItsLeaningSides) {
    LowPolyMesh open(LowPolyMesh::Undersides::LeftOut);
    open.Frustum({0, 0, 0}, 0.1f, 0.5f, 0.2f, 8, kGrey);
    const std::shared_ptr<platform::Mesh> mesh = open.Build("funnel");
    // Eight sides of two triangles and the top; the bottom fan is gone.
    EXPECT_EQ(mesh->TriangleCount(), 8 * 2 + 6);
    EXPECT_EQ(DownwardFaces(*mesh), 0);
}

using BuildingShapesTest = ShippedBuildingTable;

// Models and ground plates stand still, so they carry no face the camera could only see from behind; the
// parts that turn keep theirs, since a turn can show an underside.
TEST_F(BuildingShapesTest, StandingPartsHaveNoUndersideAndTurningPartsKeepTheirs) {
    for (EntityType type : Entity::BuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        for (const auto& [number, level] : data->BuildingLevels()) {
            BuildingShapes::Parts parts =
                BuildingShapes::Build(type, number, 0, data->m_tileSizeX, data->m_tileSizeY);
            const std::string look = platform::EnumToString(type) + " level " + std::to_string(number);
            const float eye = LowPolyMesh::kLowestEye;
            EXPECT_EQ(DownwardFaces(*parts.Main.Build("main"), eye), 0) << look;
            EXPECT_EQ(DownwardFaces(*parts.Ground.Build("ground"), eye), 0) << look;
            for (BuildingShapes::Extra& extra : parts.Extras) {
                EXPECT_GT(DownwardFaces(*extra.Mesh.Build(extra.Name)), 0) << look << " " << extra.Name;
            }
        }
    }
}

} // namespace
