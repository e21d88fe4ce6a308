/*
 * Checks the three ways a singleton lookup by name can end: an existing object is reused, a
 * registered template is instantiated, or an empty object is created. Each test then looks the
 * name up again or counts components, to show that no duplicate was made.
 */
#include "platform/scene/FindOrCreateSingleton.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

using platform::FindOrCreateSingleton;
using platform::GameObject;
using platform::TemplateLibrary;

struct Clock : platform::Component {
    int Setting = 0;
};

struct Marker : platform::Component {};

class FindOrCreateSingletonTest : public testing::Test {
protected:
    platform::Engine m_engine;
};

TEST_F(FindOrCreateSingletonTest, AnObjectOfThatNameIsUsedAndGetsTheComponentOnlyWhenItLacksIt) {
    GameObject* bare = GameObject::Create("Bare");
    GameObject* equipped = GameObject::Create("Equipped");
    Clock* existing = equipped->AddComponent<Clock>();

    // "Bare" lacks a Clock and gains one, while "Equipped" keeps its own. That makes two in total,
    // and a stray third object would raise the count.
    Clock& added = FindOrCreateSingleton<Clock>("Bare");
    EXPECT_EQ(added.GetGameObject(), bare);
    EXPECT_EQ(&FindOrCreateSingleton<Clock>("Equipped"), existing);
    EXPECT_EQ(equipped->GetComponents<Clock>().size(), 1u);
    EXPECT_EQ(platform::FindObjectsOfType<Clock>().size(), 2u) << "no extra object was made";
}

TEST_F(FindOrCreateSingletonTest, WithoutAnObjectTheTemplateIsInstantiatedAndRenamed) {
    TemplateLibrary::Register("Clock", [] {
        GameObject* root = GameObject::Create("Clock Template Root");
        // The 7 differs from the default 0, so it tells the template's component from a freshly
        // added one.
        root->AddComponent<Clock>()->Setting = 7;
        // A child with a marker shows that the whole hierarchy is instantiated, not just the root.
        GameObject::Create("Face", root->GetTransform())->AddComponent<Marker>();
        return root;
    });

    Clock& clock = FindOrCreateSingleton<Clock>("Clock");
    EXPECT_EQ(clock.Setting, 7) << "the template's own component, not a new one";
    // The root was built under another name. Unless it is renamed, the next lookup by name would
    // miss it and instantiate the template again.
    EXPECT_EQ(clock.GetGameObject()->GetName(), "Clock");
    EXPECT_NE(clock.GetGameObject()->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(&FindOrCreateSingleton<Clock>("Clock"), &clock)
        << "found again by name, not instantiated again";
}

TEST_F(FindOrCreateSingletonTest, WithNeitherAnEmptyObjectOfThatNameIsCreated) {
    Clock& clock = FindOrCreateSingleton<Clock>("Clock");
    // The default value shows that no template was used, so a "Clock" registration from another
    // test must not carry over into this one.
    EXPECT_EQ(clock.Setting, 0);
    EXPECT_EQ(GameObject::Find("Clock"), clock.GetGameObject());
    EXPECT_EQ(&FindOrCreateSingleton<Clock>("Clock"), &clock);
    EXPECT_EQ(platform::FindObjectsOfType<Clock>().size(), 1u);
}

} // namespace
