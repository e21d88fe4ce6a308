/*
 * Takes menu tests from boot through the title screen into a running city by calling the screen's
 * own handlers and running frames until a condition holds. EnterSlot needs the title screen that
 * Boot brings up, and EnterCityAfterTutorial writes a save before chaining the two. A wait that
 * fails comes back as false, and && then skips the later steps.
 */
#include "support/MenuScenario.h"

#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/HUDManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "render/CameraController.h"
#include "services/CloudTime.h"

namespace menutest {

bool MenuScenario::Boot() {
    // The splash covers the title screen until its fade begins; waiting until it is gone is simplest.
    return Scenario::Boot() && RunUntil([] { return platform::GameObject::Find("SplashImage") == nullptr; });
}

bool MenuScenario::EnterSlot(GameSlot slot) {
    UITitleScreen* title = UITitleScreen::Instance;
    if (title == nullptr || !RunUntil([] { return CloudTime::IsReady(); })) {
        return false;
    }
    if (title->CurrentMode() != UITitleScreen::Mode::GameSelect) {
        title->UICallback_TouchBackground();
    }
    title->UICallback_StartGame(static_cast<int>(slot));
    // The condition also acts: it looks for the intro on each check, since one may appear only
    // after the start, and IsSkipped keeps a skipped intro from being skipped again.
    return RunUntil([this, slot] {
        if (Game::State.IsGameIntro() && GameIntro::Instance != nullptr &&
            !GameIntro::Instance->IsSkipped()) {
            GameIntro::Instance->UICallback_OnSkip();
        }
        return IsSettled() && Game::State.SaveSlot() == slot;
    });
}

platform::Vector2 MenuScenario::ScreenCentre(const platform::Component& component) {
    const auto* rect = component.GetComponent<platform::RectTransform>();
    const platform::Rect screen = platform::UiGeometry::ScreenRect(*rect, nullptr);
    // Half the size is added to the rectangle's origin: x 100 and width 40 give 120.
    return {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
}

bool MenuScenario::EnterCityAfterTutorial() {
    scenario::WriteCityAfterTutorial(SlotFile(GameSlot::User1));
    return Boot() && EnterSlot(GameSlot::User1) && RunUntil([] {
               return HUDManager::Instance != nullptr && HUDManager::Instance->HudShowingAll();
           }) &&
           RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; });
}

} // namespace menutest
