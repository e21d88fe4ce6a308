/*
 * Places the shipped building models in a scene, renders it through the desktop window fixture and
 * samples the captured picture to see that the models really show. A constant table says which
 * types stand in a row and at how many levels. Each test first builds a scene from up to four of
 * those rows and then takes and judges one shot, so the scene has to be complete before the
 * capture. The two halves share the sky colour: what the camera clears to is what the check counts
 * as uncovered.
 */
#include "content/buildings/BuildingTable.h"
#include "core/Entity.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopWindowFixture.h"
#include "platform/text/EnumNames.h"
#include "render/GameMaterials.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Vector3;

// Levels applies to each type in Types. One type at 5 levels fills columns 0 to 4, and so do five
// decorations at 1 level.
struct ShowcaseRow {
    std::vector<EntityType> Types;
    int Levels;
};

// One row per family: its first type at each of its levels, and the decorations side by side.
const std::vector<ShowcaseRow> kRows = {
    {{EntityType::House1}, 5},
    {{EntityType::WorkplacePower2}, 5},
    {{EntityType::WorkplaceFood2}, 5},
    {{EntityType::WorkplaceRoad1}, 5},
    {{EntityType::Recreation1}, 3},
    {{EntityType::Service1}, 3},
    {{EntityType::Attraction1}, 3},
    {{EntityType::Decoration1, EntityType::Decoration4, EntityType::Decoration6, EntityType::Decoration9,
      EntityType::Decoration10},
     1},
};

class BuildingShowcaseWindowTest : public platform::testing::DesktopWindowFixture {
protected:
    // Rows [first, first + 4) of the showcase, nearest row first.
    void BuildScene(size_t first) {
        platform::Log::SetConsoleEnabled(false);
        GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
        BuildingTable::Install();
        auto* sun = GameObject::Create("Sun")->AddComponent<platform::Light>();
        sun->Type = platform::LightType::Directional;
        sun->GetTransform()->SetRotation(platform::Quaternion::Euler(50.0f, -30.0f, 0.0f));
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->SetTag(platform::Camera::kMainCameraTag);
        // Five columns 3 apart span x 0 to 12, so x 6 centres the camera on them; z -5 puts it in
        // front of the nearest row at z 0.
        cameraObject->GetTransform()->SetPositionAndRotation({6.0f, 7.5f, -5.0f},
                                                             platform::Quaternion::Euler(42.0f, 0.0f, 0.0f));
        auto* camera = cameraObject->AddComponent<platform::Camera>();
        camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.55f, 0.7f, 0.85f, 1.0f});
        // The clamp to the table's end keeps a late start in range: from 4 it takes rows 4 to 7 of
        // the 8, from 6 it would take just 6 and 7.
        for (size_t row = first; row < std::min(first + 4, kRows.size()); ++row) {
            int column = 0;
            for (EntityType type : kRows[row].Types) {
                for (int level = 1; level <= kRows[row].Levels; ++level, ++column) {
                    // Template names join type, level and look, as in "House1_L1_V0"; the showcase
                    // takes look 0 throughout.
                    const std::string name =
                        platform::EnumToString(type) + "_L" + std::to_string(level) + "_V0";
                    GameObject* model = platform::Instantiate(name, nullptr);
                    ASSERT_NE(model, nullptr) << name;
                    model->GetTransform()->SetPosition(
                        {3.0f * static_cast<float>(column), 0.0f, 3.0f * static_cast<float>(row - first)});
                }
            }
        }
        platform::Log::SetConsoleEnabled(true);
    }

    // Not blank and well covered; the PNG is kept where CITYBUILDER_KEEP_SHOWCASE points for a look.
    void CheckShot(const std::string& name) {
        const platform::testing::PngImage image = RenderAndCapture(3, name);
        ASSERT_FALSE(image.Empty());
        if (const char* keep = std::getenv("CITYBUILDER_KEEP_SHOWCASE")) {
            std::filesystem::copy_file(TempPath(name), std::string(keep) + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        EXPECT_GT(image.DistinctColors(), 40) << "the models should shade into many colours";
        // Must equal the background colour set in BuildScene, or bare sky would count as covered.
        const platform::Color sky{0.55f, 0.7f, 0.85f, 1.0f};
        int covered = 0;
        int samples = 0;
        // Every tenth pixel in both directions is enough for a share of the view. A 1280 by 720
        // picture gives 128 * 72 = 9216 samples, of which more than 9216 / 20 = 460 must differ
        // from the sky.
        for (int y = 0; y < image.Height; y += 10) {
            for (int x = 0; x < image.Width; x += 10, ++samples) {
                covered += platform::testing::Near(image.At(x, y), sky, kTolerance) ? 0 : 1;
            }
        }
        EXPECT_GT(covered, samples / 20) << "the models should fill a good part of the view";
    }
};

TEST_F(BuildingShowcaseWindowTest, HomesAndWorkplacesDrawAtEachLevel) {
    BuildScene(0);
    CheckShot("building_showcase_1.png");
}

TEST_F(BuildingShowcaseWindowTest, LeisureServicesAttractionsAndDecorationsDrawAtEachLevel) {
    BuildScene(4);
    CheckShot("building_showcase_2.png");
}

} // namespace
