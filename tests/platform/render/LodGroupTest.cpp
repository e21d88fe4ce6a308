/*
 * Moves a building with three alternative boxes nearer and farther and checks which box is left
 * visible. Selection shows once a frame has rendered, so the tests go through PlaceAt, which moves
 * the root and runs one frame, and then read the result with Drawn. Forcing a level or destroying
 * the group is checked the same way.
 */
#include "platform/render/LodGroup.h"

#include "RenderTestScene.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::LodGroup;
using platform::MeshRenderer;

class LodGroupTest : public ::testing::Test {
protected:
    LodGroupTest() {
        m_camera = rendertest::MakeCamera("cam", {0, 0, 0});
        m_root = platform::GameObject::Create("building");
        m_root->GetTransform()->SetPosition({0, 0, 3});
        for (int level = 0; level < 3; ++level) {
            MeshRenderer* renderer = rendertest::MakeBox("lod" + std::to_string(level), {0, 0, 3});
            renderer->GetTransform()->SetParent(m_root->GetTransform());
            m_levels.push_back(renderer);
        }
        m_group = m_root->AddComponent<LodGroup>();
        // A unit box 1.15 units away fills half the height of a 60 degree view.
        m_group->SetLods({{0.5f, {m_levels[0]}}, {0.2f, {m_levels[1]}}, {0.05f, {m_levels[2]}}});
    }

    // Which levels were drawn in the last frame.
    std::vector<bool> Drawn() const {
        std::vector<bool> drawn;
        for (const MeshRenderer* renderer : m_levels) {
            drawn.push_back(renderer->IsVisible());
        }
        return drawn;
    }

    void PlaceAt(float distance) {
        m_root->GetTransform()->SetPosition({0, 0, distance});
        m_engine.RunFrame();
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // fixture does not delete the raw pointers below.
    platform::Engine m_engine;
    platform::Camera* m_camera = nullptr;
    platform::GameObject* m_root = nullptr;
    std::vector<MeshRenderer*> m_levels;
    LodGroup* m_group = nullptr;
};

TEST_F(LodGroupTest, SelectsByScreenHeight) {
    EXPECT_EQ(m_group->LodCount(), 3);
    EXPECT_FLOAT_EQ(m_group->Size(), 1.0f);
    struct Step {
        float Distance;
        int Level;
        std::vector<bool> Drawn;
    };
    // A unit box at distance d covers about 1 / (1.155 * d) of a 60 degree view's height: 0.58 at
    // 1.5, 0.29 at 3, 0.087 at 10 and 0.029 at 30. Against the limits 0.5, 0.2 and 0.05 that
    // selects levels 0, 1, 2 and none, reported as -1.
    const Step steps[] = {{1.5f, 0, {true, false, false}},
                          {3.0f, 1, {false, true, false}},
                          {10.0f, 2, {false, false, true}},
                          {30.0f, -1, {false, false, false}}};
    for (const Step& step : steps) {
        PlaceAt(step.Distance);
        EXPECT_EQ(m_group->LastSelectedLod(), step.Level) << "at " << step.Distance;
        EXPECT_EQ(Drawn(), step.Drawn) << "at " << step.Distance;
        EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), step.Level >= 0 ? 1 : 0);
    }
}

TEST_F(LodGroupTest, ForcedLevelWinsUntilAutomaticAgain) {
    m_group->ForceLod(2);
    PlaceAt(1.5f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{false, false, true}));
    // Clamps to level 2, which stays drawn at 30, where automatic choice would draw nothing.
    m_group->ForceLod(7);
    PlaceAt(30.0f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{false, false, true})) << "a level past the last is clamped";
    m_group->ForceLod(LodGroup::kAutomatic);
    PlaceAt(1.5f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{true, false, false}));
}

TEST_F(LodGroupTest, RenderersOutlivingTheGroupDrawNormally) {
    platform::DestroyImmediate(m_group);
    // m_group now points to a destroyed object and must not be used. At 30 the group would have
    // hidden all three boxes.
    PlaceAt(30.0f);
    EXPECT_EQ(Drawn(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_levels[0]->GetLodGroup(), nullptr);
}

} // namespace
