#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace test_support {

// How to create one scene singleton and read its Instance, and the line a second copy logs (a warning
// unless the class says otherwise).
struct SingletonCase {
    std::string Warning;
    std::function<platform::Component*()> Create;
    std::function<platform::Component*()> Instance;
    platform::LogLevel Level = platform::LogLevel::Warning;
};

template <typename T>
SingletonCase Case(std::string warning, platform::LogLevel level = platform::LogLevel::Warning) {
    return {std::move(warning), [] { return platform::GameObject::Create("singleton")->AddComponent<T>(); },
            [] { return static_cast<platform::Component*>(T::Instance); }, level};
}

// A second copy logs its line and destroys itself; destroying the first clears Instance.
inline void ExpectOneInstance(const SingletonCase& c) {
    platform::Engine engine;
    platform::Component* first = c.Create();
    EXPECT_EQ(c.Instance(), first) << c.Warning;

    platform::LogCapture log;
    platform::Ref<platform::Component> second = c.Create();
    EXPECT_TRUE(log.Contains(c.Level, c.Warning)) << c.Warning;
    engine.RunFrame();
    EXPECT_EQ(second.Get(), nullptr) << c.Warning;
    EXPECT_EQ(c.Instance(), first) << c.Warning;

    platform::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(c.Instance(), nullptr) << c.Warning;
}

} // namespace test_support
