#include "platform/scene/Port.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneSingleton.h"

#include <gtest/gtest.h>

namespace {

class CounterPort : public platform::Port<CounterPort> {
public:
    virtual void Bump() {}
    virtual int Count() const { return -1; }

protected:
    // Protected and not virtual: outside code cannot delete an implementer through a port pointer.
    ~CounterPort() = default;
};

class Counter : public platform::SceneSingleton<Counter, platform::Component, CounterPort> {
public:
    void Bump() override { ++Bumps; }
    int Count() const override { return Bumps; }

    int Bumps = 0;
};

TEST(PortTest, GetIsTheDoNothingStandInExactlyWhileNoImplementerLives) {
    platform::Engine engine;
    // Kept so that its address can be compared at the end, when the port falls back.
    CounterPort& standIn = CounterPort::Get();
    EXPECT_EQ(CounterPort::Instance, nullptr);
    standIn.Bump();
    EXPECT_EQ(standIn.Count(), -1) << "the stand-in answers the port's neutral value";

    platform::GameObject* object = platform::GameObject::Create("Counter");
    Counter* counter = object->AddComponent<Counter>();
    EXPECT_EQ(&CounterPort::Get(), counter);
    CounterPort::Get().Bump();
    EXPECT_EQ(counter->Bumps, 1);

    // Console output is off just while the second copy is added and refused.
    platform::Log::SetConsoleEnabled(false);
    Counter* second = platform::GameObject::Create("Second")->AddComponent<Counter>();
    platform::Log::SetConsoleEnabled(true);
    EXPECT_EQ(&CounterPort::Get(), counter) << "a refused second copy does not take the port";

    // Destroying the refused copy must not release the port held by the first.
    platform::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(&CounterPort::Get(), counter);
    platform::DestroyImmediate(object);
    EXPECT_EQ(CounterPort::Instance, nullptr);
    EXPECT_EQ(&CounterPort::Get(), &standIn) << "one stand-in for the port's whole life";
    EXPECT_EQ(CounterPort::Get().Count(), -1);
}

} // namespace
