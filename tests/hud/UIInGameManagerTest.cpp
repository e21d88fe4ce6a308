/*
 * Tests the two managers that keep in-game labels and markers in drawing order: one for pooled
 * labels on the HUD canvas, one for markers standing in the world. Both are checked for the same
 * rule, that nearer elements come later among their siblings and so are drawn over farther ones.
 * Sorting happens during a frame, so tests place elements, run the engine and then read the list
 * and the sibling indices. The label tests also follow objects through the pool, and the marker
 * tests depend on which session is current.
 */
#include "hud/UIInGameManager.h"

#include "core/Session.h"
#include "hud/ObjectPool.h"
#include "hud/UIInGameCollect.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

constexpr const char* kLabel = "TestCollectLabel";

// A camera looking down +z from the origin, the HUD canvas with the label manager at its centre, and a
// pooled label template.
class UIInGameManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Builds the smallest label that the collect animation can run on: a rect, the component
        // and the canvas group it fades through m_groupRoot. The name doubles as the key for the
        // pool and for Spawn.
        platform::TemplateLibrary::Register(kLabel, [] {
            platform::GameObject* label = platform::GameObject::Create(kLabel);
            label->AddComponent<platform::RectTransform>();
            auto* collect = label->AddComponent<UIInGameCollect>();
            collect->m_groupRoot = label->AddComponent<platform::CanvasGroup>();
            return label;
        });
        platform::GameObject* camera = platform::GameObject::Create("Main Camera");
        camera->SetTag(platform::Camera::kMainCameraTag);
        camera->AddComponent<platform::Camera>();
        platform::GameObject* canvas = platform::GameObject::Create("UICanvas");
        canvas->AddComponent<platform::Canvas>();
        m_manager = platform::GameObject::Create("UIInGameManager", canvas->GetTransform())
                        ->AddComponent<UIInGameManager>();
        m_pool = &ObjectPool::Get();
        // Starts with two idle copies. Tests that spawn a third label rely on this number to reach
        // the point where the pool is empty.
        m_pool->CreatePool(kLabel, 2);
        m_owner = platform::GameObject::Create("Bakery");
        m_engine.RunFrame();
    }

    // The template is registered outside the fixture's own objects, so it has to be removed by
    // hand or it would still be there for later tests.
    void TearDown() override { platform::TemplateLibrary::Remove(kLabel); }

    // Spawns a label and places it straight ahead of the camera, which looks down +z from the
    // origin, so the z value is also its depth.
    platform::GameObject* Label(platform::GameObject* owner, float distance) {
        platform::GameObject* label = m_manager->Spawn(kLabel, owner);
        m_manager->UpdateDepth(label, Vector3(0.0f, 0.0f, distance));
        return label;
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    UIInGameManager* m_manager = nullptr;
    ObjectPool* m_pool = nullptr;
    platform::GameObject* m_owner = nullptr;
};

// Labels are spawned out of order on purpose, at depths 20, none, 40 and 5. After one frame the
// list has to read 40, 20, 5 and then the one without a position, which counts as depth zero and
// ends up on top. The sibling indices must rise in the same order.
TEST_F(UIInGameManagerTest, LateInTheFrameNearerLabelsAreDrawnOverFartherOnes) {
    platform::GameObject* middle = Label(m_owner, 20.0f);
    platform::GameObject* never = m_manager->Spawn(kLabel, m_owner);
    platform::GameObject* far = Label(m_owner, 40.0f);
    platform::GameObject* near = Label(nullptr, 5.0f);
    m_engine.RunFrame();
    std::vector<platform::GameObject*> order;
    for (const UIInGameManager::UIElement& element : m_manager->Elements()) {
        order.push_back(element.goUI.Get());
    }
    const std::vector<platform::GameObject*> expected = {far, middle, near, never};
    EXPECT_EQ(order, expected) << "a label never placed sorts as at the camera";
    EXPECT_LT(far->GetTransform()->GetSiblingIndex(), middle->GetTransform()->GetSiblingIndex());
    EXPECT_LT(middle->GetTransform()->GetSiblingIndex(), near->GetTransform()->GetSiblingIndex());
    EXPECT_LT(near->GetTransform()->GetSiblingIndex(), never->GetTransform()->GetSiblingIndex());
}

// Two labels belong to m_owner and one to another object. Removing by an owner without labels
// leaves all 3, and removing by m_owner leaves 1. Calls with a label that the manager didn't spawn
// log an error and change nothing.
TEST_F(UIInGameManagerTest, OwnersRemoveTheirOwnLabelsAndUnknownLabelsAreRefused) {
    platform::GameObject* other = platform::GameObject::Create("Task manager");
    Label(m_owner, 10.0f);
    platform::GameObject* kept = Label(other, 10.0f);
    Label(m_owner, 12.0f);
    m_manager->DespawnAllOwnedBy(platform::GameObject::Create("Nobody"));
    EXPECT_EQ(m_manager->InUseCount(), 3);
    m_manager->DespawnAllOwnedBy(m_owner);
    ASSERT_EQ(m_manager->InUseCount(), 1);
    EXPECT_EQ(m_manager->Elements().front().goUI.Get(), kept);

    platform::GameObject* stranger = platform::GameObject::Create("stranger");
    m_manager->Despawn(stranger);
    m_manager->UpdateDepth(stranger, Vector3::Zero());
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error, "UIInGameManager.Despawn: InGameUI object not in list"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "UIInGameManager.UpdateDepth: InGameUI object not in list"));
    EXPECT_EQ(m_manager->InUseCount(), 1);

    m_manager->DespawnAll();
    EXPECT_EQ(m_manager->InUseCount(), 0);
    // The pool began with 2 copies and the third spawn made a new one; all 3 come back to it, so
    // it has grown.
    EXPECT_EQ(m_pool->IdleCount(kLabel), 3);
}

TEST_F(UIInGameManagerTest, PooledLabelsAreParkedOutOfSightAndReusedOldestFirst) {
    platform::GameObject* first = Label(m_owner, 10.0f);
    platform::GameObject* second = Label(m_owner, 10.0f);
    // Both prepared copies are in use now, so the next spawn has to create one.
    EXPECT_EQ(m_pool->IdleCount(kLabel), 0);
    platform::GameObject* extra = Label(m_owner, 10.0f);
    EXPECT_TRUE(extra->ActiveSelf()) << "an empty pool makes a new copy";

    // Second goes back before first, so it has been idle longer and must be the next one handed
    // out.
    m_manager->Despawn(second);
    m_manager->Despawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform()->Parent(), m_pool->GetTransform());
    EXPECT_EQ(first->GetTransform()->Position(), ObjectPool::kParkedPosition);
    EXPECT_EQ(m_manager->Spawn(kLabel, m_owner), second) << "the longest idle goes first";

    // First is the only idle copy left at this point. Destroying it leaves a dead entry in the
    // pool, which Spawn has to skip and still return a usable label.
    platform::DestroyImmediate(first);
    EXPECT_NE(m_manager->Spawn(kLabel, m_owner), nullptr) << "a destroyed idle copy is dropped";
}

TEST_F(UIInGameManagerTest, ATemplateWithoutAPoolStillWorksAndIsDestroyedOnDespawn) {
    constexpr const char* kLoose = "LooseLabel";
    platform::TemplateLibrary::Register(kLoose, [] { return platform::GameObject::Create(kLoose); });
    platform::GameObject* label = m_manager->Spawn(kLoose, m_owner);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Warning,
                               "ObjectPool doesn't contain pool for prefab: LooseLabel"));
    // Turns false once the object is destroyed, which a raw pointer could not show. A frame is run
    // after Despawn before it is checked.
    const platform::Ref<platform::GameObject> handle(label);
    m_manager->Despawn(label);
    m_engine.RunFrame();
    EXPECT_FALSE(handle);
    platform::TemplateLibrary::Remove(kLoose);
}

// The label lives for 1 s, starts 1 unit above its anchor and rises 1 unit per second. After 36
// frames, 0.6 s, it is at 1.6 and still opaque, because fading begins at two thirds of its life.
// At 51 frames, 0.85 s, it is partly faded, and by 61 frames its time is up and it has gone back
// to the pool.
TEST_F(UIInGameManagerTest, ACollectLabelRisesStaysOpaqueForTwoThirdsAndReturnsItself) {
    platform::GameObject* label = m_manager->Spawn(kLabel, m_owner);
    auto* collect = label->GetComponent<UIInGameCollect>();
    collect->Init(Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(collect->CurrentPosition().y, 1.0f);
    m_engine.RunFrames(36);
    EXPECT_FLOAT_EQ(collect->Opacity(), 1.0f);
    EXPECT_NEAR(collect->CurrentPosition().y, 1.6f, 1e-3f) << "one world unit per second";
    m_engine.RunFrames(15);
    EXPECT_GT(collect->Opacity(), 0.0f);
    EXPECT_LT(collect->Opacity(), 1.0f);
    m_engine.RunFrames(10);
    EXPECT_FALSE(collect->IsAlive());
    EXPECT_EQ(m_manager->InUseCount(), 0) << "it despawned itself";
    EXPECT_FALSE(label->ActiveSelf());
}

// Sets up a turned camera, the marker manager and a session of its own. The camera's angles
// matter: markers start with another rotation, so a test can see whether a marker has been made to
// face the camera.
class UIInGameManager3DTest : public testing::Test {
protected:
    void SetUp() override {
        platform::GameObject* camera = platform::GameObject::Create("Main Camera");
        camera->SetTag(platform::Camera::kMainCameraTag);
        m_camera = camera->AddComponent<platform::Camera>();
        camera->GetTransform()->SetEulerAngles(Vector3(30.0f, 20.0f, 0.0f));
        m_markers = platform::GameObject::Create("UIInGameManager3D")->AddComponent<UIInGameManager3D>();
        // Markers are sorted and turned only while a session is current, so without this line the
        // first frames would leave them untouched.
        Session::SetCurrent(&m_city);
        m_engine.RunFrame();
    }

    // m_city dies with the fixture, so the session pointer must go back to the earlier one. That
    // one was read when the fixture was constructed, before SetUp replaced it.
    void TearDown() override { Session::SetCurrent(m_previousSession); }

    // The flag decides whether the marker joins the sorted list; one spawned with false is left
    // out of InUseCount and of the sorting.
    UIInfo* Marker(bool inUse, Vector3 position) {
        UIInfo* info = m_markers->Spawn(inUse);
        info->GetTransform()->SetPosition(position);
        return info;
    }

    platform::Engine m_engine;
    Session m_city{false, false, GameSlot::User1, GameSlot::User1, false};
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    platform::Camera* m_camera = nullptr;
    UIInGameManager3D* m_markers = nullptr;
};

TEST_F(UIInGameManager3DTest, SortedMarkersFaceTheCameraNearestOnTopAndUnsortedOnesStayAsTheyAre) {
    const platform::Transform* eye = m_camera->GetTransform();
    // Places markers along the view direction, so the factor is the depth: 5 for near, 50 for far
    // and 20 for the unsorted one.
    UIInfo* near = Marker(true, eye->Position() + eye->Forward() * 5.0f);
    UIInfo* far = Marker(true, eye->Position() + eye->Forward() * 50.0f);
    UIInfo* loose = Marker(false, eye->Position() + eye->Forward() * 20.0f);
    // With no current session a whole frame must pass without turning the markers; the same frame
    // is then repeated with the session back in place.
    Session::SetCurrent(nullptr);
    m_engine.RunFrame();
    EXPECT_FALSE(near->GetTransform()->Rotation() == eye->Rotation()) << "not on the title screen";
    Session::SetCurrent(&m_city);
    m_engine.RunFrame();
    EXPECT_TRUE(near->GetTransform()->Rotation() == eye->Rotation());
    EXPECT_FALSE(loose->GetTransform()->Rotation() == eye->Rotation());
    EXPECT_LT(far->GetTransform()->GetSiblingIndex(), near->GetTransform()->GetSiblingIndex());
    ASSERT_EQ(m_markers->InUseCount(), 2);
    EXPECT_EQ(m_markers->InUseList().back().transform.Get(), near->GetTransform());
}

// Markers moving a little or jumping far, the camera now and then turning, markers coming and going: after
// every frame the markers stand farthest first in the list, in their siblings and in their canvas orders,
// as a fresh sort by depth gives.
TEST_F(UIInGameManager3DTest, MovingMarkersStayInTheOrderAFreshSortGives) {
    constexpr const char* kMarker = "TestSortedMarker";
    platform::TemplateLibrary::Register(kMarker, [] {
        platform::GameObject* marker = platform::GameObject::Create(kMarker);
        marker->AddComponent<platform::Canvas>()->SetRenderMode(platform::CanvasRenderMode::WorldSpace);
        marker->AddComponent<UIInfo>();
        return marker;
    });
    // Replaces the manager's marker template with one that has a world-space canvas, because the
    // loop below also checks each canvas's sort order.
    m_markers->m_infoPrefab = kMarker;
    // The fixed seed repeats the same sequence of moves, so a frame number in a failure message
    // can be reached again.
    std::mt19937 random(424242u);
    std::uniform_real_distribution<float> along(-40.0f, 40.0f);
    std::uniform_real_distribution<float> nudge(-0.4f, 0.4f);
    std::vector<UIInfo*> markers;
    for (int i = 0; i < 80; ++i) {
        // Shifts z by 60, which puts the markers between 20 and 100 along z and 40 to either side.
        markers.push_back(Marker(true, Vector3(along(random), 0.0f, along(random) + 60.0f)));
    }
    platform::Transform* eye = m_camera->GetTransform();
    for (int frame = 0; frame < 120; ++frame) {
        // Twelve moves a frame: the first sends a marker to a new random place, the other eleven
        // shift one by at most 0.4 on x and z. Small shifts keep the old order almost right, while
        // the jump forces a marker to travel far through the list.
        for (int i = 0; i < 12; ++i) {
            platform::Transform* moved = markers[random() % markers.size()]->GetTransform();
            const Vector3 step = i == 0
                                     ? Vector3(along(random), 0.0f, along(random) + 60.0f) - moved->Position()
                                     : Vector3(nudge(random), 0.0f, nudge(random));
            moved->SetPosition(moved->Position() + step);
        }
        // Turning the camera changes many depths at once without a marker moving. Frames 0, 15, 30
        // and 45 give a yaw of 20, 38, 32 and 26 degrees, and then the pattern repeats.
        if (frame % 15 == 0) {
            eye->SetEulerAngles(Vector3(30.0f, 20.0f + static_cast<float>(frame % 4) * 6.0f, 0.0f));
        }
        // On frames 10, 30, 50 and so on, the last marker is replaced by a new one. The slot in
        // the vector is refilled at once, so the count stays at 80 and no despawned pointer is
        // moved later.
        if (frame % 20 == 10) {
            m_markers->Despawn(markers.back());
            markers.back() = Marker(true, Vector3(along(random), 0.0f, along(random) + 60.0f));
        }
        m_engine.RunFrame();
        const std::vector<UIInGameManager3D::UIElement>& list = m_markers->InUseList();
        ASSERT_EQ(list.size(), markers.size()) << "frame " << frame;
        std::vector<float> depths;
        for (const UIInGameManager3D::UIElement& element : list) {
            // Depth is negated so that farthest first becomes ascending: depths 50 and 5 turn into
            // -50 and -5, which is what is_sorted accepts.
            depths.push_back(-Vector3::Dot(element.transform->Position() - eye->Position(), eye->Forward()));
        }
        ASSERT_TRUE(std::is_sorted(depths.begin(), depths.end())) << "frame " << frame;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(list[i].transform->GetSiblingIndex(), static_cast<int>(i)) << "frame " << frame;
            // The last and nearest marker gets kNearestMarkerSortOrder itself, and each one before
            // it gets one less. With 80 markers the farthest stands 79 below it.
            ASSERT_EQ(list[i].canvas->SortOrder(),
                      UIInGameManager3D::kNearestMarkerSortOrder - static_cast<int>(list.size() - 1 - i))
                << "frame " << frame;
            ASSERT_TRUE(list[i].transform->Rotation() == eye->Rotation()) << "frame " << frame;
        }
    }
    platform::TemplateLibrary::Remove(kMarker);
}

TEST_F(UIInGameManager3DTest, HiddenMarkersAreStillDespawnedAndDespawnAllTakesInactiveOnes) {
    UIInfo* building = Marker(true, Vector3::Zero());
    // The cast picks the building overload of Init, since a bare nullptr would fit the vehicle one
    // as well.
    building->Init("House", 1, static_cast<Building*>(nullptr));
    ASSERT_FALSE(building->GetGameObject()->ActiveSelf()) << "a new marker is inactive";
    // Hides the whole manager before the despawn, so the marker is removed while both it and its
    // parent are inactive.
    m_markers->Hide();
    const platform::Ref<UIInfo> despawned(building);
    m_markers->Despawn(building);
    m_markers->Show();
    EXPECT_TRUE(m_markers->GetGameObject()->ActiveSelf());

    // Left out of the sorted list, so DespawnAll can't find this one through InUseList.
    const platform::Ref<UIInfo> hidden(Marker(false, Vector3::Zero()));
    hidden->Init("Van", 1, static_cast<Vehicle*>(nullptr));
    const platform::Ref<UIInfo> shown(Marker(true, Vector3::Zero()));
    m_markers->DespawnAll();
    // The references are read after a frame has run, when the despawned markers must be gone.
    m_engine.RunFrame();
    EXPECT_FALSE(despawned);
    EXPECT_FALSE(hidden) << "inactive markers go too";
    EXPECT_FALSE(shown);
    EXPECT_EQ(m_markers->InUseCount(), 0);
}

} // namespace
