#include "buildings/Resource.h"
#include "dialogs/UIShop.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/CommuteManager.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// How to create one manager and read its Instance, and the warning a second copy logs.
struct SingletonCase {
    std::string Warning;
    std::function<platform::Component*()> Create;
    std::function<platform::Component*()> Instance;
};

template <typename T>
SingletonCase Case(std::string warning) {
    return {std::move(warning), [] { return platform::GameObject::Create("manager")->AddComponent<T>(); },
            [] {
                return static_cast<platform::Component*>(T::Instance);
            }};
}

TEST(SingletonGuardTest, ASecondManagerWarnsDestroysItselfAndTheFirstClearsInstanceOnDestruction) {
    platform::Log::SetConsoleEnabled(false);
    const std::vector<SingletonCase> cases = {
        Case<Currency>("attempted to create more than one Currency instance"),
        Case<GoalManager>("attempted to create more than one GoalManager instance"),
        Case<CardManager>("[CardManager] attempted to create more than one CardManager instance"),
        Case<UIShop>("attempted to create more than one UIShop instance"),
        Case<HUDAssistant>("attempted to create more than one HUDAssistant instance"),
        Case<UIController>("attempted to create more than one UIController instance"),
        Case<Resource>("attempted to create more than one Resource instance"),
        Case<CommuteManager>("attempted to create more than one CommuteManager instance"),
        Case<Analytics>("attempted to create more than one Analytics instance"),
    };
    for (const SingletonCase& c : cases) {
        platform::Engine engine;
        platform::Component* first = c.Create();
        EXPECT_EQ(c.Instance(), first) << c.Warning;

        platform::LogCapture log;
        platform::Ref<platform::Component> second = c.Create();
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, c.Warning)) << c.Warning;
        engine.RunFrame();
        EXPECT_EQ(second.Get(), nullptr) << c.Warning;
        EXPECT_EQ(c.Instance(), first) << c.Warning;

        platform::DestroyImmediate(first->GetGameObject());
        EXPECT_EQ(c.Instance(), nullptr) << c.Warning;
    }
    platform::Log::SetConsoleEnabled(true);
}

} // namespace
