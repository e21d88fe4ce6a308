#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

using platform::ComponentCast;
using platform::Engine;
using platform::GameObject;

struct Tapped {
    virtual ~Tapped() = default;
    virtual int TapValue() const = 0;
};
struct Dragged {
    virtual ~Dragged() = default;
    virtual int DragValue() const = 0;
};
// Padding before the interfaces puts their parts at offsets other than the component's.
struct Button : platform::Component, Tapped {
    long Padding[3] = {};
    int TapValue() const override { return 7; }
};
struct Slider : platform::Component, Dragged, Tapped {
    int DragValue() const override { return 11; }
    int TapValue() const override { return 13; }
};
struct FancyButton : Button {};

// The same question asked twice of several classes: the second answer comes from what the first learnt,
// and must still point at the right part of each object.
TEST(ComponentTypeTest, LookupsFindInterfacesAndBasesAtTheirOwnOffsetsEveryTime) {
    Engine engine;
    GameObject* object = GameObject::Create("Widgets");
    auto* slider = object->AddComponent<Slider>();
    auto* fancy = object->AddComponent<FancyButton>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(object->GetComponent<Dragged>(), static_cast<Dragged*>(slider));
        EXPECT_EQ(object->GetComponent<Dragged>()->DragValue(), 11);
        EXPECT_EQ(object->GetComponent<Tapped>(), static_cast<Tapped*>(slider));
        EXPECT_EQ(object->GetComponent<Tapped>()->TapValue(), 13);
        EXPECT_EQ(object->GetComponent<Button>(), fancy);
        const auto tapped = object->GetComponents<Tapped>();
        ASSERT_EQ(tapped.size(), 2u);
        EXPECT_EQ(tapped[1], static_cast<Tapped*>(fancy));
        EXPECT_EQ(tapped[1]->TapValue(), 7);
        EXPECT_EQ(object->GetComponent<FancyButton>(), fancy);
        EXPECT_EQ(object->GetComponent<Slider>(), slider);
        EXPECT_EQ(ComponentCast<Slider>(static_cast<platform::Component*>(fancy)), nullptr);
        EXPECT_EQ(ComponentCast<const Button>(static_cast<const platform::Component*>(fancy)), fancy);
    }
    // A plain Button learns its own answers: it is no FancyButton though a FancyButton is a Button.
    auto* plain = GameObject::Create("Plain")->AddComponent<Button>();
    EXPECT_EQ(plain->GetComponent<FancyButton>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Tapped>(), static_cast<Tapped*>(plain));
    EXPECT_EQ(platform::FindObjectsOfType<Tapped>().size(), 3u);
}

} // namespace
