/*
 * Drives the placement HUD in a booted game, partly by calling its methods and partly by scripted
 * touches on the real layout. A shared fixture enters a save slot, leaves the tutorial and waits
 * for a quiet HUD and camera before each test. The tests follow the HUD from Open to Close, the
 * options bar from SetTarget to ClearTarget, and the feedback labels and refund icons over their
 * lifetimes. Game state advances only when frames are run, so the frame counts between an action
 * and its check are part of each test.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "core/GameContext.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/HUDManager.h"
#include "hud/HUDPlacementMode.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/UIController.h"
#include "hud/UIInGameCollect.h"
#include "hud/UIInGameManager.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadPlacement.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/GoalAdvisorPort.h"
#include "render/CameraController.h"
#include "support/MathPrinters.h"
#include "support/MenuScenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using platform::Vector2;
using platform::Vector3;

// Strokes and world points are laid out relative to this road tile.
constexpr Vector2i kStart = Map::kStartingRoadTile;
// SpawnHouse puts the house here, and the last tap test expects it on the same tile after it was
// lifted and confirmed again.
constexpr Vector2i kHouseTile{64, 81};

// A null reference counts as not shown. The check looks at the whole hierarchy, so a button under
// a hidden root is not shown either, even if its own flag is on.
bool Shown(const platform::Ref<platform::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

float ButtonX(const platform::Ref<platform::GameObject>& object) {
    return object->GetComponent<platform::RectTransform>()->AnchoredPosition().x;
}

// The flag sits in the map's pathfinding, not in the HUD. Open turns it on and Close turns it off,
// so the tests read it as the sign that a Close has really gone through.
bool RoadConstruction() {
    return Map::Instance->GetAStar().IsRoadUnderConstructionMode();
}

bool OverlayShown(std::string_view name) {
    return UIController::Instance->GetMenu(name)->IsInUse();
}

class PlacementHudTest : public ::testing::Test {
protected:
    // The order matters: the slot can be entered only after booting, and the tutorial left only
    // inside the slot. The wait then lets the HUD come in fully and the camera reach its default
    // mode, because the tests compare against that state and turn tiles into screen points.
    void SetUp() override {
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        scenario::LeaveTutorial();
        ASSERT_TRUE(scenario.RunUntil([] {
            return HUDManager::Instance->HudShowingAll() &&
                   CameraController::Instance->CameraMode() == CameraController::Mode::PlayerDefault;
        }));
        hud = HUDPlacementMode::Instance;
        ASSERT_NE(hud, nullptr);
    }

    // The result holds only for the camera as it stands now, so take it afresh after the camera
    // has moved.
    platform::Vector2 ScreenOf(Vector2i tile) const {
        const Vector3 screen =
            GameContext::MainCamera()->WorldToScreenPoint(Map::Instance->TilePosToWorldPos(tile));
        return {screen.x, screen.y};
    }

    // A finger drawn over the tiles through the real touch input, each tile for two frames, then lifted.
    void Stroke(const std::vector<Vector2i>& tiles) {
        // A new id for each stroke, counted up from 300, keeps one stroke from continuing the
        // touch of an earlier one.
        const int finger = m_nextFinger++;
        for (Vector2i tile : tiles) {
            for (int i = 0; i < 2; ++i) {
                // Input is scripted frame by frame: the touch is added to the frame at the
                // playhead, and running one frame plays it. Two tiles therefore give four frames
                // with the finger down.
                scenario.Input().Frame(scenario.Input().Playhead()).AddTouch(finger, ScreenOf(tile));
                scenario.RunFrames(1);
            }
        }
        // This frame has no touch entry for the finger, and that is what lifts it.
        scenario.RunFrames(1);
    }

    // A tap at the centre of a UI object, as the player's finger would land on it.
    void TapOn(const platform::Ref<platform::GameObject>& object) {
        // A failed assertion here leaves only this helper; the calling test records the failure
        // and carries on.
        ASSERT_TRUE(Shown(object)) << object->GetName();
        scenario.Script().Tap(MenuScenario::ScreenCentre(*object->GetTransform()));
        scenario.RunFrames(4);
    }

    // The canvas-centred point of a world position, as the options bar places itself.
    Vector2 CanvasPoint(Vector3 world) const {
        const auto* canvas = hud->GetComponentInParent<platform::Canvas>(true);
        // Viewport coordinates run from 0 to 1 with the middle at 0.5. On a canvas 800 wide, a
        // viewport x of 0.75 becomes (0.75 - 0.5) * 800 = 200, that is 200 units right of the
        // centre.
        const Vector3 v = GameContext::MainCamera()->WorldToViewportPoint(world);
        return {(v.x - 0.5f) * canvas->Rect().Width(), (v.y - 0.5f) * canvas->Rect().Height()};
    }

    // Returns a house that is spawned and moved but not yet confirmed: it is still the building
    // selected for edit, so the options bar waits for a tap. The card and the coins come first so
    // that the shop spawn has something to be paid with. All steps run within one frame, and two
    // more frames follow before the caller sees the house.
    Building* SpawnHouse() {
        Building* house = nullptr;
        scenario.RunFrameCalling([&] {
            UIShop::Instance->AddCards(EntityType::House1, 1);
            Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
            BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
            house = BuildingPlacement::Instance->SelectedBuildingForEdit();
            house->Move(kHouseTile);
            BuildingPlacement::Instance->TouchOff(nullptr, false);
        });
        scenario.RunFrames(2);
        return house;
    }

    MenuScenario scenario;
    HUDPlacementMode* hud = nullptr;
    int m_nextFinger = 300;
};

TEST_F(PlacementHudTest, OpenHidesTheHudAndStartsRoadConstructionAndCloseUndoesBoth) {
    int closes = 0;
    // The footer text is the first argument and the header text the second; UpdateHeaderFooter
    // keeps the same order. The null sprite is what hides the footer picture further down.
    hud->Open(
        "Drag to build", "Roads", [&] { ++closes; }, nullptr);
    scenario.RunFrames(20);
    EXPECT_TRUE(HUDManager::Instance->IsHidden());
    EXPECT_FALSE(HUDManager::Instance->HudShowingAll());
    EXPECT_FALSE(OverlayShown(HUDManager::kButtonShop));
    EXPECT_TRUE(RoadConstruction());
    EXPECT_TRUE(OverlayShown(HUDPlacementMode::kHeaderOverlay));
    EXPECT_TRUE(OverlayShown(HUDPlacementMode::kFooterOverlay));
    EXPECT_EQ(hud->m_headerTextElement->GetText(), "Roads");
    EXPECT_EQ(hud->m_footerTextElement->GetText(), "Drag to build");
    EXPECT_FALSE(hud->m_footerImage->GetGameObject()->ActiveSelf()) << "no footer sprite, no picture";

    // A later sprite changes the picture but not whether it shows.
    const platform::SpritePtr sprite = HUDRoadPlacement::Instance->m_buildSprite;
    hud->UpdateHeaderFooter("Footer", "Header", sprite);
    EXPECT_EQ(hud->m_footerImage->GetSprite(), sprite);
    EXPECT_FALSE(hud->m_footerImage->GetGameObject()->ActiveSelf());

    // The footer's close with a callback leaves closing to its owner.
    hud->FooterCloseClicked();
    // The callback ran once and road construction is still on, so whoever passes a callback must
    // also call Close.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(RoadConstruction());

    hud->Close();
    scenario.RunFrames(30);
    EXPECT_FALSE(RoadConstruction());
    EXPECT_FALSE(HUDManager::Instance->IsHidden());
    EXPECT_TRUE(HUDManager::Instance->HudShowingAll());
    EXPECT_TRUE(OverlayShown(HUDManager::kButtonShop));
    EXPECT_FALSE(OverlayShown(HUDPlacementMode::kHeaderOverlay));
    EXPECT_FALSE(OverlayShown(HUDPlacementMode::kFooterOverlay));
}

TEST_F(PlacementHudTest, ResetLeavesRoadConstructionAndTheHudForTheNextClose) {
    hud->Open("", "", nullptr, nullptr);
    // Reset takes the overlays down but undoes neither road construction nor the hidden HUD. Code
    // that resets must still see to a Close, or the city stays in placement state.
    hud->Reset();
    scenario.RunFrames(30);
    EXPECT_FALSE(OverlayShown(HUDPlacementMode::kFooterOverlay));
    EXPECT_TRUE(RoadConstruction());
    EXPECT_TRUE(HUDManager::Instance->IsHidden());
    hud->Close();
    // No frame runs between Close and these checks, so both states have to change within the call
    // itself.
    EXPECT_FALSE(RoadConstruction());
    EXPECT_FALSE(HUDManager::Instance->IsHidden());
    // Without a footer-close callback the footer's close button closes the HUD itself.
    hud->Open("", "", nullptr, nullptr);
    hud->FooterCloseClicked();
    EXPECT_FALSE(RoadConstruction());
}

TEST_F(PlacementHudTest, TheOptionsBarLaysOutARoadSectionAndABuildingDifferently) {
    platform::GameObject* object = platform::GameObject::Create("Target");
    // One row of the table: which optional buttons the target offers, and where the bar should
    // then put its cancel and confirm buttons and itself.
    struct Case {
        const char* Name;
        TargetObject::Kind Kind;
        bool Rotate, Delete;
        float Cancel, Confirm;
        Vector2 Offset;
    };
    // A road section has two buttons, half a spacing to each side of the middle. A building has
    // rotate in the middle, so cancel and confirm move out by a full spacing. With a spacing of
    // 100, a road gets -50 and 50, a building -100, 0 and 100.
    const std::vector<Case> cases = {
        {"road", TargetObject::Kind::Road, false, false, -hud->m_roadSpacing / 2.0f,
         hud->m_roadSpacing / 2.0f, hud->m_roadOffset},
        {"building", TargetObject::Kind::Building, true, false, -hud->m_buildingSpacing,
         hud->m_buildingSpacing, hud->m_buildingOffset},
        {"landed building", TargetObject::Kind::Building, true, true, -hud->m_buildingSpacing,
         hud->m_buildingSpacing, hud->m_buildingOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A null rotate or delete callback is what hides that button. The explicit Callback type
        // gives both branches of the conditional a common type, which a lambda and nullptr lack.
        hud->SetTarget(
            TargetObject(c.Kind, object->GetTransform(), 10.0f), false, [] {}, [] {},
            c.Rotate ? PlacementHudPort::Callback([] {}) : nullptr,
            c.Delete ? PlacementHudPort::Callback([] {}) : nullptr);
        EXPECT_TRUE(hud->HasTarget());
        EXPECT_TRUE(Shown(hud->m_optionsRoot));
        EXPECT_TRUE(Shown(hud->m_cancelObject));
        EXPECT_TRUE(Shown(hud->m_confirmObject));
        EXPECT_FALSE(Shown(hud->m_confirmInactiveObject));
        EXPECT_EQ(Shown(hud->m_rotateObject), c.Rotate);
        EXPECT_EQ(Shown(hud->m_deleteObject), c.Delete);
        EXPECT_FLOAT_EQ(ButtonX(hud->m_cancelObject), c.Cancel);
        EXPECT_FLOAT_EQ(ButtonX(hud->m_confirmObject), c.Confirm);
        EXPECT_EQ(hud->OptionsOffset(), c.Offset);
        // Only a building's layout is checked for these three. The inactive confirm shares the x
        // of the active one, so swapping them does not shift the bar, and delete is in the same
        // column.
        if (c.Kind == TargetObject::Kind::Building) {
            EXPECT_FLOAT_EQ(ButtonX(hud->m_rotateObject), 0.0f);
            EXPECT_FLOAT_EQ(ButtonX(hud->m_confirmInactiveObject), c.Confirm);
            EXPECT_FLOAT_EQ(ButtonX(hud->m_deleteObject), c.Confirm);
        }
        // An invalid spot swaps confirm for its inactive twin and starts the tween; a valid one
        // has to undo both, or the tween would play on.
        hud->SetInvalidPlacement();
        EXPECT_FALSE(Shown(hud->m_confirmObject));
        EXPECT_TRUE(Shown(hud->m_confirmInactiveObject));
        EXPECT_TRUE(hud->m_invalidTween->IsPlaying());
        hud->SetValidPlacement();
        EXPECT_TRUE(Shown(hud->m_confirmObject));
        EXPECT_FALSE(Shown(hud->m_confirmInactiveObject));
        EXPECT_FALSE(hud->m_invalidTween->IsPlaying());
        // Clearing at the end of each pass gives the next case an empty bar to start from.
        hud->ClearTarget();
        EXPECT_FALSE(hud->HasTarget());
        EXPECT_FALSE(Shown(hud->m_optionsRoot));
    }
}

TEST_F(PlacementHudTest, TheButtonsRunTheirCallbacksAndConfirmAndCancelClearTheBar) {
    platform::GameObject* object = platform::GameObject::Create("Target");
    std::vector<std::string> calls;
    // Sets all four callbacks afresh. It is needed twice because confirm clears the target, and
    // cancel has to be tried on a full bar.
    const auto set = [&] {
        hud->SetTarget(
            TargetObject(TargetObject::Kind::Building, object->GetTransform(), 10.0f), false,
            [&] { calls.emplace_back("confirm"); }, [&] { calls.emplace_back("cancel"); },
            [&] { calls.emplace_back("rotate"); }, [&] { calls.emplace_back("delete"); });
    };
    set();
    hud->RotateClicked();
    hud->DeleteClicked();
    EXPECT_TRUE(hud->HasTarget()) << "rotate and delete keep the bar";
    hud->ConfirmClicked();
    EXPECT_FALSE(hud->HasTarget());
    // The target is gone by now, so this second click must add nothing to the list.
    hud->ConfirmClicked();
    set();
    hud->CancelClicked();
    EXPECT_FALSE(hud->HasTarget());
    // ClearTarget keeps the delete callback.
    hud->DeleteClicked();
    // Traced through: rotate and delete run on the first target, confirm runs once and its repeat
    // is silent, cancel runs on the second target, and the last delete runs although that target
    // was cleared.
    EXPECT_EQ(calls, (std::vector<std::string>{"rotate", "delete", "confirm", "cancel", "delete"}));
}

TEST_F(PlacementHudTest, TheOptionsBarFollowsAMovingTargetOnScreen) {
    platform::GameObject* object = platform::GameObject::Create("Target");
    object->GetTransform()->SetPosition(Map::Instance->TilePosToWorldPos(kStart));
    hud->SetTarget(
        TargetObject(TargetObject::Kind::Building, object->GetTransform(), 10.0f), false, [] {}, [] {},
        nullptr, nullptr);
    // The steps add up: from the start p the target goes to p, then p + (2, 0, -1), then p + (-1,
    // 0.5, 1). The zero step checks the first placement before anything has moved.
    for (const Vector3 step :
         {Vector3(0.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, -1.0f), Vector3(-3.0f, 0.5f, 2.0f)}) {
        object->GetTransform()->SetPosition(object->GetTransform()->Position() + step);
        scenario.RunFrames(1);
        // The offset is added after projection, in canvas units, so the bar keeps the same
        // distance from the target on the canvas wherever the target goes.
        const Vector2 expected = CanvasPoint(object->GetTransform()->Position()) + hud->m_buildingOffset;
        const Vector3 actual = hud->m_optionsRoot->GetTransform()->LocalPosition();
        EXPECT_NEAR(actual.x, expected.x, 0.01f);
        EXPECT_NEAR(actual.y, expected.y, 0.01f);
    }
}

TEST_F(PlacementHudTest, TheExpansionFeedbackShowsOneLabelAtATime) {
    const Vector3 point = Map::Instance->TilePosToWorldPos(kStart);
    // The last argument picks the label: false shows the plain feedback text, true the pop text.
    // The other one has to be off, since both hang under the same root.
    hud->SetExpansionTarget(point, "Too far away", false);
    scenario.RunFrames(1);
    EXPECT_TRUE(hud->m_expansionFeedbackRoot->GetGameObject()->ActiveSelf());
    EXPECT_EQ(hud->m_expansionFeedbackText->GetText(), "Too far away");
    EXPECT_TRUE(hud->m_expansionFeedbackText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hud->m_popText->GetGameObject()->ActiveSelf());
    const Vector2 at = CanvasPoint(point);
    EXPECT_NEAR(hud->m_expansionFeedbackRoot->GetTransform()->LocalPosition().x, at.x, 0.01f);

    // A second one replaces it, with its own text and a fresh duration.
    scenario.RunFrames(60);
    const Vector3 other = Map::Instance->TilePosToWorldPos(kStart + Vector2i{-4, -4});
    hud->SetExpansionTarget(other, "25", true);
    scenario.RunFrames(1);
    EXPECT_FALSE(hud->m_expansionFeedbackText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(hud->m_expansionPopFeedbackText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(hud->m_popText->GetText(), "25");
    EXPECT_NEAR(hud->m_expansionFeedbackRoot->GetTransform()->LocalPosition().x, CanvasPoint(other).x, 0.01f);
    // The first label was set 162 frames ago by the end of this run (1 + 60 + 1 + 100), the second
    // only 101. The root can still be showing only if the second call started the time anew.
    scenario.RunFrames(100);
    EXPECT_TRUE(hud->m_expansionFeedbackRoot->GetGameObject()->ActiveSelf())
        << "the first label's time ran out";

    // Without tweens the label stays two seconds.
    hud->m_expansionTweens.clear();
    hud->SetExpansionTarget(point, "x", false);
    // Two seconds are 120 frames at 60 a second. The label is checked at 118 and again at 122
    // frames, which leaves two frames of margin on either side.
    scenario.RunFrames(118);
    EXPECT_TRUE(hud->m_expansionFeedbackRoot->GetGameObject()->ActiveSelf());
    scenario.RunFrames(4);
    EXPECT_FALSE(hud->m_expansionFeedbackRoot->GetGameObject()->ActiveSelf());
}

TEST_F(PlacementHudTest, CloseWaitsForFlyingRefundIconsAndReturnsThemToThePool) {
    Building* house = SpawnHouse();
    ASSERT_NE(house, nullptr);
    // The card price of the house's current level; the refund sends out one icon for each card.
    const int cards = house->m_buildingData->GetBuildingLevel(house->m_level)->m_cost.m_priceCards;
    // With no cards there would be no icon in flight, and Close would have nothing to wait for.
    ASSERT_GT(cards, 0);
    // With nothing deployed the whole pool is idle; the count is kept to compare with after the
    // icons have landed.
    const int idle = hud->IdleRefundCount();
    EXPECT_EQ(idle, HUDPlacementMode::PoolCount);
    hud->DeployRefund(*house);
    EXPECT_EQ(hud->ActiveRefundCount(), cards);
    EXPECT_TRUE(hud->m_shopButtonRefundText->GetGameObject()->ActiveSelf());
    // Close only takes note of the request while icons are out. Road construction stays on until
    // the last one is back, so callers cannot count on a closed HUD right after this call.
    hud->Close();
    EXPECT_TRUE(RoadConstruction()) << "not yet closed";
    ASSERT_TRUE(scenario.RunUntil([&] { return !RoadConstruction(); }, 600));
    // Active back to zero and idle back to its first value show that each icon was returned and
    // none was lost or added.
    EXPECT_EQ(hud->ActiveRefundCount(), 0);
    EXPECT_EQ(hud->IdleRefundCount(), idle);
    EXPECT_FALSE(hud->m_shopButtonRefundText->GetGameObject()->ActiveSelf());
}

TEST_F(PlacementHudTest, AFloatingTextRisesFromItsWorldPointAsAPooledLabel) {
    // Other labels may be in use already, so the test compares with this count instead of
    // expecting zero.
    const int before = UIInGameManager::Instance->InUseCount();
    hud->ShowFloatingText(Map::Instance->TilePosToWorldPos(kStart), "Full Refund");
    ASSERT_EQ(UIInGameManager::Instance->InUseCount(), before + 1);
    // The new label is taken from the back of the list, which is where the latest element is
    // added.
    const platform::GameObject* label = UIInGameManager::Instance->Elements().back().goUI.Get();
    const auto* collect = label->GetComponent<UIInGameCollect>();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->m_text->GetText(), "Full Refund");
    EXPECT_TRUE(collect->IsAlive());
    // A little over one second at 60 frames a second, so the label's life has run out.
    scenario.RunFrames(70);
    EXPECT_EQ(UIInGameManager::Instance->InUseCount(), before) << "gone after its second of life";
}

TEST_F(PlacementHudTest, OpeningTheRoadToolResetsItsTogglesSilently) {
    HUDRoadPlacement* road = HUDRoadPlacement::Instance;
    int handlerCalls = 0;
    // These listeners come on top of the toggles' own and only count how often a change is
    // announced.
    road->m_buildRoadToggle->OnValueChanged().Subscribe([&](bool) { ++handlerCalls; });
    road->m_demolishRoadToggle->OnValueChanged().Subscribe([&](bool) { ++handlerCalls; });
    scenario.RunFrameCalling([] { RoadPlacement::Instance->StartPlacement(); });
    // Setting the toggle is enough to switch the tool: its change handler changes the mode and,
    // with it, the header text and the footer picture.
    road->m_demolishRoadToggle->SetIsOn(true);
    EXPECT_EQ(RoadPlacement::Instance->GetMode(), RoadPlacement::Mode::DemolishRoad);
    EXPECT_EQ(hud->m_headerTextElement->GetText(), road->m_demolishHeaderText);
    EXPECT_EQ(hud->m_footerImage->GetSprite(), road->m_demolishSprite);
    // The footer's close stops the tool, which closes both HUDs.
    hud->FooterCloseClicked();
    scenario.RunFrames(30);
    EXPECT_FALSE(RoadPlacement::Instance->IsOpen());
    EXPECT_FALSE(road->IsInUse());
    EXPECT_FALSE(RoadConstruction());
    EXPECT_FALSE(OverlayShown(HUDPlacementMode::kFooterOverlay));

    // The count starts again, so that only changes announced by the next StartPlacement are seen.
    handlerCalls = 0;
    scenario.RunFrameCalling([] { RoadPlacement::Instance->StartPlacement(); });
    // The tool was left in demolition and comes back in build mode, so both toggles changed, yet
    // no handler ran. The mode, texts and picture must therefore be set by opening itself and not
    // by the toggles.
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_TRUE(road->m_buildRoadToggle->IsOn());
    EXPECT_FALSE(road->m_demolishRoadToggle->IsOn());
    EXPECT_EQ(RoadPlacement::Instance->GetMode(), RoadPlacement::Mode::BuildRoad);
    EXPECT_EQ(hud->m_headerTextElement->GetText(), road->m_buildHeaderText);
    EXPECT_EQ(hud->m_footerTextElement->GetText(), road->m_buildFooterText);
    EXPECT_EQ(hud->m_footerImage->GetSprite(), road->m_buildSprite);
    EXPECT_TRUE(road->IsInUse());
    ASSERT_TRUE(RoadPlacement::Instance->m_hudTip);
    EXPECT_TRUE(RoadPlacement::Instance->m_hudTip->ActiveSelf());
    EXPECT_TRUE(Shown(RoadPlacement::Instance->m_hudTip));
}

TEST_F(PlacementHudTest, SwitchingToDemolitionHidesTheBarOfAWaitingSection) {
    scenario.RunFrameCalling([] { RoadPlacement::Instance->StartPlacement(); });
    // Lifting the finger after two tiles leaves a section that is neither built nor dropped. It
    // waits for the bar, which is why the mode is BuildRoadPan and the bar has a road target.
    Stroke({kStart + Vector2i{0, -1}, kStart + Vector2i{0, -2}});
    ASSERT_EQ(RoadPlacement::Instance->GetMode(), RoadPlacement::Mode::BuildRoadPan);
    ASSERT_TRUE(hud->HasTarget());
    EXPECT_TRUE(hud->Target()->IsRoad());
    // Neither confirm nor cancel is clicked; the change of mode alone has to clear the target, or
    // the bar would go on offering a section of the other mode.
    HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
    EXPECT_FALSE(hud->HasTarget());
    EXPECT_FALSE(Shown(hud->m_optionsRoot));
}

// Through the content-built HUD and the UI input path, as a player's fingers would.
TEST_F(PlacementHudTest, TapsThroughTheRealLayoutLayARoadAndPlaceAndMoveAHouse) {
    // Looked up by parent and child name, so the test depends on the names in the HUD's content.
    platform::GameObject* roadButton = platform::GameObject::Find("ButtonShop/Road");
    ASSERT_NE(roadButton, nullptr);
    TapOn(platform::Ref<platform::GameObject>(roadButton));
    ASSERT_EQ(RoadPlacement::Instance->GetMode(), RoadPlacement::Mode::BuildRoad);
    EXPECT_TRUE(HUDRoadPlacement::Instance->IsInUse());
    const std::vector<Vector2i> section = {kStart + Vector2i{0, -1}, kStart + Vector2i{0, -2},
                                           kStart + Vector2i{0, -3}};
    Stroke(section);
    ASSERT_EQ(RoadPlacement::Instance->GetMode(), RoadPlacement::Mode::BuildRoadPan);
    ASSERT_TRUE(Shown(hud->m_optionsRoot));
    EXPECT_FALSE(Shown(hud->m_rotateObject));
    scenario.RunFrames(70);
    TapOn(hud->m_confirmObject);
    // Confirming does not end the tool at once, so the test waits up to 600 frames for it to close
    // before it looks at the map.
    ASSERT_TRUE(scenario.RunUntil([] { return !RoadPlacement::Instance->IsOpen(); }, 600));
    scenario.RunFrames(30);
    for (Vector2i tile : section) {
        EXPECT_TRUE(Map::Instance->IsRoad(tile));
    }
    EXPECT_FALSE(RoadConstruction());
    EXPECT_TRUE(HUDManager::Instance->HudShowingAll());
    GoalAdvisorPort::Get().ClearAll(); // the advisor's tip about a first road would take the next taps

    // A house from the shop: rotate, then confirm on the bar.
    Building* house = SpawnHouse();
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->Landable());
    scenario.RunFrames(70);
    // Taken before the first turn, to show that the tap really rotated the house.
    const float yaw = house->GetTransform()->EulerAngles().y;
    TapOn(hud->m_rotateObject);
    EXPECT_NE(house->GetTransform()->EulerAngles().y, yaw);
    // One turn may leave the house where it cannot land. Three more make four in all, a full
    // circle back to the direction that was landable above, so confirm works in either case.
    if (!house->Landable()) {
        TapOn(hud->m_rotateObject);
        TapOn(hud->m_rotateObject);
        TapOn(hud->m_rotateObject);
    }
    EXPECT_FALSE(Shown(hud->m_deleteObject)) << "never bought, nothing to sell";
    TapOn(hud->m_confirmObject);
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr);
    // Landed alone is not enough: the drop animation has to be over as well before the house is
    // lifted again.
    ASSERT_TRUE(scenario.RunUntil([&] { return house->Landed() && !house->IsAnimatingLiftDrop(); }, 600));
    EXPECT_FALSE(HUDManager::Instance->IsHidden());

    // Lifted by a long press through the touch input and the world controls it offers delete as well; four
    // turns and confirm put it back as it stood. The first landing opened the status dialog over the city,
    // which takes every touch until the back key closes it.
    ASSERT_TRUE(UIController::Instance->IsTopDialog("DialogBuildingStatus"));
    scenario.Script().PressKey(platform::Key::Escape);
    // The camera glides back from framing the dialog; the finger goes down once it stands still.
    ASSERT_TRUE(scenario.RunUntil(
        [] {
            return !Game::Instance->IsAnyUIInUse() && CameraController::Instance->IsPlayerControlAllowed();
        },
        120));
    // The long press uses one fixed screen point, so it is worked out only now that the camera is
    // still.
    const Vector3 houseOnScreen =
        GameContext::MainCamera()->WorldToScreenPoint(house->GetTransform()->Position());
    scenario.Script().LongPress({houseOnScreen.x, houseOnScreen.y}, 45);
    // Runs two frames more than the 45 of the press, so the lift has been handled before the
    // checks.
    scenario.RunFrames(47);
    ASSERT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), house);
    EXPECT_TRUE(HUDManager::Instance->IsHidden());
    // A landed house can be sold, so delete is offered now, unlike on the first placement.
    ASSERT_TRUE(Shown(hud->m_deleteObject));
    scenario.RunFrames(70);
    for (int i = 0; i < 4; ++i) {
        TapOn(hud->m_rotateObject);
    }
    TapOn(hud->m_confirmObject);
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr);
    EXPECT_TRUE(house->Landed());
    // Four turns and no move have to leave the house on its old tile.
    EXPECT_EQ(house->TilePos(), kHouseTile);
    EXPECT_FALSE(HUDManager::Instance->IsHidden());
}

} // namespace
