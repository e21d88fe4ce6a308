#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "dialogs/DialogBuildingStatus.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDDisaster.h"
#include "hud/HUDPictureInPicture.h"
#include "hud/HUDResourceBars.h"
#include "hud/UIController.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiConversions.h"
#include "support/LandOnVacantTile.h"
#include "support/MenuScenario.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Ufo.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::Vector2;

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.XMin())) + ", " +
           std::to_string(static_cast<int>(r.YMin())) + ")-(" + std::to_string(static_cast<int>(r.XMax())) +
           ", " + std::to_string(static_cast<int>(r.YMax())) + ")";
}

Rect Grown(const Rect& r, float by) {
    return Rect(r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by);
}

Rect ScreenRectOf(const platform::Component& component) {
    return platform::UiConversions::ScreenRect(*component.GetComponent<platform::RectTransform>());
}

// The shipped scene in a city past its tutorial: panels that point at something in the city (the building
// status and its looks, the saucer's panel) leave it in view, and the counters a panel changes stay
// uncovered, in both orientations.
class PanelClearanceTest : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        platform::Screen::SetResolution(Width(), Height());
        m_scenario.RunFrames(2);
    }
    void TearDown() override { platform::Screen::SetResolution(1280, 720); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool InWindow(Vector2 point) const {
        return point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(Width()) &&
               point.y <= static_cast<float>(Height());
    }

    // A HUD piece of the canvas by its name: the pieces hang straight from the canvas.
    static Rect HudPiece(const std::string& name) {
        const platform::Transform* canvas = HUDResourceBars::Instance->GetTransform()->Parent();
        for (std::size_t i = 0; i < canvas->ChildCount(); ++i) {
            const platform::Transform* child = canvas->GetChild(i);
            if (child->GetGameObject()->GetName() == name) {
                return ScreenRectOf(*child);
            }
        }
        ADD_FAILURE() << "no HUD piece " << name;
        return {};
    }

    // The pieces the player reads while a panel is open.
    static std::vector<std::pair<std::string, Rect>> Counters() {
        std::vector<std::pair<std::string, Rect>> counters;
        for (const char* name : {"Coins", "Gems", "HUDButtons", "VehicleCount", "Happiness", "LevelPower",
                                 "LevelFood", "LevelCarParts", "HUDNextCitizen"}) {
            counters.emplace_back(name, HudPiece(name));
        }
        return counters;
    }

    static Vector2 OnScreen(const platform::Transform& object) {
        const platform::Vector3 point = GameContext::MainCamera()->WorldToScreenPoint(object.Position());
        return {point.x, point.y};
    }

    menutest::MenuScenario m_scenario;
    int m_width = GetParam().first;
    int m_height = GetParam().second;
};

TEST_P(PanelClearanceTest, TheStatusAndLooksPanelsLeaveTheirBuildingAndTheCountersInView) {
    struct Case {
        const char* Name;
        EntityType Type;
        bool FirstLand;
    };
    // What the panel must leave uncovered: the first three counters (what buying and upgrading change).
    constexpr std::size_t kUncovered = 3;
    // A two-tile plant with its marker above it, at the resting zoom: the building stands clear of every
    // counter by this much.
    constexpr float kBuildingRadius = 70.0f;
    const Case cases[] = {{"status", EntityType::WorkplacePower1, false},
                          {"looks", EntityType::House1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Building* building = scenario::LandOnVacantTile(c.Type);
        ASSERT_NE(building, nullptr);
        m_scenario.RunFrames(30);
        m_scenario.RunFrameCalling([&] {
            if (c.FirstLand) {
                DialogBuildingStatus::Instance->ShowFirstLand(building);
            } else {
                DialogBuildingStatus::Instance->Show(building);
            }
        });
        m_scenario.RunFrames(120);
        ASSERT_TRUE(DialogBuildingStatus::Instance->IsOnScreen());
        EXPECT_EQ(DialogBuildingStatus::Instance->IsVariantSelectShowing(), c.FirstLand);
        const Rect panel = ScreenRectOf(*DialogBuildingStatus::Instance->m_dialogRoot);
        const Vector2 seen = OnScreen(*building->GetTransform());
        EXPECT_TRUE(InWindow(seen)) << seen.x << ", " << seen.y;
        EXPECT_FALSE(panel.Contains(seen))
            << "the building at " << seen.x << ", " << seen.y << " lies under the panel " << Describe(panel);
        const auto counters = Counters();
        for (std::size_t i = 0; i < counters.size(); ++i) {
            const auto& [name, rect] = counters[i];
            if (i < kUncovered) {
                EXPECT_FALSE(panel.Overlaps(rect))
                    << "the panel " << Describe(panel) << " covers " << name << " " << Describe(rect);
            }
            EXPECT_FALSE(Grown(rect, kBuildingRadius).Contains(seen))
                << "the building at " << seen.x << ", " << seen.y << " lies under " << name << " "
                << Describe(rect);
        }
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        m_scenario.RunFrames(40);
    }
}

// While the player is asked to tap the saucer, neither its own panel, the inset view nor the advisor sits on
// it; the saucer's own panels also leave the plant it drains in view.
TEST_P(PanelClearanceTest, TheSaucerStaysInViewBesideItsPanels) {
    constexpr float kSaucerRadius = 50.0f;
    Building* plant = scenario::LandOnVacantTile(EntityType::WorkplacePower1);
    ASSERT_NE(plant, nullptr);
    m_scenario.RunFrames(2);
    // Power in store keeps the saucer at the plant, draining it, while the prompt asks for taps.
    Resource::Instance->DirectAdd(ResourceType::Power, 60, true);
    Ufo& saucer = *DisasterManager::Instance->m_ufoDisaster.Get();
    m_scenario.RunFrameCalling([&saucer] { saucer.Attack(ResourceType::Power); });
    ASSERT_TRUE(m_scenario.RunUntil([] { return HUDDisaster::Instance->IsInUse(); }, 60));
    int seen = 0;
    for (int sample = 0; sample < 80 && HUDDisaster::Instance->IsInUse(); ++sample) {
        m_scenario.RunFrames(15);
        const Vector2 at = OnScreen(*saucer.GetTransform());
        // The prompt asks for a tap on the saucer: from then on it must be in the clear.
        if (!InWindow(at) || !HUDDisaster::Instance->m_actionsRoot->ActiveSelf()) {
            continue;
        }
        ++seen;
        const Rect body(at.x - kSaucerRadius, at.y - kSaucerRadius, 2.0f * kSaucerRadius,
                        2.0f * kSaucerRadius);
        // The saucer's own panels also leave its beam and the plant it drains in view.
        const Vector2 ground = OnScreen(*plant->GetTransform());
        const Rect attack = Rect::MinMaxRect(
            std::min(at.x, ground.x) - kSaucerRadius, std::min(at.y, ground.y) - kSaucerRadius,
            std::max(at.x, ground.x) + kSaucerRadius, std::max(at.y, ground.y) + kSaucerRadius);
        struct Cover {
            const char* Name;
            Rect Area;
            Rect Kept;
        };
        std::vector<Cover> covers = {{"the saucer's panel",
                                      ScreenRectOf(*HUDDisaster::Instance->m_titleRoot->GetTransform()),
                                      attack}};
        if (HUDPictureInPicture::Instance->IsOnScreen()) {
            covers.push_back(
                {"the inset view", ScreenRectOf(*HUDPictureInPicture::Instance->m_PIPImage), attack});
        }
        if (HUDAssistant::Instance->IsOnScreen()) {
            covers.push_back({"the advisor", ScreenRectOf(*HUDAssistant::Instance->m_panelRoot), body});
        }
        for (const Cover& cover : covers) {
            EXPECT_FALSE(cover.Area.Overlaps(cover.Kept))
                << cover.Name << " " << Describe(cover.Area) << " covers " << Describe(cover.Kept)
                << " around the saucer at " << at.x << ", " << at.y << " (sample " << sample << ")";
        }
    }
    EXPECT_GT(seen, 10) << "the saucer is in view while the player is asked to tap it";
}

// The saucer's warning stands in the advisor's top layout: it leaves every counter readable in either
// orientation, also when the screen turns while it shows (in portrait the counters fill the left column and
// the top row).
TEST_P(PanelClearanceTest, TheAdvisorsTopLayoutCoversNoCounter) {
    m_scenario.RunFrameCalling([] {
        HUDAssistant::Instance->ClearAll();
        HUDAssistant::Instance->QueueMessage(
            "UFO attack! Tap the UFO when it's shield comes down to defeat it!", HUDAssistant::Mode::Danger,
            HUDAssistant::Alignment::Top, nullptr, -1.0f, HUDAssistant::Overlay::Without,
            HUDAssistant::TextEntry::NewText);
    });
    m_scenario.RunFrames(90);
    const auto expectNoCounterCovered = [this] {
        ASSERT_TRUE(HUDAssistant::Instance->IsOnScreen());
        const Rect panel = ScreenRectOf(*HUDAssistant::Instance->m_panelRoot);
        EXPECT_TRUE(InWindow(panel.Min()) && InWindow(panel.Max())) << Describe(panel);
        auto counters = Counters();
        const platform::GameObject* clock = platform::GameObject::Find("ClockAndAge");
        ASSERT_NE(clock, nullptr);
        counters.emplace_back("ClockAndAge", ScreenRectOf(*clock->GetTransform()));
        for (const auto& [name, rect] : counters) {
            EXPECT_FALSE(panel.Overlaps(rect))
                << "the advisor " << Describe(panel) << " covers " << name << " " << Describe(rect);
        }
    };
    expectNoCounterCovered();
    if (Width() > Height()) {
        SCOPED_TRACE("turned to portrait");
        platform::Screen::SetResolution(Height(), Width());
        std::swap(m_width, m_height);
        m_scenario.RunFrames(30);
        expectNoCounterCovered();
    }
}

// The advisor's layouts at the bottom (the tutorial's first words stand there) leave the task button and the
// build buttons free to see and tap, in either orientation.
TEST_P(PanelClearanceTest, TheAdvisorsBottomLayoutsLeaveTheTaskAndBuildButtonsUncovered) {
    for (const HUDAssistant::Alignment alignment :
         {HUDAssistant::Alignment::Right, HUDAssistant::Alignment::Left, HUDAssistant::Alignment::Bottom}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        m_scenario.RunFrameCalling([alignment] {
            HUDAssistant::Instance->ClearAll();
            HUDAssistant::Instance->QueueMessage("Welcome to your new town!", HUDAssistant::Mode::Tip,
                                                 alignment, nullptr, -1.0f, HUDAssistant::Overlay::Without,
                                                 HUDAssistant::TextEntry::NewText);
        });
        m_scenario.RunFrames(90);
        ASSERT_TRUE(HUDAssistant::Instance->IsOnScreen());
        const Rect panel = ScreenRectOf(*HUDAssistant::Instance->m_panelRoot);
        EXPECT_TRUE(InWindow(panel.Min()) && InWindow(panel.Max())) << Describe(panel);
        for (const char* name : {"ButtonGoal", "HUDButtons"}) {
            const Rect button = HudPiece(name);
            EXPECT_FALSE(panel.Overlaps(button))
                << "the advisor " << Describe(panel) << " covers " << name << " " << Describe(button);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelClearanceTest,
                         testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return info.param.first > info.param.second ? "Landscape" : "Portrait";
                         });

} // namespace
