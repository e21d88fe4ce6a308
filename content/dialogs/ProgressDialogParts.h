#pragma once

#include "content/ui/UiBuilder.h"
#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIElement.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

class UICard;
struct MenuSprites;

// The pieces the progress and session dialogs share: a full-screen dialog object, a titled panel, a
// population bar, a building card face and a close button.
namespace ProgressDialogParts {

// The highlight of population and level texts.
constexpr platform::Color kGold{1.0f, 0.84f, 0.02f, 1.0f};
// The houses' terracotta, the accent of the population dialogs.
constexpr platform::Color kAccent{0.8f, 0.42f, 0.3f, 1.0f};
constexpr platform::Color kBarBack{0.82f, 0.85f, 0.9f, 1.0f};

// A full-screen object named after the dialog carrying T beside its dialog element, hidden.
template <class T>
T* CreateDialog(const std::string& name, platform::Transform* canvas) {
    platform::RectTransform* rect = UiBuilder::Stretch(name, canvas);
    auto* element = rect->GetGameObject()->AddComponent<platform::UIElement>();
    element->SetName(name);
    element->SetCategory(std::string(UIMenu::CategoryDialog));
    T* dialog = rect->GetGameObject()->template AddComponent<T>();
    element->Hide(true);
    return dialog;
}
platform::SpritePtr Rounded(const std::string& name, int radius);

struct Panel {
    platform::Transform* Root = nullptr;
    platform::Image* TitleBackground = nullptr;
    platform::Text* Title = nullptr;
};
// A centred panel with a title bar across its top.
Panel TitledPanel(platform::Transform* dialog, const MenuSprites& sprites, platform::Vector2 size,
                  const std::string& title);

// A bar `width` wide at `position` from the panel's centre; returns its fill, sized by width.
platform::Image* AddBar(platform::Transform* panel, platform::Vector2 position, float width);

// A building card face of the given size at `position` within the parent (anchored at its centre).
UICard* AddBuildingCard(platform::Transform* parent, const std::string& name, platform::Vector2 size,
                        platform::Vector2 position);

// The round close button at the panel's top right corner.
void AddCloseButton(platform::Transform* panel, const MenuSprites& sprites, std::function<void()> onClick);

// A punch of the object's scale, played on demand.
platform::TweenAnimation* AddPunch(platform::GameObject* object, float scale, float duration);

// Two bursts of confetti on either side of the main camera's view, over the city behind the dialog; empty
// without a main camera.
std::vector<platform::Ref<platform::ParticleSystem>> AddConfetti();

// A click handler that reaches the menu while it lives.
template <class T, class Call>
std::function<void()> On(T& menu, Call call) {
    return [ref = platform::Ref<T>(&menu), call] {
        if (T* target = ref.Get()) {
            call(*target);
        }
    };
}

} // namespace ProgressDialogParts
