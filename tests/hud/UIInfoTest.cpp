/*
 * Drives one map marker through its requests and checks what it shows and how it animates. A
 * request to show or hide a bubble is recorded at once, but a bubble that is already up first
 * shrinks, and the requested one replaces it only when the shrink is over. The tests therefore
 * check twice: straight after the call, where the old state must still hold, and again after
 * Settle has run enough frames for the animation to end. The scale of groupInteractItems tells how
 * far the animation has come, between m_outScale and m_inScale.
 */
#include "hud/UIInfo.h"

#include "content/markers/MarkersContent.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// A marker from the shipped template under a stand-in for the marker manager.
class UIInfoTest : public testing::Test {
protected:
    void SetUp() override {
        // The templates must be registered before Instantiate can build a marker from one.
        MarkersContent::RegisterTemplates();
        m_manager = platform::GameObject::Create("Markers");
        m_info = platform::Instantiate(MarkersContent::kInfoTemplate, m_manager->GetTransform())
                     ->GetComponent<UIInfo>();
        // No building stands behind the marker; the name and level given here are the ones the
        // first test reads back.
        m_info->Init("Bakery", 2, static_cast<Building*>(nullptr));
        m_coin = Sprite("test_coin");
        m_warning = Sprite("test_warning");
        m_sub = Sprite("test_sub");
    }

    // The sprites share one image and differ only in name, since the tests compare the returned
    // pointers and not pixels.
    static platform::SpritePtr Sprite(const char* name) {
        return platform::SpriteAtlas::Current().Add(
            name, platform::SpriteImage::Circle(8, platform::Color::White()));
    }

    // Depends on the manager as well as the marker: with the manager inactive this is false
    // whatever the marker wants. The two group checks below read only the group's own flag.
    bool Visible() const { return m_info->GetGameObject()->ActiveInHierarchy(); }
    bool CollectShown() const { return m_info->groupCollect->GetGameObject()->ActiveSelf(); }
    bool StatusShown() const { return m_info->groupStatus->GetGameObject()->ActiveSelf(); }
    float Scale() const { return m_info->groupInteractItems->GetTransform()->LocalScale().x; }
    // Long enough for a shrink followed by a grow, so tests treat the animation as finished
    // afterwards.
    void Settle() { m_engine.RunFrames(30); }

    // Declared first so that it is built before the sprite pointers and destroyed after them.
    platform::Engine m_engine;
    platform::GameObject* m_manager = nullptr;
    UIInfo* m_info = nullptr;
    platform::SpritePtr m_coin;
    platform::SpritePtr m_warning;
    platform::SpritePtr m_sub;
};

TEST_F(UIInfoTest, ANewMarkerIsHiddenWithItsNameAndLevelSet) {
    EXPECT_FALSE(Visible());
    EXPECT_EQ(m_info->NameText(), "Bakery");
    EXPECT_EQ(m_info->LevelText(), "Level 2");
    EXPECT_EQ(m_info->GetRequested(), UIInfo::Requested{});
    // The marker starts at the shrunken scale, so the first bubble can grow from there.
    EXPECT_FLOAT_EQ(Scale(), m_info->m_outScale.x);
}

TEST_F(UIInfoTest, AHiddenMarkerGrowsTheRequestedBubbleOnceForARepeatedRequest) {
    // Nothing is up yet, so there is no shrink to wait for and the collect group is active within
    // the same call.
    m_info->ShowCollectIcon(m_coin);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(CollectShown());
    EXPECT_FALSE(StatusShown());
    EXPECT_EQ(m_info->CollectIcon->GetSprite(), m_coin);
    EXPECT_EQ(m_info->CollectDialog->GetSprite(), m_info->m_speachBubbleSprite);
    EXPECT_FALSE(m_info->SubIcon->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(m_info->IsAnimating());
    Settle();
    EXPECT_FALSE(m_info->IsAnimating());
    EXPECT_FLOAT_EQ(Scale(), m_info->m_inScale.x);

    m_info->ShowCollectIcon(m_coin);
    EXPECT_FALSE(m_info->IsAnimating()) << "the same request changes nothing";
}

TEST_F(UIInfoTest, ChangingBubblesShrinksTheOldOneBeforeTheNewOneGrows) {
    m_info->ShowCollectIcon(m_coin);
    Settle();
    m_info->ShowStatus(m_warning);
    EXPECT_TRUE(CollectShown()) << "the old bubble shrinks first";
    EXPECT_FALSE(StatusShown());
    // Three frames fall inside the shrink: the scale has dropped, yet the old group is still the
    // active one.
    m_engine.RunFrames(3);
    EXPECT_LT(Scale(), m_info->m_inScale.x);
    EXPECT_TRUE(CollectShown());

    Settle();
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(StatusShown());
    EXPECT_FALSE(CollectShown());
    EXPECT_EQ(m_info->StatusIcon->GetSprite(), m_warning);
    EXPECT_FLOAT_EQ(Scale(), m_info->m_inScale.x);
}

TEST_F(UIInfoTest, RequestsDuringAShrinkOnlyReplaceWhatShowsNext) {
    m_info->ShowStatus(m_warning);
    Settle();
    m_info->ShowCollectIcon(m_coin);
    m_engine.RunFrames(2);
    // Arrives two frames into the shrink of the status bubble. It replaces the pending plain
    // collect request, so the thought bubble with its sub icon is what grows.
    m_info->ShowCollectIcon_ThoughtBubble(m_coin, m_sub);
    Settle();
    EXPECT_TRUE(CollectShown());
    EXPECT_EQ(m_info->CollectDialog->GetSprite(), m_info->m_thoughtBubbleSprite);
    EXPECT_TRUE(m_info->SubIcon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(m_info->SubIcon->GetSprite(), m_sub);
}

TEST_F(UIInfoTest, HidingShrinksTheBubbleAndLeavesTheMarkerHidden) {
    m_info->ShowCollectIcon(m_coin);
    Settle();
    // Each hide acts only on its own group: with a collect bubble requested, this neither changes
    // the request nor starts an animation.
    m_info->HideStatusIcon();
    EXPECT_EQ(m_info->GetRequested().group, UIInfo::Group::Collect)
        << "a status hide leaves a collect bubble";
    EXPECT_FALSE(m_info->IsAnimating());

    m_info->HideCollectIcon();
    EXPECT_TRUE(Visible()) << "it shrinks first";
    Settle();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(m_info->GetRequested().group, UIInfo::Group::None);
}

TEST_F(UIInfoTest, AMarkerAskedForNothingWhileItsManagerIsHiddenShowsNoBubbleAfterwards) {
    m_info->ShowCollectIcon(m_coin);
    Settle();
    // The manager goes inactive while the bubble is up, so the hide arrives when the marker cannot
    // be seen. The old bubble must not come back with the manager.
    m_manager->SetActive(false);
    m_info->HideCollectIcon();
    m_manager->SetActive(true);
    Settle();
    EXPECT_FALSE(Visible());

    m_manager->SetActive(false);
    m_info->ShowStatus(m_warning);
    m_manager->SetActive(true);
    Settle();
    EXPECT_TRUE(Visible()) << "a request while hidden shows when the manager returns";
    EXPECT_TRUE(StatusShown());
}

TEST_F(UIInfoTest, TheCollectButtonRunsTheOwnersCollect) {
    int collects = 0;
    m_info->m_onCollect = [&] {
        ++collects;
    };
    // Calls the handler directly, so no tap or visible bubble is needed.
    m_info->OnButtonCollect();
    EXPECT_EQ(collects, 1);
}

} // namespace
