#include "RoadTestSupport.h"
#include "platform/scene/GameObject.h"
#include "render/GameMaterials.h"

#include <functional>
#include <string>
#include <utility>

namespace {

using road_test::RoadFixture;

// Runs an action from its own Update once armed: created before the roads, it acts in the middle of a
// frame, before their steps, as a placement routine or a disaster would.
class FrameAction : public platform::Component {
public:
    std::function<void()> Action;

protected:
    void Update() override {
        if (Action) {
            std::exchange(Action, nullptr)();
        }
    }
};

struct RestCase {
    const char* Name;
    std::function<void(Road&)> Change;
    // Whether the change shows in the look at the end of a frame (an edit of the model is stepped over).
    bool Shows = true;
    // What both roads are brought to, frames before the change.
    std::function<void(Road&)> Before = nullptr;
};

// Two finished city roads; `stepped` is kept from resting (an edit of its model every frame), so it is
// stepped every frame as every road used to be. The other rests and must look the same frame by frame.
class RoadRestTest : public RoadFixture, public ::testing::WithParamInterface<RestCase> {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        EnterCity();
        action = platform::GameObject::Create("Action")->AddComponent<FrameAction>();
        LayEntranceAndHighway();
        resting = Road::Spawn({65, 82});
        stepped = Road::Spawn({65, 81});
        for (int frame = 0; frame < 3; ++frame) {
            RunFrame();
        }
        ASSERT_TRUE(resting->IsCityRoad && stepped->IsCityRoad);
    }

    void RunFrame() {
        stepped->Model();
        engine.RunFrame();
    }

    void ExpectSameLook(int frame) const {
        const RoadModel& a = std::as_const(*resting).Model();
        const RoadModel& b = std::as_const(*stepped).Model();
        EXPECT_EQ(a.QuakeHeight, b.QuakeHeight) << "frame " << frame;
        EXPECT_EQ(a.TintColor, b.TintColor) << "frame " << frame;
        EXPECT_EQ(a.SunEnabled, b.SunEnabled) << "frame " << frame;
        EXPECT_EQ(a.Faded, b.Faded) << "frame " << frame;
    }

    FrameAction* action = nullptr;
    Road* resting = nullptr;
    Road* stepped = nullptr;
};

TEST_P(RoadRestTest, ARestingRoadLooksAsASteppedOneFromTheFrameItChanges) {
    if (GetParam().Before) {
        GetParam().Before(*resting);
        GetParam().Before(*stepped);
        for (int frame = 0; frame < 3; ++frame) {
            RunFrame();
        }
    }
    ASSERT_TRUE(resting->IsResting());
    action->Action = [&] {
        GetParam().Change(*resting);
        GetParam().Change(*stepped);
    };
    const RoadModel& look = std::as_const(*resting).Model();
    const float height = look.QuakeHeight;
    const platform::Color tint = look.TintColor;
    bool differed = false;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrame();
        ExpectSameLook(frame);
        differed = differed || look.QuakeHeight != height || look.TintColor != tint;
    }
    EXPECT_EQ(differed, GetParam().Shows);
}

const platform::Color kBuilding{0.1f, 0.2f, 0.9f, 0.5f};

INSTANTIATE_TEST_SUITE_P(
    Changes, RoadRestTest,
    ::testing::Values(RestCase{"Quake",
                               [](Road& road) {
                                   road.TriggerQuake(0.1f, 0.5f, 0.4f);
                               }},
                      RestCase{"QuakeAtOnce",
                               [](Road& road) {
                                   road.TriggerQuake(0.0f, 0.3f, 0.2f);
                               }},
                      RestCase{"PulsingConstruction",
                               [](Road& road) {
                                   road.SetUnderConstruction(kBuilding, true);
                               }},
                      RestCase{"Construction",
                               [](Road& road) {
                                   road.SetUnderConstruction(kBuilding, false);
                               }},
                      RestCase{"CutOffFromTheGate",
                               [](Road& road) {
                                   road.IsCityRoad = false;
                               }},
                      RestCase{"ReconnectedToTheGate", [](Road& road) { road.IsCityRoad = true; }, true,
                               [](Road& road) {
                                   road.IsCityRoad = false;
                               }},
                      RestCase{"ModelEdited", [](Road& road) { road.Model().QuakeHeight = 0.3f; }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RoadRestTest, AFinishedRoadRestsAgainOnceItsQuakeAndConstructionEnd) {
    resting->SetUnderConstruction(kBuilding, false);
    resting->TriggerQuake(0.0f, 0.2f, 0.3f);
    RunFrame();
    EXPECT_FALSE(resting->IsResting());
    resting->ClearUnderConstruction();
    for (int frame = 0; frame < 30; ++frame) {
        RunFrame();
    }
    EXPECT_TRUE(resting->IsResting());
    ExpectSameLook(0);
    EXPECT_EQ(std::as_const(*resting).Model().TintColor, GameMaterials::TintColorNoEffect);
}

} // namespace
