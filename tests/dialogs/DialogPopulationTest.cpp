/*
 * Shows the population dialog in its two forms, for a new citizen and for the countdown to the
 * next one, and checks its bar, title, badge, cards and closing. A test sets the state first,
 * through the population, the game level, the next level's card list or the time of the next
 * arrival, and only then opens the dialog. Frames are then run by hand, 60 to a second, so that
 * the animation and countdown can be checked at known moments. The dialog and the spawner are
 * shared instances, so whatever a loop leaves open or timed carries into its next round.
 */
#include "dialogs/DialogPopulation.h"

#include "buildings/BuildingDatabase.h"
#include "dialogs/UICard.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/dialogs/ProgressDialogsFixture.h"
#include "vehicles/CitySession.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DialogPopulationTest : public ProgressDialogsFixture {
protected:
    static DialogPopulation& Dialog() { return *DialogPopulation::Instance; }
    // The filled share of the bar, where 1.0 is a full bar.
    static float Bar() { return BarOf(*Dialog().m_fill, Dialog().m_fillWidth); }

    // The dialog is shown from inside a frame. A failed ASSERT here ends only this helper, and the
    // calling test runs on.
    void Open(bool newCitizen) {
        m_scenario.RunFrameCalling([newCitizen] { DialogPopulation::Show(newCitizen); });
        ASSERT_TRUE(Dialog().IsInUse());
    }

    // Names are read in widget order, and a hidden widget is skipped whatever text it still holds.
    static std::vector<std::string> ShownCards() {
        std::vector<std::string> names;
        for (const auto& card : Dialog().m_cards) {
            if (card->GetGameObject()->ActiveSelf()) {
                names.push_back(card->Name->GetText());
            }
        }
        return names;
    }

    // The next arrival `secs` from now; 0 leaves none timed. A timed arrival runs on only in Normal mode,
    // and with the mode off no new one is drawn.
    static void TimeNextArrival(double secs) {
        SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
        spawner.m_spawnMode =
            secs > 0.0 ? SpawnerCitizenVehicles::SpawnMode::Normal : SpawnerCitizenVehicles::SpawnMode::Off;
        // The time is a point on the session's clock while the span is a length, and both describe
        // one arrival: 3.5 gives now + 3.5 and a span of 3.5.
        spawner.SetTimeOfNextArrival(secs > 0.0 ? CitySession::LifeTimeNow() + secs : 0.0);
        spawner.SetEnRouteTimeSpan(static_cast<float>(secs));
    }
};

// Level 1 needs 10 citizens and level 2 needs 20.
TEST_F(DialogPopulationTest, TheBarStartsWhereThePopulationStoodAndEndsAtItsShareOfTheWayToTheNextLevel) {
    // The share is (population - 10) / (20 - 10), so 13 stands at 0.3. At 10 it would be 0, yet
    // the bar shows 0.05. A new citizen's bar starts from one fewer, 12 or 0.2, and is halfway at
    // 0.25 after one of its two seconds.
    const struct {
        const char* Title;
        bool NewCitizen;
        int Population;
        float Start;
        float AfterOneSecond;
        float End;
        int BusyFrames;
    } cases[] = {
        {"the countdown form at the threshold", false, 10, 0.05f, 0.05f, 0.05f, 1},
        {"a new citizen from 12 to 13", true, 13, 0.2f, 0.25f, 0.3f, 120},
        {"the countdown form at 13", false, 13, 0.3f, 0.3f, 0.3f, 1},
    };
    for (const auto& c : cases) {
        SetPopulation(c.Population);
        Open(c.NewCitizen);
        EXPECT_NEAR(Bar(), c.Start, 1e-4f) << c.Title;
        EXPECT_TRUE(Dialog().IsBusy()) << c.Title;
        EXPECT_EQ(Dialog().m_vehiclesElement->GetText(), "x" + std::to_string(c.Population)) << c.Title;
        // The refused close takes one frame and 59 more follow, which makes the full second and
        // explains why the count below starts at 60.
        if (c.BusyFrames > 1) {
            m_scenario.RunFrameCalling([] { Dialog().OnButtonClose(); });
            EXPECT_TRUE(Dialog().IsInUse()) << c.Title << ": closing is refused while busy";
            m_scenario.RunFrames(59);
            EXPECT_NEAR(Bar(), c.AfterOneSecond, 0.005f) << c.Title;
            int frames = 60;
            // The limit of 300 frames turns a dialog that stays busy into a failure instead of an
            // endless loop.
            while (Dialog().IsBusy() && frames < 300) {
                m_scenario.RunFrames(1);
                ++frames;
            }
            EXPECT_NEAR(frames, c.BusyFrames, 2) << c.Title;
        }
        // A bar that does not move is busy only around its opening, so a single further frame must
        // release the dialog.
        m_scenario.RunFrames(1);
        EXPECT_FALSE(Dialog().IsBusy()) << c.Title;
        EXPECT_NEAR(Bar(), c.End, 1e-4f) << c.Title;
        if (Dialog().IsInUse()) {
            CloseTop();
        }
        EXPECT_FALSE(Dialog().IsInUse()) << c.Title;
    }
}

TEST_F(DialogPopulationTest, TheFormsShowTheLevelBadgeOrTheCountdownIcon) {
    SetPopulation(12);
    Open(true);
    EXPECT_EQ(Dialog().m_titleElement->GetText(), "Village");
    EXPECT_EQ(Dialog().m_levelElement->GetText(), "LVL 1");
    EXPECT_TRUE(Dialog().m_titleLevel->ActiveSelf());
    EXPECT_FALSE(Dialog().m_populationIcon->ActiveSelf());
    EXPECT_EQ(Dialog().m_populationText->GetText(),
              "Reach a population of <color=#FFD706FF>20 Citizens</color> to unlock:");
    // The bar runs for about 120 frames and closing is refused until it ends, so 150 frames pass
    // before the dialog is closed.
    m_scenario.RunFrames(150);
    CloseTop();

    TimeNextArrival(100.0);
    Open(false);
    // By now slightly less than 100 seconds remain, and the title still has to say 1 min 40 sec
    // because seconds are rounded up.
    m_scenario.RunFrames(1);
    EXPECT_FALSE(Dialog().m_titleLevel->ActiveSelf());
    EXPECT_TRUE(Dialog().m_populationIcon->ActiveSelf());
    EXPECT_EQ(Dialog().m_titleElement->GetText(),
              Dialog().m_nextCitizenText + "<color=#FFD706FF>1 min 40 sec</color>");
}

TEST_F(DialogPopulationTest, TheNextLevelsCardsFillTheWidgetsInListOrderAndSpareWidgetsHide) {
    // The expected lists rest on this number: two cards leave two widgets hidden, and of six cards
    // the last two find no widget.
    ASSERT_EQ(Dialog().m_cards.size(), 4u);
    const struct {
        std::vector<EntityType> Cards;
        std::vector<std::string> Shown;
    } cases[] = {
        {{EntityType::House2, EntityType::Recreation1}, {"Bungalow", "Park"}},
        {{EntityType::Decoration1, EntityType::House1, EntityType::House2, EntityType::Recreation1,
          EntityType::WorkplacePower1, EntityType::WorkplaceFood1},
         {"Tree", "Cottage", "Bungalow", "Park"}},
    };
    SetPopulation(12);
    // The short list comes first, so the second round also shows that widgets hidden before are
    // switched on again.
    for (const auto& c : cases) {
        Level(2).m_levelCards = c.Cards;
        Open(false);
        EXPECT_EQ(ShownCards(), c.Shown);
        CloseTop();
    }
}

TEST_F(DialogPopulationTest, EachCardShowsItsOwnBuildingsPicture) {
    const std::vector<EntityType> cards{EntityType::House2, EntityType::WorkplacePower1,
                                        EntityType::Recreation1};
    Level(2).m_levelCards = cards;
    SetPopulation(12);
    Open(false);
    for (size_t i = 0; i < cards.size(); ++i) {
        const BuildingData* data = BuildingDatabase::Instance->GetBuildingData(cards[i]);
        ASSERT_NE(data, nullptr);
        const platform::SpritePtr& shown = Dialog().m_cards[i]->Icon->GetSprite();
        // Without this check a missing picture on both sides would compare as equal.
        ASSERT_NE(shown, nullptr) << data->m_title;
        EXPECT_EQ(shown, BuildingDatabase::Instance->GetIcon(*data, 1)) << data->m_title;
    }
}

TEST_F(DialogPopulationTest, AtTheLastLevelTheBarStandsFullWithoutCardsAndTheDialogClosesAtOnce) {
    // Level 6 is given a card on purpose: the empty row must come from there being no next level,
    // not from an empty list.
    Level(6).m_levelCards = {EntityType::House1};
    Game::Instance->SetGameLvl(6);
    SetPopulation(3001);
    // Even the new citizen form has nothing to animate here, so it is not busy and the first close
    // is accepted.
    Open(true);
    EXPECT_FALSE(Dialog().IsBusy());
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_TRUE(ShownCards().empty());
    EXPECT_FALSE(Dialog().m_populationText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Dialog().m_milestoneContainer->ActiveSelf());
    EXPECT_EQ(Dialog().m_titleElement->GetText(), "Metropolis");
    m_scenario.RunFrameCalling([] { Dialog().OnButtonClose(); });
    m_scenario.RunFrames(30);
    EXPECT_FALSE(Dialog().IsInUse());
}

TEST_F(DialogPopulationTest, TheCountdownLineChangesOncePerWholeSecondAndTellsAFullQueue) {
    SetPopulation(12);
    TimeNextArrival(3.5);
    Open(false);
    std::vector<std::string> titles;
    // 180 frames are three seconds, which leaves about half a second of the 3.5. The title passes
    // through 4, 3, 2 and 1 and the arrival itself is not reached.
    for (int frame = 0; frame < 180; ++frame) {
        m_scenario.RunFrames(1);
        const std::string title = Dialog().m_titleElement->GetText();
        // Only changes are recorded, so a title that jumped back to an earlier second would appear
        // twice and fail the comparison.
        if (titles.empty() || titles.back() != title) {
            titles.push_back(title);
        }
    }
    const std::string prefix = Dialog().m_nextCitizenText + "<color=#FFD706FF>";
    EXPECT_EQ(titles,
              (std::vector<std::string>{prefix + "0 min 4 sec</color>", prefix + "0 min 3 sec</color>",
                                        prefix + "0 min 2 sec</color>", prefix + "0 min 1 sec</color>"}));
    // With no arrival timed, the same highlighted place in the title holds the queue text instead
    // of a time.
    TimeNextArrival(0.0);
    m_scenario.RunFrames(2);
    EXPECT_EQ(Dialog().m_titleElement->GetText(), prefix + Dialog().m_vehicleQueueFullText + "</color>");
}

} // namespace
