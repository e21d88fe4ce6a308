/*
 * Flies a saucer through whole attacks, frame by frame, and checks the taps it takes, the stock it
 * drains, the building it picks and how it ends. Most cases place a plant and add stock, then
 * start an attack and run frames until Attacking() turns true, which happens only once the
 * approach is over and draining has begun. Attacking() turning false ends the stay at a building,
 * while UfoActive() stays true until the saucer is gone, so the two are awaited separately.
 * Outcomes are read from state shared through the fixture: stock, coins, the panel and the plant's
 * disaster flag.
 */
#include "DisasterFixture.h"
#include "core/TouchInput.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using disaster_test::DisasterFixture;

// Frames of the approach from a grid corner, the drain and the leave are all well inside this.
constexpr int kMaxFrames = 60 * 60;
// More than the 0.1 s of real time between two damaging taps.
constexpr int kTapGap = 7;

class UfoTest : public DisasterFixture {
protected:
    // Attack() only starts the approach; the frames run here bring the saucer to its building. The
    // result is false when the frame limit passes first, so callers assert on it before relying on
    // a target.
    bool AttackUntilDraining(ResourceType type) {
        ufo->Attack(type);
        return RunUntil([&] { return ufo->Attacking(); }, kMaxFrames);
    }

    // The wait comes before the hit: 7 frames at 60 a second are about 0.117 s, so each call
    // counts even straight after another. TakeDamage is called directly, with no camera or touch
    // involved.
    void Tap() {
        StepFrames(kTapGap);
        ufo->TakeDamage(ufo->GetTransform()->Position());
    }
};

TEST_F(UfoTest, TheTapsNeededFollowTheLevelAtWhichTheAttackBegan) {
    struct Case {
        int Level;
        int Taps;
    };
    // The fixture's table is {2, 3, 4}: indexed by level, its last entry for every level past it.
    const Case cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 4}, {9, 4}};
    // Only levels 0 and 1 can show that the count is fixed at the start: an attack begun at level
    // 1 keeps 3 taps although level 2 would give 4. From level 2 on, the next level has the same
    // 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        controller.Level = c.Level;
        ufo->Attack(ResourceType::Power);
        EXPECT_EQ(ufo->MaxTaps(), c.Taps);
        controller.Level = c.Level + 1;
        StepFrames(1);
        EXPECT_EQ(ufo->MaxTaps(), c.Taps) << "a level reached during the attack changes nothing";
        // Ends this attack so that the next case starts a new one, which reads the level afresh.
        ufo->Reset();
    }
}

TEST_F(UfoTest, EachChunkTakesTheRoundedUpShareOfTheCapacityAndTheStockNeverGoesBelowZero) {
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    // The chunk size below rests on this capacity: 2% of 120 is 2.4, rounded up to 3.
    ASSERT_EQ(resource->GetCapacity(ResourceType::Power), 120);
    resource->DirectAdd(ResourceType::Power, 7, true);
    ASSERT_TRUE(AttackUntilDraining(ResourceType::Power));
    EXPECT_EQ(ufo->Target(), plant);
    EXPECT_TRUE(plant->DisasterActive());
    EXPECT_TRUE(panel.Actions);
    // The first chunk is taken as draining starts, so 7 is already down to 4 here.
    EXPECT_EQ(resource->GetLevel(ResourceType::Power), 4) << "ceil(120 x 0.02) = 3 a chunk";
    EXPECT_EQ(ufo->Beam().ActiveCount(), 1);
    // A chunk follows about every 2 s. The extra frame carries the run past the second one, 4 - 3
    // = 1; the third wants 3 of the remaining 1 and stops at 0.
    StepFrames(121);
    EXPECT_EQ(resource->GetLevel(ResourceType::Power), 1);
    StepFrames(120);
    EXPECT_EQ(resource->GetLevel(ResourceType::Power), 0);

    ASSERT_TRUE(RunUntil([&] { return !ufo->Attacking(); }, kMaxFrames)) << "the stock is empty: it departs";
    EXPECT_FALSE(plant->DisasterActive());
    EXPECT_EQ(ufo->Target(), nullptr);
    EXPECT_FALSE(panel.Actions);
    ASSERT_TRUE(RunUntil([&] { return !UfoActive(); }, kMaxFrames)) << "and flies off";
    EXPECT_EQ(ufo->CurrentTaps(), 0);
    EXPECT_EQ(currency->Coins(), 0) << "a saucer that leaves pays nothing";
}

TEST_F(UfoTest, TheLastDamagingTapDefeatsTheSaucerAndPaysTheShownReward) {
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    resource->DirectAdd(ResourceType::Power, 120, true);
    ufo->Attack(ResourceType::Power);
    EXPECT_TRUE(panel.IsOpen);
    EXPECT_EQ(panel.RewardType, CurrencyType::Coins);
    EXPECT_EQ(panel.RewardAmount, 300);
    ASSERT_TRUE(RunUntil([&] { return ufo->Attacking(); }, kMaxFrames));
    ASSERT_EQ(ufo->MaxTaps(), 4);

    Tap();
    // No frames pass since the tap before, so this hit falls inside the 0.1 s window. It must also
    // add no entry to the panel's damage list checked below.
    ufo->TakeDamage(ufo->GetTransform()->Position());
    EXPECT_EQ(ufo->CurrentTaps(), 1) << "a second tap within 0.1 s is ignored";
    Tap();
    Tap();
    EXPECT_EQ(panel.Damage, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_TRUE(UfoActive());
    const int coins = currency->Coins();

    // Tap() steps its frames before the hit, so the checks that follow see what the defeat does at
    // once: the panel closes, target and beam are cleared, the plant is released and the reward is
    // paid. Only the saucer's disappearance takes further frames.
    Tap();
    EXPECT_EQ(panel.Damage.back(), 1.0f);
    EXPECT_FALSE(panel.IsOpen);
    EXPECT_FALSE(ufo->Attacking());
    EXPECT_EQ(ufo->Target(), nullptr);
    EXPECT_EQ(ufo->Beam().ActiveCount(), 0);
    EXPECT_FALSE(plant->DisasterActive());
    EXPECT_EQ(currency->Coins(), coins + 300);
    const int level = resource->GetLevel(ResourceType::Power);
    ASSERT_TRUE(RunUntil([&] { return !UfoActive(); }, 60 * 4)) << "the explosions end it";
    EXPECT_EQ(resource->GetLevel(ResourceType::Power), level) << "no more drain after the defeat";
}

TEST_F(UfoTest, ATapHitsTheSaucerAndOnlyDamagesItWhileTheShieldIsDown) {
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    resource->DirectAdd(ResourceType::Power, 120, true);
    auto& script = platform::InputSystem::Get().UseSource<platform::ScriptedInput>();
    platform::GameObject* eye = platform::GameObject::Create("Main Camera");
    eye->SetTag(platform::Camera::kMainCameraTag);
    auto* camera = eye->AddComponent<platform::Camera>();
    TouchInput touch;
    touch.Init(2);
    controller.TouchSource = &touch;
    // A tap at the screen point of `world` seen from above; whether the saucer took it.
    auto tapAt = [&](platform::Vector3 world) {
        // The camera is moved first because the screen point depends on where it stands. The tap
        // is scripted at the playhead, one frame plays it, and only then can touch.Update() pick
        // it up for HasTouched() to report.
        const platform::Vector3 saucer = ufo->GetTransform()->Position();
        eye->GetTransform()->SetPosition(saucer + platform::Vector3{0.0f, 8.0f, -8.0f});
        eye->GetTransform()->LookAt(saucer);
        const platform::Vector3 screen = camera->WorldToScreenPoint(world);
        script.At(script.Playhead()).Tap({screen.x, screen.y}, 1);
        StepFrames(1);
        touch.Update();
        return disasters->HasTouched();
    };

    ufo->Attack(ResourceType::Power);
    StepFrames(kTapGap);
    EXPECT_TRUE(tapAt(ufo->GetTransform()->Position())) << "the shield is up: a wobble, the touch is taken";
    EXPECT_EQ(ufo->CurrentTaps(), 0);
    EXPECT_FALSE(tapAt(ufo->GetTransform()->Position() + platform::Vector3{4.0f, 0.0f, 0.0f}));

    ASSERT_TRUE(RunUntil([&] { return ufo->Attacking(); }, kMaxFrames));
    StepFrames(kTapGap);
    EXPECT_TRUE(tapAt(ufo->GetTransform()->Position()));
    EXPECT_EQ(ufo->CurrentTaps(), 1);
    // The touch object is local to this test, so the controller must let go of it before it is
    // destroyed.
    controller.TouchSource = nullptr;
}

TEST_F(UfoTest, AfterItsTimeAtABuildingTheSaucerMovesToAnotherOfTheResource) {
    Building* first = Plant({0, 0});
    Building* second = Plant({6, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    resource->DirectAdd(ResourceType::Power, 240, true);
    ASSERT_TRUE(AttackUntilDraining(ResourceType::Power));
    Building* drained = ufo->Target();
    // Either plant may be chosen first, so the expected next target is worked out from the one
    // being drained.
    Building* other = drained == first ? second : first;
    // In 25 s, chunks at 0, 2, up to 24 s make 13. Two plants hold 240, so a chunk is 4.8 rounded
    // up to 5, and 65 of 240 are gone. The saucer therefore moves on because its time is up, not
    // because the stock is empty.
    StepFrames(25 * 60);
    ASSERT_TRUE(RunUntil([&] { return !ufo->Attacking(); }, kMaxFrames));
    EXPECT_GT(resource->GetLevel(ResourceType::Power), 0) << "13 chunks of 5 leave some of 240";
    EXPECT_EQ(ufo->Target(), other);
    EXPECT_FALSE(drained->DisasterActive());
    ASSERT_TRUE(RunUntil([&] { return ufo->Attacking(); }, kMaxFrames));
    EXPECT_TRUE(other->DisasterActive());
}

TEST_F(UfoTest, ANewAttackWithNoBuildingOfItsResourceNeverReturnsToTheLastTargetAndLeaves) {
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    resource->DirectAdd(ResourceType::Power, 120, true);
    ASSERT_TRUE(AttackUntilDraining(ResourceType::Power));
    ufo->InstaKill();
    EXPECT_EQ(ufo->Target(), nullptr) << "a defeat forgets its target";
    ASSERT_TRUE(RunUntil([&] { return !UfoActive(); }, kMaxFrames));

    // The plant still stands but does not belong to this resource, so a target kept from the first
    // attack would show up here.
    ufo->Attack(ResourceType::Food);
    EXPECT_EQ(ufo->Target(), nullptr);
    StepFrames(30);
    EXPECT_FALSE(ufo->Attacking());
    EXPECT_FALSE(plant->DisasterActive());
    EXPECT_FALSE(panel.IsOpen) << "with no target it leaves at once";
    const int coins = currency->Coins();
    ufo->InstaKill();
    EXPECT_EQ(currency->Coins(), coins + 300) << "a debug kill while leaving is safe and still a defeat";
    ASSERT_TRUE(RunUntil([&] { return !UfoActive(); }, 60 * 4));
}

TEST_F(UfoTest, ADefeatLeavesABurningBuildingInDisasterModeUntilItsFireEnds) {
    // Far longer than the 60 s allowed for the approach, so the fire cannot burn out by itself
    // before the checks.
    fire->m_minFireTime = 1000.0f;
    fire->m_maxFireTime = 1000.0f;
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    disasters->SetOnFire(plant);
    resource->DirectAdd(ResourceType::Power, 120, true);
    ASSERT_TRUE(AttackUntilDraining(ResourceType::Power));
    ASSERT_EQ(ufo->Target(), plant);
    // Fire and saucer both hold the plant in disaster mode. Ending the saucer's part must not
    // release it while the fire remains.
    disasters->ClearDisaster();
    EXPECT_TRUE(plant->DisasterActive()) << "its fire still burns";
    fire->ExtinguishAll();
    EXPECT_FALSE(plant->DisasterActive());
}

TEST_F(UfoTest, TheWaitForTheLastBeamContentsIsBounded) {
    // Contents that never rise above the beam's end must not hold the saucer at its building.
    ufo->m_beamEnd.Get()->SetLocalPosition({0.0f, 1000.0f, 0.0f});
    // 5 s are 300 frames, well within the 480 allowed for the departure below.
    ufo->m_maxDepartureWait = 5.0f;
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    // Exactly one chunk: the stock is empty as soon as draining starts, leaving only the beam's
    // contents to wait for.
    resource->DirectAdd(ResourceType::Power, 3, true);
    ASSERT_TRUE(AttackUntilDraining(ResourceType::Power));
    EXPECT_EQ(resource->GetLevel(ResourceType::Power), 0);
    EXPECT_TRUE(RunUntil([&] { return !ufo->Attacking(); }, 60 * 8));
    EXPECT_EQ(ufo->Beam().ActiveCount(), 0);
    EXPECT_EQ(ufo->Beam().InactiveCount(), Ufo::BeamContentCount);
}

} // namespace
