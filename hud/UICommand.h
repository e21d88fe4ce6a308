#pragma once

#include "hud/CommandButton.h"
#include "hud/ScreenOrientation.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

namespace platform {
class RectTransform;
class Text;
class Transform;
} // namespace platform
class Building;

// The older command bar for a building being edited: Ok, Cancel and Delete buttons that slide up over the
// building under its title and level. The placement HUD's options bar took its place, so nothing shows it;
// the game only calls Hide, which then finds it hidden. A scene singleton.
class UICommand : public platform::SceneSingleton<UICommand, platform::Component> {
public:
    enum class CommandType { Ok = 0, Cancel = 1, Rotate = 2, Delete = 3 };

    static constexpr int kClickClip = 6;
    static constexpr float kButtonStep = 120.0f;
    static constexpr float kButtonStartY = -100.0f;
    static constexpr float kButtonEndY = 16.0f;
    static constexpr float kButtonTweenTime = 0.2f;
    static constexpr float kButtonTweenStagger = 0.1f;

    // The bar is shown; false from the component's first frame.
    static inline bool Visible = false;

    // Editor references: set them before the object is first activated.
    std::string prefButton;
    platform::Ref<platform::Text> Info;
    platform::SpritePtr m_iconOk;
    platform::SpritePtr m_iconCancel;
    platform::SpritePtr m_iconDelete;
    platform::SpritePtr m_iconRotate;
    platform::Ref<platform::Transform> m_commandRoot;
    platform::Vector2 m_buildingOffset;

    std::vector<CommandButton> Buttons;

    // Touches only the class-wide flag, so it works without a bar in the scene.
    static void Hide();
    static void Show(Building* building);

    void AddButton(const platform::SpritePtr& icon, const std::string& text, CurrencyType currencyType,
                   int buyPrice, CommandType commandType);
    void ButtonReposition();
    void ButtonClicked(CommandType ct);
    void MessageBoxResultUpgradeCancel(int result);
    void UpdateTracking();
    platform::Routine TweenMov(platform::RectTransform* rect, platform::Vector2 startPos,
                               platform::Vector2 endPos, float duration, float startDelay);

    Building* GetBuilding() const;
    platform::Vector2 UiOffset() const { return m_uiOffset; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void _Hide();
    void _Show(Building* building);
    void ClearButtons();
    void ComputeUiOffset();

    platform::Ref<Building> m_building;
    platform::Ref<platform::RectTransform> m_baseRect;
    platform::Ref<platform::RectTransform> m_canvasRect;
    platform::Vector2 m_uiOffset;
    platform::EventToken m_orientationToken = 0;
};
