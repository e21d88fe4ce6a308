#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// The city's overall happiness, and whether homes, workplaces and leisure places have a parking bay for
// every citizen. Opened by its element name.
class DialogHappiness : public UIMenu {
public:
    // Set by the content (the editor's fields).
    platform::Ref<platform::Text> m_housingText;
    platform::Ref<platform::Text> m_workplacesText;
    platform::Ref<platform::Text> m_recreationText;
    platform::Ref<platform::Text> m_happinessText;
    platform::Ref<platform::Image> m_happinessFill;
    platform::Ref<platform::Image> m_extraHappinessFill;
    platform::Ref<platform::Image> m_houseBackground;
    platform::Ref<platform::Image> m_workBackground;
    platform::Ref<platform::Image> m_recreationBackground;
    platform::Ref<platform::GameObject> m_houseAttention;
    platform::Ref<platform::GameObject> m_workAttention;
    platform::Ref<platform::GameObject> m_recreationAttention;
    platform::Color m_normalColor = platform::Color::White();
    platform::Color m_warningColor{1.0f, 0.7f, 0.66f, 1.0f};
    float m_happinessFillWidth = 0.0f;
    float m_extraFillWidth = 0.0f;

    static constexpr const char* kArrivalInfo = "Build Attractions to speed up citizen arrival times";

    void CloseButton();
    void OnArrivalInfoClicked();

    // The main bar's value (up to 100 %) and the extra bar's (the tenth above 100 % spread over the bar).
    static float MainBar(float happiness);
    static float ExtraBar(float happiness);

protected:
    void OnShowUiElement() override;
    void Update() override;

private:
    void InitDialog();
    void UpdateHappiness();

    int m_lastHappinessPercent = 0;
};
