#include "dialogs/PermissionDenied.h"
#include "dialogs/UITitleScreen.h"
#include "hud/HUDQualitySetting.h"
#include "hud/UIBackground.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct SingletonCase {
    std::string Warning;
    std::function<platform::Component*()> Create;
    std::function<platform::Component*()> Instance;
};

template <typename T>
SingletonCase Case(const std::string& type) {
    return {"attempted to create more than one " + type + " instance",
            [] { return platform::GameObject::Create("menu")->AddComponent<T>(); },
            [] {
                return static_cast<platform::Component*>(T::Instance);
            }};
}

TEST(MenuSingletonTest, SecondCopyWarnsAndDestroysItselfAndDestructionClearsInstance) {
    const std::vector<SingletonCase> cases = {
        Case<UIController>("UIController"),   Case<UIBackground>("UIBackground"),
        Case<UIMessage>("UIMessage"),         Case<PermissionDenied>("PermissionDenied"),
        Case<UITitleScreen>("UITitleScreen"), Case<HUDQualitySetting>("HUDQualitySetting"),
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
}

} // namespace
