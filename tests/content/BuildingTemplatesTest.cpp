/*
 * Checks that the building table and the building shapes fit together. Some tests instantiate the
 * models by template name and inspect their components; others build the shapes directly and
 * compare them with the table's levels, which shows a mismatch without needing an object. Both
 * ways draw their types, levels and tile sizes from the fixture's database, so a new building or
 * level is covered as soon as the type lists and the table hold it.
 */
#include "content/buildings/BuildingTemplates.h"

#include "ShippedBuildingTable.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingModel.h"
#include "buildings/BuildingPoints.h"
#include "buildings/BuildingSourceModel.h"
#include "content/buildings/BuildingShapes.h"
#include "content/buildings/BuildingTable.h"
#include "core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using BuildingTemplatesTest = ShippedBuildingTable;

TEST_F(BuildingTemplatesTest, EveryLookIsAModelWithAPickableColliderPointsAndNamedParts) {
    // Looked up once and required to exist, as each model's layer is compared with this number.
    const int layer = platform::LayerMask::NameToLayer(BuildingTemplates::kLayerName);
    ASSERT_GE(layer, 0);
    for (EntityType type : Entity::BuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        for (const auto& [number, level] : data->BuildingLevels()) {
            for (const BuildingLevel::Variant& variant : level->m_variants) {
                platform::GameObject* model = platform::Instantiate(variant.m_buildingPrefab, nullptr);
                ASSERT_NE(model, nullptr) << variant.m_buildingPrefab;
                EXPECT_EQ(model->GetLayer(), layer) << variant.m_buildingPrefab;
                EXPECT_EQ(model->GetTag(), "Building");
                auto* collider = model->GetComponent<platform::BoxCollider>();
                ASSERT_NE(collider, nullptr);
                EXPECT_GT(collider->Size().y, 0.0f);
                const auto* source = model->GetComponent<BuildingSourceModel>();
                ASSERT_NE(source, nullptr);
                EXPECT_FALSE(source->points.empty());
                EXPECT_NE(source->ground.Get(), nullptr);
                EXPECT_NE(model->GetComponent<BuildingPoints>(), nullptr);
                // The table refers to extra parts by position, so with 3 extras an index of 3 is
                // already past the end.
                for (int index : level->m_extraModelsIlluminated) {
                    EXPECT_LT(index, static_cast<int>(source->extra.size())) << variant.m_buildingPrefab;
                }
                // Removed at once, so that the models of all types, levels and looks do not pile
                // up in the scene during the loop.
                platform::DestroyImmediate(model);
            }
        }
    }
}

// The render control lights exactly the parts the table names, so the two must agree.
TEST_F(BuildingTemplatesTest, TheTableNamesEveryLitExtraPartOfItsModels) {
    for (EntityType type : Entity::BuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        for (const auto& [number, level] : data->BuildingLevels()) {
            // Builds the shape of look 0 at the building's own tile size; the table keeps one list
            // of lit parts per level, not per look.
            const BuildingShapes::Parts parts =
                BuildingShapes::Build(type, number, 0, data->m_tileSizeX, data->m_tileSizeY);
            std::vector<int32_t> lit;
            for (size_t i = 0; i < parts.Extras.size(); ++i) {
                if (parts.Extras[i].Illuminated) {
                    lit.push_back(static_cast<int32_t>(i));
                }
            }
            // The vectors are compared in order, and lit is filled in rising order. If extras 0
            // and 2 are lit, the table must say 0, 2; listing 2, 0 fails.
            EXPECT_EQ(level->m_extraModelsIlluminated, lit)
                << platform::EnumToString(type) << " level " << number;
        }
    }
}

// A level should look larger or richer than the one before, so an upgrade shows.
TEST_F(BuildingTemplatesTest, EachLevelOfAFamilyAddsToTheModel) {
    for (EntityType type : Entity::CardBuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        // Below any possible score, so that the first level passes and sets the mark for the next.
        int previousRichness = -1;
        for (int level = 1; level <= data->m_endLevel; ++level) {
            const BuildingShapes::Parts parts =
                BuildingShapes::Build(type, level, 0, data->m_tileSizeX, data->m_tileSizeY);
            // One score for detail, extra parts and height. 400 vertices, 2 extras and a height of
            // 1.5 give 400 + 200 + 150 = 750. A next level with 300 vertices, 3 extras and a
            // height of 2 gives 800 and passes, so a level may lose in one respect if it gains
            // more in the others.
            const int richness = parts.Main.Build("probe")->VertexCount() +
                                 static_cast<int>(parts.Extras.size()) * 100 +
                                 static_cast<int>(parts.Height * 100.0f);
            EXPECT_GT(richness, previousRichness) << platform::EnumToString(type) << " level " << level;
            previousRichness = richness;
        }
    }
}

// Looks whose ground plates are alike share one plate mesh, so the renderer draws those plates together;
// looks with a plate of another size or colour keep their own.
TEST_F(BuildingTemplatesTest, LooksShareTheGroundPlatesTheyHaveAlike) {
    // Returns the plate mesh of a look by template name. ASSERT cannot be used in a function that
    // returns a value, hence the EXPECT followed by an explicit return of an empty pointer. The
    // mesh is fetched before the model is destroyed, and the shared pointer keeps it alive
    // afterwards.
    const auto groundOf = [](const std::string& name) {
        platform::GameObject* model = platform::Instantiate(name, nullptr);
        EXPECT_NE(model, nullptr) << name;
        if (model == nullptr) {
            return std::shared_ptr<platform::Mesh>();
        }
        std::shared_ptr<platform::Mesh> mesh = model->GetComponent<BuildingSourceModel>()
                                                   ->ground->GetComponent<platform::MeshFilter>()
                                                   ->SharedMesh();
        platform::DestroyImmediate(model);
        return mesh;
    };
    // Held to the end of the test. The comparisons below are by address, and as long as this mesh
    // lives no new one can be made at the same address and pass for it.
    const auto first = groundOf("House1_L1_V0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(groundOf("House1_L3_V0"), first) << "another level";
    EXPECT_EQ(groundOf("House2_L1_V0"), first) << "another house";
    EXPECT_EQ(groundOf("Decoration1_L1_V0"), first) << "a grass plate of the same size";
    const auto concrete = groundOf("WorkplacePower1_L1_V0");
    ASSERT_NE(concrete, nullptr);
    EXPECT_NE(concrete, first) << "a plate of another colour or size";
    // Different pointers alone would also result if nothing were shared; different colours show
    // that these two plates have a reason to be separate.
    EXPECT_NE(concrete->Colors32(), first->Colors32());
}

TEST_F(BuildingTemplatesTest, AModelOfTheShippedTableUsesItsOwnTemplate) {
    const BuildingData* data = m_database->GetBuildingData(EntityType::WorkplacePower2);
    platform::GameObject* building = platform::GameObject::Create("Building");
    BuildingModel model;
    // Sets level 3, look 0 beneath a fresh object. The checks that follow go through what the
    // model itself reports, its height and points, and through the absence of errors in the log.
    EXPECT_FALSE(model.Set(*data, *data->GetBuildingLevel(3), 0, true, building->GetTransform()));
    EXPECT_GT(model.Height(), 0.5f);
    ASSERT_NE(model.Points(), nullptr);
    EXPECT_FALSE(model.Points()->empty());
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 0u);
}

} // namespace
