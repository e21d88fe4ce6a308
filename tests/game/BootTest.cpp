/*
 * Runs the boot scene frame by frame and checks that it loads the main scene, fades the splash and
 * then removes itself. RunBoot builds the scene, runs the engine and returns one FrameRecord per
 * frame, and the tests then look for the frames where the fade starts and ends. The last test
 * builds only the Boot object, to cover a main scene that was never registered.
 */
#include "game/Boot.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Ref;

// What the boot scene looked like at the end of each frame.
struct FrameRecord {
    bool MainSceneLoaded = false;
    bool BootSceneObjectAlive = false;
    bool CanvasAlive = false;
    bool BootAlive = false;
    float Alpha = 1.0f;
};

// Holds plain values only, so it can be read after the engine in RunBoot is gone. Both searches
// return a frame index from 0, or -1 if no frame matches.
struct BootRun {
    std::vector<FrameRecord> Frames;

    // First frame whose alpha was below 1, and first frame whose alpha was 0.
    int FirstFadeFrame() const {
        for (std::size_t i = 0; i < Frames.size(); ++i)
            if (Frames[i].Alpha < 1.0f)
                return static_cast<int>(i);
        return -1;
    }
    int TransparentFrame() const {
        for (std::size_t i = 0; i < Frames.size(); ++i)
            if (Frames[i].Alpha <= 0.0f)
                return static_cast<int>(i);
        return -1;
    }
};

// Without a fadeDuration the component keeps its own default, which the first test measures as one
// second.
BootRun RunBoot(std::optional<float> fadeDuration, int frames) {
    platform::Engine engine;
    bool mainLoaded = false;
    platform::SceneManager::RegisterScene("VaviVudodar", [&] {
        mainLoaded = true;
        GameObject::Create("Game");
    });

    GameObject* canvasObject = GameObject::Create("SplashCanvas");
    canvasObject->AddComponent<platform::Canvas>();
    GameObject* imageObject = GameObject::Create("Splash", canvasObject->GetTransform());
    auto* image = imageObject->AddComponent<platform::Image>();
    auto* boot = GameObject::Create("Boot")->AddComponent<Boot>();
    boot->SetCanvasObject(canvasObject);
    boot->SetSplashImage(image);
    if (fadeDuration)
        boot->SetFadeDuration(*fadeDuration);
    // Has no tie to the splash, so it must disappear when the main scene replaces the boot scene.
    // The Refs turn null on destruction, which makes them usable after objects are gone.
    Ref<GameObject> bootSceneObject = GameObject::Create("BootCamera");
    Ref<GameObject> canvasRef = canvasObject;
    Ref<Boot> bootRef = boot;
    Ref<platform::Image> imageRef = image;

    BootRun run;
    for (int i = 0; i < frames; ++i) {
        engine.RunFrame();
        FrameRecord record;
        record.MainSceneLoaded = mainLoaded;
        record.BootSceneObjectAlive = bootSceneObject.Get() != nullptr;
        record.CanvasAlive = canvasRef.Get() != nullptr;
        record.BootAlive = bootRef.Get() != nullptr;
        // A destroyed image counts as alpha 0. That is why the tests also check that the canvas is
        // still alive in the first transparent frame.
        record.Alpha = imageRef.Get() != nullptr ? imageRef.Get()->GetColor().a : 0.0f;
        run.Frames.push_back(record);
    }
    return run;
}

TEST(BootTest, LoadsTheMainSceneThenFadesTheSplashAndRemovesItself) {
    const BootRun run = RunBoot(std::nullopt, 80);

    EXPECT_FALSE(run.Frames[0].MainSceneLoaded);
    EXPECT_TRUE(run.Frames[1].MainSceneLoaded) << "the load is requested in the frame after the first";
    EXPECT_FALSE(run.Frames[1].BootSceneObjectAlive) << "the boot scene is replaced";
    EXPECT_TRUE(run.Frames[1].CanvasAlive && run.Frames[1].BootAlive) << "the splash outlives the load";

    // The load happens in frame 1 and the fade starts in frame 3, losing 1/60 per frame: one step
    // by frame 3, two by frame 4. The 60th step falls in frame 3 + 59 = 62.
    EXPECT_EQ(run.FirstFadeFrame(), 3);
    EXPECT_FLOAT_EQ(run.Frames[3].Alpha, 1.0f - 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(run.Frames[4].Alpha, 1.0f - 2.0f / 60.0f);
    const int transparent = run.TransparentFrame();
    // One second at 60 frames per second: 60 steps, give or take the rounding of the last one.
    EXPECT_GE(transparent, 62);
    EXPECT_LE(transparent, 63);
    EXPECT_TRUE(run.Frames[transparent].CanvasAlive && run.Frames[transparent].BootAlive);
    // Removal comes one frame after the splash has turned fully transparent.
    EXPECT_FALSE(run.Frames[transparent + 1].CanvasAlive);
    EXPECT_FALSE(run.Frames[transparent + 1].BootAlive);
}

TEST(BootTest, FadeLengthFollowsTheDuration) {
    struct Case {
        float Duration;
        int MinTransparentFrame, MaxTransparentFrame;
    };
    // At 60 steps per second, 0.5 s takes 30 steps and ends in frame 3 + 29 = 32; 2 s takes 120
    // and ends in frame 122. The upper bound allows one extra frame for rounding.
    const Case cases[] = {
        {0.5f, 32, 33},
        {2.0f, 122, 123},
        // No duration: the splash goes transparent in one step rather than dividing by zero.
        {0.0f, 3, 3},
        {-1.0f, 3, 3},
    };
    for (const Case& c : cases) {
        // 130 frames leave room for the longest fade, which ends by frame 123, and for the removal
        // one frame later.
        const BootRun run = RunBoot(c.Duration, 130);
        const int transparent = run.TransparentFrame();
        EXPECT_EQ(run.FirstFadeFrame(), 3) << c.Duration;
        EXPECT_GE(transparent, c.MinTransparentFrame) << c.Duration;
        EXPECT_LE(transparent, c.MaxTransparentFrame) << c.Duration;
        ASSERT_LT(transparent + 1, static_cast<int>(run.Frames.size()));
        EXPECT_FALSE(run.Frames[transparent + 1].BootAlive) << c.Duration;
    }
}

TEST(BootTest, MissingMainSceneIsLoggedAndTheSplashStillGoes) {
    platform::Engine engine;
    platform::LogCapture log;
    auto* boot = GameObject::Create("Boot")->AddComponent<Boot>();
    // No canvas or image is set here, so Boot must cope without them. A fade of 0.1 s is about 6
    // steps, well within the 20 frames run below.
    boot->SetFadeDuration(0.1f);
    Ref<Boot> bootRef = boot;

    engine.RunFrames(20);

    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "LoadScene: no scene named 'VaviVudodar'"));
    EXPECT_EQ(bootRef.Get(), nullptr);
}

} // namespace
