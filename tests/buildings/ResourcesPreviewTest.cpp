/*
 * Tests the resource preview panel against a small hand-built economy. The fixture makes its own
 * session current, creates a resource store and a panel, and wires the panel's image fields to
 * plain elements. Most tests then build a card, pass it to Show and read back fill amounts,
 * alphas, notch positions and the number of running routines. Animations move on only when a test
 * runs engine frames, so the state right after Show is the start of a slide. The last test needs
 * no fixture and calls the static notch placement directly.
 */
#include "buildings/ResourcesPreview.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingLevel.h"
#include "buildings/Resource.h"
#include "core/Session.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// Width of the three level bars. Notch positions are a share of it: a demand of 30 out of 100 is
// expected at 0.3 * 200 = 60.
constexpr float kBarWidth = 200.0f;

// The panel with its fifteen elements, next to an economy of storage 100 and requirement 20 for each.
class ResourcesPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        Session::SetCurrent(&m_session);
        m_resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        // Current amounts come first and storages after them, with food in second place: the food
        // test passes 25 there and expects a fill of 25 / 100 = 0.25.
        m_resource->Init(50, 50, 50, 100, 100, 100);
        m_preview = platform::GameObject::Create("ResourcesPreview")->AddComponent<ResourcesPreview>();
        // The loops walk over pointers to the panel's fields, so that each field gets an element
        // of its own. The bars need their full width because the notch positions are measured
        // against it.
        for (auto* field : {&m_preview->m_powerLevel, &m_preview->m_foodLevel, &m_preview->m_carPartsLevel}) {
            *field = Element(m_preview->GetTransform(), kBarWidth);
        }
        // The other twelve elements are only read for fill, alpha, colour, position or active
        // state, so a token width of 4 is enough.
        for (auto* field :
             {&m_preview->m_powerStoragePreview, &m_preview->m_foodStoragePreview,
              &m_preview->m_carPartsStoragePreview, &m_preview->m_requiredPower, &m_preview->m_requiredFood,
              &m_preview->m_requiredCarParts, &m_preview->m_requiredPowerPreview,
              &m_preview->m_requiredFoodPreview, &m_preview->m_requiredCarPartsPreview,
              &m_preview->m_powerIcon, &m_preview->m_foodIcon, &m_preview->m_carPartsIcon}) {
            *field = Element(m_preview->GetTransform(), 4.0f);
        }
    }

    // Runs before the fixture's members are destroyed, so the current session never points at a
    // dead m_session. The session to restore was taken in the member initializer, before SetUp
    // replaced it.
    void TearDown() override {
        Session::SetCurrent(m_previousSession);
        platform::Log::SetConsoleEnabled(true);
    }

    static platform::Image* Element(platform::Transform* parent, float width) {
        auto* image = platform::GameObject::Create("Element", parent)->AddComponent<platform::Image>();
        image->Rect().SetSizeDelta({width, 10.0f});
        return image;
    }

    // A card whose level 1 stores `storage` of `produces` and needs `power`.
    BuildingData* Card(ResourceType produces, int storage, int power) {
        platform::GameObject* object = platform::GameObject::Create("Card");
        auto* data = object->AddComponent<BuildingData>();
        data->m_resourceType = produces;
        // The level is a child object of the card. It is created and given its numbers first, and
        // Init comes last, when the whole card is in place.
        auto* level =
            platform::GameObject::Create("Level1", object->GetTransform())->AddComponent<BuildingLevel>();
        level->m_resourceSupply.m_storageCapacity = storage;
        level->m_resourceDemand.m_powerRequirement = power;
        data->Init();
        return data;
    }

    static float NotchX(const platform::Ref<platform::Image>& notch) {
        return notch->Rect().AnchoredPosition().x;
    }

    // Declared first, so it exists before SetUp creates objects and is the last of these members
    // to be destroyed.
    platform::Engine m_engine;
    Session m_session{false, false, GameSlot::User1, GameSlot::User1, false};
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    Resource* m_resource = nullptr;
    ResourcesPreview* m_preview = nullptr;
};

TEST_F(ResourcesPreviewTest, StartsHiddenAndHides) {
    EXPECT_FALSE(m_preview->GetGameObject()->ActiveSelf());
    m_preview->Show(*Card(ResourceType::None, 0, 0));
    EXPECT_TRUE(m_preview->GetGameObject()->ActiveSelf());
    m_preview->Hide();
    EXPECT_FALSE(m_preview->GetGameObject()->ActiveSelf());
}

TEST_F(ResourcesPreviewTest, FoodCardPreviewsItsStorageAndDimsTheOthers) {
    m_resource->Init(50, 25, 50, 100, 100, 100);
    m_preview->Show(*Card(ResourceType::Food, 150, 0));
    EXPECT_FLOAT_EQ(m_preview->m_foodLevel->FillAmount(), 0.25f);
    // The card's 150 is more than the whole storage of 100, yet the fill has to stop at a full
    // bar.
    EXPECT_FLOAT_EQ(m_preview->m_foodStoragePreview->FillAmount(), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(m_preview->m_foodLevel->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(m_preview->m_powerLevel->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(m_preview->m_carPartsIcon->Alpha(), 0.5f);
    EXPECT_TRUE(m_preview->m_foodStoragePreview->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m_preview->m_powerStoragePreview->GetGameObject()->ActiveSelf());
    // The card demands no power, so the single routine is the one for the food storage.
    EXPECT_EQ(m_preview->RunningRoutineCount(), 1u);
}

TEST_F(ResourcesPreviewTest, PowerConsumerShowsWhereTheDemandNotchWouldMove) {
    // Without a recompute nothing is required: the consumer's 30 of storage 100 puts the notch at 0.3.
    m_preview->Show(*Card(ResourceType::None, 0, 30));
    // Show puts the predicted notch on the current one at once; the target is reached only by
    // running frames.
    EXPECT_FLOAT_EQ(NotchX(m_preview->m_requiredPowerPreview), NotchX(m_preview->m_requiredPower))
        << "the slide starts at the current notch";
    // One slide takes 60 frames, so after 61 the notch stands at its end: 30 / 100 * 200 = 60.
    m_engine.RunFrames(61);
    EXPECT_NEAR(NotchX(m_preview->m_requiredPowerPreview), 0.3f * kBarWidth, 0.01f);
    EXPECT_EQ(m_preview->m_requiredPowerPreview->GetColor(), m_preview->m_negativeColor);
    // Demand alone is enough to keep a resource bright: the card produces nothing, but its power
    // parts stay at full alpha while food is dimmed to half.
    EXPECT_FLOAT_EQ(m_preview->m_powerLevel->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(m_preview->m_powerIcon->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(m_preview->m_foodLevel->Alpha(), 0.5f);
    EXPECT_TRUE(m_preview->m_requiredPowerPreview->GetGameObject()->ActiveSelf());
}

TEST_F(ResourcesPreviewTest, CardOfNothingDimsAllAndAnimatesNothing) {
    // The card does store 50, but of a type that has no bar here, so no bar is lit and no routine
    // starts.
    m_preview->Show(*Card(ResourceType::Attraction, 50, 0));
    for (const auto* bar : {&m_preview->m_powerLevel, &m_preview->m_foodLevel, &m_preview->m_carPartsLevel}) {
        EXPECT_FLOAT_EQ((*bar)->Alpha(), 0.5f);
    }
    EXPECT_EQ(m_preview->RunningRoutineCount(), 0u);
}

TEST_F(ResourcesPreviewTest, PredictedNotchSlidesFromTheCurrentOneAndRepeats) {
    // Show is bypassed in this test, so the panel, which starts hidden, has to be activated by
    // hand before the routine is started.
    m_preview->GetGameObject()->SetActive(true);
    m_preview->m_requiredPower->GetTransform()->SetPosition({0, 0, 0});
    m_preview->m_requiredPowerPreview->GetTransform()->SetPosition({60, 0, 0});
    // The first argument is the notch that moves, and the position it has now, 60, is its target.
    // The second supplies the start, 0, which the moving notch takes immediately.
    m_preview->AnimateDemand(m_preview->m_requiredPowerPreview.Get(), m_preview->m_requiredPower.Get());
    EXPECT_FLOAT_EQ(m_preview->m_requiredPowerPreview->GetTransform()->Position().x, 0.0f);
    m_engine.RunFrames(30);
    // The way of 60 over 60 frames is 1 per frame, so frame 30 is near 30 and the tolerance is
    // half a step.
    EXPECT_NEAR(m_preview->m_requiredPowerPreview->GetTransform()->Position().x, 30.0f, 0.5f);
    m_engine.RunFrames(31);
    EXPECT_FLOAT_EQ(m_preview->m_requiredPowerPreview->GetTransform()->Position().x, 60.0f);
    m_engine.RunFrames(61);
    // A slide that ran only once would still stand at 60 here; a value below 10 shows that a new
    // round has begun.
    EXPECT_LT(m_preview->m_requiredPowerPreview->GetTransform()->Position().x, 10.0f)
        << "restarted after 1 s";
}

// The bar is 100 wide, so the expected x reads as a percentage. 25 of 100 gives 25, 300 of 100 is
// capped at 100 and -5 is raised to 0. With a range of 0 there is no ratio: a value of 3 gives a
// full bar and 0 an empty one.
TEST(ResourcesPreviewNotchTest, RatioOfValueOverRange) {
    platform::Engine engine;
    auto* container = platform::GameObject::Create("Bar")->AddComponent<platform::Image>();
    container->Rect().SetSizeDelta({100.0f, 10.0f});
    auto* notch = platform::GameObject::Create("Notch")->AddComponent<platform::Image>();
    struct Case {
        int Value;
        int Range;
        float X;
    };
    for (const Case& c : {Case{25, 100, 25.0f}, Case{300, 100, 100.0f}, Case{-5, 100, 0.0f},
                          Case{3, 0, 100.0f}, Case{0, 0, 0.0f}}) {
        ResourcesPreview::SetGraphNotch(notch, container, c.Value, c.Range);
        EXPECT_FLOAT_EQ(notch->Rect().AnchoredPosition().x, c.X) << c.Value << " / " << c.Range;
    }
}

} // namespace
