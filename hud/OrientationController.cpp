/*
 * Polls the screen every frame and raises an event when its aspect turns. Awake records the
 * starting orientation, so Update raises nothing for it.
 */
#include "hud/OrientationController.h"

#include "platform/render/Screen.h"
#include "platform/scene/Log.h"

ScreenOrientation OrientationController::GetOrientation() {
    return platform::Screen::Width() > platform::Screen::Height() ? ScreenOrientation::LandscapeLeft
                                                                  : ScreenOrientation::Portrait;
}

bool OrientationController::IsLandscape() {
    return m_currentOrientation == ScreenOrientation::LandscapeLeft ||
           m_currentOrientation == ScreenOrientation::LandscapeRight;
}

void OrientationController::Awake() {
    m_currentOrientation = GetOrientation();
}

void OrientationController::Update() {
    const ScreenOrientation now = GetOrientation();
    if (now == m_currentOrientation) {
        return;
    }
    // Stored before the event goes out, so a listener that calls IsLandscape already gets the new
    // answer.
    m_currentOrientation = now;
    platform::Log::Info("Change orientation!");
    OnOrientationChanged.Raise(now);
}
