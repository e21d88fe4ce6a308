#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

#include <string>

namespace platform {
class Image;
class Text;
} // namespace platform

// The population widget: the city's population, its level's name and number, and a bar of the progress
// to the next level.
class UIVehicleCount : public platform::Component {
public:
    using LevelEvent = platform::Event<int, int, std::string>;

    platform::Ref<platform::Text> m_vehicleCount;
    platform::Ref<platform::Text> m_levelName;
    // Its width shows the progress; its height is kept.
    platform::Ref<platform::Image> m_fill;
    platform::Ref<platform::Text> m_levelText;

    // The city levels' announcement lives above this layer, so the scene hands it over; the subscription
    // ends with the widget.
    void Listen(LevelEvent& levelUpdates);
    void OnLevelUpdated(int population, int carsNeeded, const std::string& levelName);
    void ChangeTitle();
    void UpdateFill(float fraction);
    // "LVL 1" for level index 0 and 1, else "LVL <index>".
    static std::string LevelText(int gameLevel);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string m_newLevelName;
    float m_fillInitialSize = 0.0f;
    platform::EventSubscription m_levelUpdates;
};
