/*
 * Checks which look a BuildingModel chooses, where it places it and which renderer calls it makes.
 * The fixture registers two small templates and replaces the renderer factory with one that
 * records calls by name. A test builds the model through SetModel, changes its public fields and
 * calls ApplySettings, then compares the recorded calls or the resulting transforms. The factory,
 * templates, current session and console logging are global, so TearDown puts them back.
 */
#include "buildings/BuildingModel.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "buildings/BuildingModelRenderer.h"
#include "buildings/BuildingSourceModel.h"
#include "core/Session.h"
#include "core/Utils.h"
#include "platform/render/LodGroup.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

// Records every controller call by name so a test can check which were made and in what order.
class RecordingRenderer : public BuildingModelRenderer {
public:
    // The list belongs to the fixture, so it must outlive the renderer that writes to it.
    explicit RecordingRenderer(std::vector<std::string>& calls) : m_calls(calls) {}

    void SetOpaque(bool) override { m_calls.push_back("SetOpaque"); }
    void SetInvisible(bool) override { m_calls.push_back("SetInvisible"); }
    // Both arguments are recorded because the draw mode test depends on them: fading the model
    // without its ground reads SetFaded(true,false).
    void SetFaded(bool faded, GroundPlate ground) override {
        m_calls.push_back(std::string("SetFaded(") + (faded ? "true" : "false") +
                          (ground == GroundPlate::Included ? ",true)" : ",false)"));
    }
    void SetNoEffects(bool on) override {
        m_calls.push_back(on ? "SetNoEffects(true)" : "SetNoEffects(false)");
    }
    void SetOutline(int) override { m_calls.push_back("SetOutline"); }
    void SetShadowReceiver(bool) override { m_calls.push_back("SetShadowReceiver"); }
    void SetShadowCaster(bool) override { m_calls.push_back("SetShadowCaster"); }
    void SetVisible(bool, GroundPlate) override { m_calls.push_back("SetVisible"); }
    void SetSunEnabled(bool) override { m_calls.push_back("SetSunEnabled"); }
    void SetTintColor(platform::Color) override { m_calls.push_back("SetTintColor"); }
    void SetTintColor_I(platform::Color) override { m_calls.push_back("SetTintColor_I"); }
    void SetTintColor_I_T(platform::Color) override { m_calls.push_back("SetTintColor_I_T"); }
    void SetTintColor_T(platform::Color) override { m_calls.push_back("SetTintColor_T"); }
    void SetIllumColor1(platform::Color) override { m_calls.push_back("SetIllumColor1"); }
    void SetIllumColor2(platform::Color) override { m_calls.push_back("SetIllumColor2"); }
    void SetAlpha(float) override { m_calls.push_back("SetAlpha"); }
    void SetAlpha_I(float) override { m_calls.push_back("SetAlpha_I"); }
    void SetAlpha_I_T(float) override { m_calls.push_back("SetAlpha_I_T"); }
    void SetAlpha_T(float) override { m_calls.push_back("SetAlpha_T"); }
    // Recorded under a shorter name; the expected lists use it as the closing entry of each apply.
    void UpdateMaterialProperties() override { m_calls.push_back("Update"); }

private:
    std::vector<std::string>& m_calls;
};

class BuildingModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        // The label child is required, as the tests look for a text mesh below the box and check
        // what was written to it.
        platform::TemplateLibrary::Register("TestGreybox", [] {
            platform::GameObject* box = platform::GameObject::Create("Greybox");
            platform::GameObject::Create("Label", box->GetTransform())->AddComponent<platform::TextMesh>();
            return box;
        });
        // Height 2 with a ground slab, as a real template is authored.
        platform::TemplateLibrary::Register("TestTower", [] {
            platform::GameObject* root = platform::GameObject::Create("Tower");
            auto* source = root->AddComponent<BuildingSourceModel>();
            source->height = 2.0f;
            source->points = {{0.1f, 0.0f, 0.2f}};
            source->ground = platform::GameObject::Create("Slab", root->GetTransform());
            auto* lod = root->AddComponent<platform::LodGroup>();
            // Three levels of detail make 2 the last index, which the placement test expects back
            // from LODIndexNull.
            lod->SetLods({{0.5f, {}}, {0.2f, {}}, {0.05f, {}}});
            return root;
        });
        auto* database = platform::GameObject::Create("BuildingDatabase")->AddComponent<BuildingDatabase>();
        database->m_prefabGreybox = "TestGreybox";
        // Installed before the first SetModel so that no real renderer is made. It also keeps a
        // copy of the setup, which lets tests see what the model asked for.
        BuildingModelRenderer::Create = [this](const BuildingModelRenderer::Setup& setup) {
            m_lastSetup = setup;
            return std::make_unique<RecordingRenderer>(m_calls);
        };
        m_data = platform::GameObject::Create("Type")->AddComponent<BuildingData>();
        m_data->m_title = "Hut";
        m_data->m_tileSizeX = 2;
        m_data->m_tileSizeY = 3;
        m_level =
            platform::GameObject::Create("Level2", m_data->GetTransform())->AddComponent<BuildingLevel>();
        // The number appears in the second line of the grey box label.
        m_level->Init(2);
        m_parent = platform::GameObject::Create("Building")->GetTransform();
    }

    void TearDown() override {
        // The factory captures this fixture, so leaving it in place would let a later test call
        // into a destroyed object.
        BuildingModelRenderer::Create = nullptr;
        platform::TemplateLibrary::Remove("TestGreybox");
        platform::TemplateLibrary::Remove("TestTower");
        // Repeats the reset for a test that ends early, since a session local to that test is
        // already gone by now.
        Session::SetCurrent(m_previousSession);
        platform::Log::SetConsoleEnabled(true);
    }

    // True means that a grey box was built, false that a variant's template was used.
    bool SetModel(int variant = 0, bool isCard = true) {
        return m_model.Set(*m_data, *m_level, variant, isCard, m_parent);
    }

    platform::Transform* Root() const { return m_model.RootObject()->GetTransform(); }

    // The controller calls of one apply after `change`.
    std::vector<std::string> CallsOfApply() {
        // Drops what earlier calls recorded, so the list returned belongs to this apply alone.
        m_calls.clear();
        m_model.ApplySettings();
        return m_calls;
    }

    platform::Engine m_engine;
    std::vector<std::string> m_calls;
    BuildingModelRenderer::Setup m_lastSetup;
    BuildingData* m_data = nullptr;
    BuildingLevel* m_level = nullptr;
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    platform::Transform* m_parent = nullptr;
    // Declared last and so destroyed first, while the engine and the call list are still there.
    BuildingModel m_model;
};

TEST_F(BuildingModelTest, TheGreyBoxOfATwoByThreeBuildingIsScaledRaisedAndLabelled) {
    // The short title reaches the size limit and the long one has to shrink, so both branches of
    // the label scaling are run.
    for (const std::string title : {"I", "A remarkably long name for a building"}) {
        m_data->m_title = title;
        ASSERT_TRUE(SetModel());
        // Each side is 0.1 shorter than its tiles: 2 becomes 1.9 and 3 becomes 2.9. The box is
        // raised by half its thickness of 0.0625, which puts its underside at zero.
        EXPECT_EQ(Root()->LocalScale(), Vector3(1.9f, 0.0625f, 2.9f));
        EXPECT_EQ(Root()->LocalPosition(), Vector3(0.0f, 0.03125f, 0.0f));
        EXPECT_EQ(Root()->Parent(), m_parent);
        auto* label = m_model.RootObject()->GetComponentInChildren<platform::TextMesh>();
        EXPECT_EQ(label->Text(), title + "\nLevel 2");
        platform::Transform* at = label->GetTransform();
        // The edge of the box is at 0.5 in its own space. Dividing by 2.9 turns a margin of 0.05
        // world units into that space.
        EXPECT_EQ(at->LocalPosition(), Vector3(0.0f, 0.6f, 0.5f - 0.05f / 2.9f));
        EXPECT_EQ(at->LocalRotation(), platform::Quaternion::Euler(90.0f, 0.0f, 180.0f));
        // The width is measured on the title alone, without the level line that was checked above.
        label->SetText(title);
        const float width = Utils::GetWidth(*label);
        // In world space the label is min(0.95 sx / w, 1) wide per unit, whichever branch sets it.
        const float worldScale = at->LocalScale().x * 1.9f;
        // The title may fill 0.95 * 1.9 = 1.805 units. One that is 3.61 wide is halved, and one
        // narrower than 1.805 stays at 1 and is not enlarged.
        EXPECT_NEAR(worldScale, std::min(0.95f * 1.9f / width, 1.0f), 1e-5f) << title;
        // The box is scaled unevenly, so the label divides by a different side on each axis to
        // keep its letters in proportion.
        EXPECT_NEAR(at->LocalScale().y * 2.9f, worldScale, 1e-5f) << title;
        EXPECT_FLOAT_EQ(m_model.Height(), 1.0f);
        EXPECT_EQ(m_model.Points(), nullptr);
        EXPECT_TRUE(m_lastSetup.IsGreybox);
        EXPECT_FALSE(m_lastSetup.UsesChromaKeys);
    }
}

TEST_F(BuildingModelTest, AnEmptyTitleLeavesTheLabelAtUnitSizeInsteadOfDividingByZero) {
    m_data->m_title.clear();
    ASSERT_TRUE(SetModel());
    auto* label = m_model.RootObject()->GetComponentInChildren<platform::TextMesh>();
    // These scales only cancel those of the box: 1 / 1.9 times 1.9 is 1 in world space.
    EXPECT_EQ(label->GetTransform()->LocalScale(), Vector3(1.0f / 1.9f, 1.0f / 2.9f, 1.0f));
}

TEST_F(BuildingModelTest, TheLookIsTheClampedVariantsTemplateUnlessGreyBoxesAreForced) {
    m_level->m_variants = {{"TestTower", true, nullptr, 0}};
    EXPECT_FALSE(SetModel(0));
    EXPECT_EQ(m_model.RootObject()->GetName(), "Tower");
    EXPECT_TRUE(m_lastSetup.UsesChromaKeys);
    // This differs from BuildingLevel::GetVariant, which returns null for such an index.
    EXPECT_FALSE(SetModel(3)) << "an index past the level's own looks is clamped to them";

    Session forcing(false, false, GameSlot::User1, GameSlot::User1, true);
    // The session is a local object, so it must be replaced as the current one before this test
    // returns.
    Session::SetCurrent(&forcing);
    EXPECT_TRUE(SetModel(0, true));
    EXPECT_FALSE(SetModel(0, false)) << "only card buildings are forced";
    // Put back here and not only in TearDown, so the grey boxes below come from the variants and
    // not from forcing.
    Session::SetCurrent(m_previousSession);

    m_level->m_variants = {{"", true, nullptr, 0}};
    EXPECT_TRUE(SetModel(0));
    m_level->m_variants.clear();
    EXPECT_TRUE(SetModel(0));
    platform::LogCapture log;
    m_level->m_variants = {{"NoSuchTemplate", false, nullptr, 0}};
    // A template name that is not registered still yields a usable model, and the missing name is
    // reported as an error.
    EXPECT_TRUE(SetModel(0));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no model template NoSuchTemplate for None"));
}

TEST_F(BuildingModelTest, SetPushesEverythingOnceAndAnApplyOnlyWhatChanged) {
    SetModel();
    // A fresh model has nothing pushed yet, so each setter is called once even though the fields
    // hold their defaults.
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"SetOpaque", "SetFaded(false,false)", "SetNoEffects(false)",
                                        "SetOutline", "SetShadowReceiver", "SetShadowCaster", "SetVisible",
                                        "SetSunEnabled", "SetTintColor", "SetTintColor_I", "SetTintColor_I_T",
                                        "SetTintColor_T", "SetIllumColor1", "SetIllumColor2", "SetAlpha",
                                        "SetAlpha_I", "SetAlpha_I_T", "SetAlpha_T", "Update"}));
    // The closing update is made even when no value changed.
    EXPECT_EQ(CallsOfApply(), std::vector<std::string>{"Update"});

    m_model.TintColor = platform::Color(1.0f, 0.0f, 0.0f, 0.5f);
    m_model.Alpha_T = 0.25f;
    m_model.OutlineIndex = 2;
    // The calls come in the fixed order of the full push, not in the order of the assignments: the
    // outline was set last and is sent first.
    EXPECT_EQ(CallsOfApply(),
              (std::vector<std::string>{"SetOutline", "SetTintColor", "SetAlpha_T", "Update"}));
    // Writing an equal value again each frame is no change, since values are compared with those
    // last pushed.
    for (int frame = 0; frame < 3; ++frame) {
        m_model.TintColor = platform::Color(1.0f, 0.0f, 0.0f, 0.5f);
        EXPECT_EQ(CallsOfApply(), std::vector<std::string>{"Update"});
    }
}

TEST_F(BuildingModelTest, DrawModeChangesLeaveTheOldStateBeforeEnteringTheNew) {
    SetModel();
    struct Step {
        BuildingModel::ModelDrawMode Mode;
        bool Ground;
        std::vector<std::string> Calls;
    };
    using Mode = BuildingModel::ModelDrawMode;
    // Calls keep the order of the full push: opacity, then fade, then effects. So going from Faded
    // to Clipped hides the model before the fade is switched off, and going back makes it opaque
    // before it fades. Modes that are neither left nor entered cause no call.
    const Step steps[] = {
        {Mode::Faded, true, {"SetFaded(true,true)", "Update"}},
        {Mode::Clipped, false, {"SetInvisible", "SetFaded(false,false)", "Update"}},
        {Mode::Faded, false, {"SetOpaque", "SetFaded(true,false)", "Update"}},
        {Mode::NoEffects, false, {"SetFaded(false,false)", "SetNoEffects(true)", "Update"}},
        {Mode::Normal, false, {"SetNoEffects(false)", "Update"}},
        {Mode::Normal, false, {"Update"}},
    };
    // The steps form a chain: each expected list depends on the mode the previous step left
    // behind, so they cannot be reordered alone.
    for (const Step& step : steps) {
        m_model.DrawMode = step.Mode;
        m_model.FadeIncludesGround = step.Ground;
        EXPECT_EQ(CallsOfApply(), step.Calls) << static_cast<int>(step.Mode);
    }
    m_model.DrawMode = Mode::Faded;
    m_model.ApplySettings();
    m_calls.clear();
    m_model.Clear();
    // Clearing a faded model takes the fade back, without a final update.
    EXPECT_EQ(m_calls, std::vector<std::string>{"SetFaded(false,false)"});
}

TEST_F(BuildingModelTest, AStretchGrowsTheModelUpFromItsBaseWhileTheGroundKeepsItsThickness) {
    m_level->m_variants = {{"TestTower", false, nullptr, 0}};
    SetModel();
    ASSERT_FLOAT_EQ(m_model.Height(), 2.0f);
    platform::Transform* ground = m_model.GroundTransform();
    ASSERT_NE(ground, nullptr);
    struct Case {
        float Stretch;
        float ScaleY;
        float RootY;
        float GroundScaleY;
    };
    // The stretch is in units of height, so 0.5 on a model 2 high gives 1 + 0.5 / 2 = 1.25. The
    // root sinks by 0.125 for each whole unit of extra scale, here 0.125 * 0.25 = 0.03125. The
    // ground gets the inverse scale, 1 / 1.25 = 0.8. The last row returns to rest, which shows
    // that stretches do not add up.
    const Case cases[] = {
        {0.5f, 1.25f, -0.03125f, 0.8f},
        {2.0f, 2.0f, -0.125f, 0.5f},
        {0.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        m_model.StretchHeight = c.Stretch;
        m_model.ApplySettings();
        EXPECT_FLOAT_EQ(Root()->LocalScale().y, c.ScaleY) << c.Stretch;
        EXPECT_FLOAT_EQ(Root()->LocalPosition().y, c.RootY) << c.Stretch;
        EXPECT_FLOAT_EQ(ground->LocalScale().y, c.GroundScaleY) << c.Stretch;
        // The ground's offset is scaled by its parent: 0.025 * 1.25 = 0.03125, exactly what the
        // root sank.
        EXPECT_NEAR(ground->LocalPosition().y * c.ScaleY, -c.RootY, 1e-6f) << "the ground stays where it was";
    }
    m_model.StretchHeight = 0.5f;
    m_model.ApplySettings();
    m_model.LocalPosition = {1.0f, 0.0f, 0.0f};
    m_model.QuakeHeight = 0.25f;
    m_model.ApplySettings();
    // Position, quake and stretch offsets are added together, giving a height of 0.21875.
    EXPECT_EQ(Root()->LocalPosition(), Vector3(1.0f, 0.25f - 0.03125f, 0.0f));
}

TEST_F(BuildingModelTest, PlacementLodAndLocalMatrixFollowTheDesiredValues) {
    m_level->m_variants = {{"TestTower", false, nullptr, 0}};
    SetModel();
    ASSERT_TRUE(m_model.HasLODs());
    EXPECT_EQ(m_model.LODIndexNull(), 2);
    auto* lod = m_model.RootObject()->GetComponent<platform::LodGroup>();
    EXPECT_EQ(lod->ForcedLod(), BuildingModel::LODIndexAuto);
    m_model.LODIndex = 2;
    m_model.ApplySettings();
    EXPECT_EQ(lod->ForcedLod(), 2);

    m_model.LocalPosition = {0.0f, 0.0f, 2.0f};
    m_model.LocalScale = {2.0f, 1.0f, 1.0f};
    m_model.LocalRotation = platform::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    m_model.ApplySettings();
    EXPECT_EQ(Root()->LocalScale(), Vector3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(Root()->LocalRotation(), m_model.LocalRotation);
    // Scaling comes first, then rotation, then the move: (1, 0, 0) becomes (2, 0, 0), turns to (0,
    // 0, -2) and is moved by 2 to the origin. Another order would end elsewhere.
    EXPECT_EQ(m_model.LocalMatrix().MultiplyPoint3x4({1.0f, 0.0f, 0.0f}), Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(m_model.Points(), nullptr);
    EXPECT_EQ(m_model.Points()->size(), 1u);
}

TEST_F(BuildingModelTest, AnEmptyModelIgnoresApplyAnimateAndClear) {
    // Set is not called on this model, so it has no root and no renderer, and a changed field has
    // nowhere to go.
    BuildingModel empty;
    empty.TintColor = platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
    empty.ApplySettings();
    empty.Animate(true);
    empty.Clear();
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(m_calls.empty());
}

} // namespace
