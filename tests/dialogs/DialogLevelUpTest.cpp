/*
 * Plays the level-up reveal frame by frame and checks its order and timing: the citizen count
 * rises while the bar fills, the title changes from the old level to the new one, and the cards
 * are dealt, deployed and turned. The first test samples a full reveal and compares the recorded
 * times afterwards. The second runs the same reveal with no cards, no next level or a curve that
 * never reaches its end, and checks that the dialog can still be closed. ShowLevel2 starts both,
 * and IsBusy marks the stretch in which closing is ignored.
 */
#include "dialogs/DialogLevelUp.h"

#include "dialogs/LevelUpRevealCard.h"
#include "dialogs/UICard.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/dialogs/ProgressDialogsFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The length of one frame, used to turn frame counts into seconds; the tolerances below are
// multiples of it.
constexpr double kFrame = 1.0 / 60.0;

class DialogLevelUpTest : public ProgressDialogsFixture {
protected:
    static DialogLevelUp& Dialog() { return *DialogLevelUp::Instance; }

    // Reads the cards from the container's children in child order, which the tests take as
    // dealing order. Children without the card component are skipped.
    static std::vector<LevelUpRevealCard*> DealtCards() {
        std::vector<LevelUpRevealCard*> cards;
        platform::Transform* container = Dialog().m_cardsContainer.Get();
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            if (auto* card = container->GetChild(i)->GetComponent<LevelUpRevealCard>()) {
                cards.push_back(card);
            }
        }
        return cards;
    }

    // Goes from level 1 to level 2; a null next stands for the last level, where no further
    // milestone exists.
    void ShowLevel2(GameLevel* next) {
        m_scenario.RunFrameCalling([next] { DialogLevelUp::Show(&Level(2), &Level(1), next); });
    }
};

// The whole reveal of a level with five cards, recorded frame by frame.
TEST_F(DialogLevelUpTest, TheRevealCountsUpSwapsTheTitleAndDealsTheCardsOneAfterAnother) {
    Level(2).m_levelCards = {EntityType::House1, EntityType::House2, EntityType::Recreation1,
                             EntityType::WorkplacePower1, EntityType::Decoration1};
    SetPopulation(20);
    int hidden = 0;
    // The event is static and outlives the test while the handler refers to a local counter, so it
    // has to be unsubscribed before the test returns.
    const auto token = DialogLevelUp::OnHide.Subscribe([&hidden] { ++hidden; });
    ShowLevel2(&Level(3));

    ASSERT_TRUE(Dialog().IsInUse());
    EXPECT_TRUE(Dialog().IsBusy());
    EXPECT_EQ(Dialog().m_titleElement->GetText(), "Village") << "the old level's title first";
    EXPECT_EQ(Dialog().m_levelElement->GetText(), "LVL 1");
    EXPECT_EQ(Dialog().m_titleBackground->GetColor(), Dialog().m_defaultTitleBackground);
    EXPECT_FALSE(Dialog().m_milestoneTween->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Dialog().m_deliveryTrucksTween->GetGameObject()->ActiveSelf());
    m_scenario.RunFrameCalling([] { Dialog().OnButtonClose(); });
    EXPECT_TRUE(Dialog().IsInUse()) << "the close button does nothing while the reveal runs";

    // The first time each state was seen, in scaled seconds. A negative value means not seen yet,
    // so every moment is recorded once.
    struct Card {
        double Dealt = -1.0;
        double Deployed = -1.0;
        double FaceUp = -1.0;
    };
    std::vector<Card> cards(5);
    std::vector<int> counts;
    double notBusy = -1.0;
    double lastDealt = -1.0;
    bool fillTweenPlayed = false;
    // Runs for a fixed eight seconds and not until the dialog stops being busy, because the cards
    // go on deploying and turning after that.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        m_scenario.RunFrames(1);
        const double now = platform::Time::ScaledTimeAsDouble();
        const std::string count = Dialog().m_vehiclesElement->GetText();
        // The count has one character in front of its digits, which must be cut off before the
        // number can be parsed.
        counts.push_back(std::stoi(count.substr(1)));
        // Kept once true, as the tween may play for a short stretch and be over by the last frame.
        fillTweenPlayed = fillTweenPlayed || Dialog().m_fillTween->IsPlaying();
        const std::vector<LevelUpRevealCard*> dealt = DealtCards();
        for (size_t i = 0; i < dealt.size() && i < cards.size(); ++i) {
            Card& card = cards[i];
            if (card.Dealt < 0.0) {
                card.Dealt = now;
                lastDealt = now;
            }
            if (card.Deployed < 0.0 && dealt[i]->IsDeployed()) {
                card.Deployed = now;
            }
            if (card.FaceUp < 0.0 && dealt[i]->IsCardShown()) {
                card.FaceUp = now;
            }
        }
        if (notBusy < 0.0 && !Dialog().IsBusy()) {
            notBusy = now;
        }
    }

    ASSERT_EQ(DealtCards().size(), 5u);
    EXPECT_LT(counts.front(), 5) << "the count starts near 0";
    for (size_t i = 1; i < counts.size(); ++i) {
        EXPECT_GE(counts[i], counts[i - 1]) << "frame " << i;
    }
    EXPECT_EQ(counts.back(), 20);
    EXPECT_TRUE(fillTweenPlayed);
    EXPECT_NEAR(BarOf(*Dialog().m_fill, Dialog().m_fillWidth), 0.05f, 1e-4f)
        << "restarted once the tween played";
    EXPECT_TRUE(Dialog().m_milestoneTween->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Dialog().m_milestoneElement->GetText(),
              "Next Milestone at <color=#FFD706FF>40 Citizens</color>");
    EXPECT_TRUE(Dialog().m_deliveryTrucksTween->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Dialog().m_titleElement->GetText(), "Town");
    EXPECT_EQ(Dialog().m_levelElement->GetText(), "LVL 2");
    EXPECT_EQ(Dialog().m_titleBackground->GetColor(), Dialog().m_revealedTitleBackground);

    EXPECT_GT(cards[0].Dealt, 2.0) << "the cards come after the two-second fill";
    // Both times come from the same per-frame reading, so an exact match means the same frame. The
    // player can therefore close the dialog while the cards are still turning.
    EXPECT_DOUBLE_EQ(notBusy, lastDealt) << "busy exactly until the last card is dealt";
    const char* titles[] = {"Cottage", "Bungalow", "Park", "Coal Plant", "Tree"};
    for (size_t i = 0; i < cards.size(); ++i) {
        // Dealing and deploying are staggered separately. Card 4 is dealt 4 frames after card 0
        // and deployed 4 * 0.2 = 0.8 seconds after its own dealing; its face shows one second
        // later. States are sampled once a frame, so the later two checks allow one and a half
        // frames.
        EXPECT_NEAR(cards[i].Dealt - cards[0].Dealt, kFrame * static_cast<double>(i), 1e-6)
            << "one per frame";
        EXPECT_NEAR(cards[i].Deployed - cards[i].Dealt, 0.2 * static_cast<double>(i), 1.5 * kFrame) << i;
        EXPECT_NEAR(cards[i].FaceUp - cards[i].Deployed, 1.0, 1.5 * kFrame) << i;
        const UICard& face = *DealtCards()[i]->m_UICard;
        EXPECT_TRUE(face.GetGameObject()->ActiveSelf());
        EXPECT_FALSE(DealtCards()[i]->m_cardAnim->GetGameObject()->ActiveSelf()) << "the spin hides";
        EXPECT_EQ(face.Name->GetText(), titles[i]);
    }
    // Index 3 is the power plant in the list of cards set above; the house at index 0 has no
    // resource, so its icon must stay hidden.
    const platform::Image* power = DealtCards()[3]->m_UICard->m_resourceIcon.Get();
    EXPECT_TRUE(power->GetGameObject()->ActiveSelf()) << "a power plant shows its resource";
    EXPECT_FALSE(DealtCards()[0]->m_UICard->m_resourceIcon->GetGameObject()->ActiveSelf());

    m_scenario.RunFrameCalling([] { Dialog().OnButtonClose(); });
    m_scenario.RunFrames(30);
    EXPECT_FALSE(Dialog().IsInUse());
    EXPECT_EQ(hidden, 1);
    DialogLevelUp::OnHide.Unsubscribe(token);
}

// However the level ends the reveal, it ends with a closable dialog.
TEST_F(DialogLevelUpTest, TheRevealEndsForALevelWithoutCardsTheLastLevelAndACurveThatStopsShort) {
    const struct {
        const char* Title;
        bool Cards;
        bool NextLevel;
        bool ShortCurve;
    } cases[] = {
        {"a level without cards", false, true, false},
        {"the last level", true, false, false},
        {"a curve that stops at a half", false, true, true},
    };
    for (const auto& c : cases) {
        // The level objects are shared between the rounds, so cards set by an earlier case must be
        // removed first.
        Level(2).m_levelCards.clear();
        if (c.Cards) {
            Level(2).m_levelCards = {EntityType::House1, EntityType::House2};
        }
        // The short curve stays at 0.5 throughout, so a reveal that waited for the value 1 would
        // never end; the time has to end it.
        Dialog().m_fillCurve = c.ShortCurve ? platform::AnimationCurve::Constant(0.0f, 1.0f, 0.5f)
                                            : platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        SetPopulation(20);
        ShowLevel2(c.NextLevel ? &Level(3) : nullptr);
        bool fillTweenPlayed = false;
        // The condition also samples the fill tween in passing, since its playing could not be
        // seen after the wait. A reveal still busy at the limit stops the test with the case's
        // title.
        ASSERT_TRUE(m_scenario.RunUntil(
            [&] {
                fillTweenPlayed = fillTweenPlayed || Dialog().m_fillTween->IsPlaying();
                return !Dialog().IsBusy();
            },
            6 * 60))
            << c.Title;
        m_scenario.RunFrames(30);
        EXPECT_EQ(Dialog().m_titleElement->GetText(), "Town") << c.Title << ": the title swap still runs";
        EXPECT_TRUE(Dialog().m_deliveryTrucksTween->GetGameObject()->ActiveSelf()) << c.Title;
        // The milestone and the fill tween both depend on a next level, so the last level ends
        // without either while the title and the trucks still appear.
        EXPECT_EQ(Dialog().m_milestoneTween->GetGameObject()->ActiveSelf(), c.NextLevel) << c.Title;
        EXPECT_EQ(fillTweenPlayed, c.NextLevel) << c.Title;
        // The third case follows one that dealt two cards and expects 0, so cards from an earlier
        // showing must be gone by then.
        EXPECT_EQ(DealtCards().size(), c.Cards ? 2u : 0u) << c.Title;
        m_scenario.RunFrameCalling([] { Dialog().OnButtonClose(); });
        m_scenario.RunFrames(30);
        EXPECT_FALSE(Dialog().IsInUse()) << c.Title;
    }
}

} // namespace
