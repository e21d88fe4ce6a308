/*
 * Builds the day-night lighting on the game clock's own object and hands it what it drives.
 * Install adds the component, gives it the four sun colours and a new directional light, then sees
 * that the clock has an image effect and, given a HUD parent, builds the dial. The dial's hands
 * and label are stored in the lighting's fields, so nothing here moves them afterwards.
 */
#include "content/lighting/LightingContent.h"

#include "game/DayNightLighting.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/GameTime.h"

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

namespace {

constexpr Color kClockFace{0.08f, 0.1f, 0.16f, 0.55f};
constexpr Color kClockHand{1.0f, 1.0f, 1.0f, 0.95f};

// Both anchors are the same point, so the size delta is the rectangle's full size and does not
// stretch with the parent.
RectTransform* UiRect(const char* name, platform::Transform* parent, Vector2 anchor, Vector2 pivot,
                      Vector2 size, Vector2 position) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A hand turns about the clock's centre, so its pivot is its bottom end.
platform::Transform* ClockHand(const char* name, platform::Transform* face, Vector2 size) {
    RectTransform* rect = UiRect(name, face, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.0f), size, Vector2());
    rect->GetGameObject()->AddComponent<platform::Image>()->SetColor(kClockHand);
    return rect->GetTransform();
}

void CreateHudClock(DayNightLighting& lighting, platform::Transform* hudParent) {
    // The face hangs from the parent's top left corner. Its centre is 48 units in and 48 down, and
    // half of 56 is 28, which leaves a 20 unit gap to both edges.
    RectTransform* face = UiRect("HUDClock", hudParent, Vector2(0.0f, 1.0f), Vector2(0.5f, 0.5f),
                                 Vector2(56.0f, 56.0f), Vector2(48.0f, -48.0f));
    face->GetGameObject()->AddComponent<platform::Image>()->SetColor(kClockFace);
    // Hand lengths stay below the face's half width of 28, so neither hand leaves the face at the
    // top, bottom or sides.
    lighting.m_hudClockHourHand = ClockHand("HourHand", face->GetTransform(), Vector2(5.0f, 15.0f));
    lighting.m_hudClockMinuteHand = ClockHand("MinuteHand", face->GetTransform(), Vector2(3.0f, 23.0f));
    // Pivoted at its top edge and anchored to the face's bottom, the label starts 2 units below
    // the face.
    RectTransform* label = UiRect("AM_PM", face->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 1.0f),
                                  Vector2(56.0f, 18.0f), Vector2(0.0f, -2.0f));
    auto* text = label->GetGameObject()->AddComponent<platform::Text>();
    text->SetFontSize(13);
    text->SetAlignment(platform::TextAnchor::UpperCenter);
    text->SetText("AM");
    lighting.m_hudClock_AM_PM = text;
}

// An effect already set on the clock is kept. Without a tagged main camera the clock is left with
// none, so the camera should exist before Install runs.
void WireImageEffect(GameTime& gameTime) {
    if (gameTime.ImageEffect() != nullptr) {
        return;
    }
    GameObject* cameraObject = GameObject::FindWithTag(platform::Camera::kMainCameraTag);
    if (cameraObject == nullptr) {
        return;
    }
    auto* effect = cameraObject->GetComponent<platform::ImageEffectSettings>();
    if (effect == nullptr) {
        effect = cameraObject->AddComponent<platform::ImageEffectSettings>();
    }
    gameTime.SetImageEffect(effect);
}

} // namespace

DayNightLighting* LightingContent::Install(GameTime& gameTime, platform::Transform* hudParent) {
    auto* lighting = gameTime.GetGameObject()->AddComponent<DayNightLighting>();
    lighting->m_colorSunrise = kSunrise;
    lighting->m_colorDay = kDay;
    lighting->m_colorSunset = kSunset;
    lighting->m_colorNight = kNight;

    GameObject* lightObject = GameObject::Create("Directional Light");
    auto* light = lightObject->AddComponent<platform::Light>();
    light->Type = platform::LightType::Directional;
    lighting->m_directionalLight = light;

    WireImageEffect(gameTime);
    if (hudParent != nullptr) {
        CreateHudClock(*lighting, hudParent);
    }
    return lighting;
}
