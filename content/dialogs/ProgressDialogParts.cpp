/*
 * Supplies the building blocks that several dialogs are assembled from, plus two effects, a scale
 * punch and confetti. Each builder creates objects under the parent it is given, sets anchors and
 * sprites, and returns the component the caller has to fill or play later. Rounded sits under most
 * of them: it makes white rounded sprites that the images then tint, so one sprite can serve many
 * colours. Nothing is remembered between calls except the sprites in the current atlas, so calling
 * a builder twice gives two sets of objects.
 */
#include "content/dialogs/ProgressDialogParts.h"

#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "core/GameContext.h"
#include "dialogs/UICard.h"
#include "hud/UIMenu.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace ProgressDialogParts {

namespace {

constexpr float kTitleHeight = 64.0f;
constexpr Color kNamePlate{0.22f, 0.25f, 0.34f, 1.0f};

} // namespace

// The atlas looks the sprite up by name alone, so one name must keep one radius: a second radius
// under a used name would get the first sprite back. The border is the radius plus 4 on each side,
// which keeps the corners out of the stretched middle. Radius 10 gives a border of 14 and leaves
// 36 of the 64 pixels to stretch; a radius of 28 or more would leave none.
platform::SpritePtr Rounded(const std::string& name, int radius) {
    const float border = static_cast<float>(radius) + 4.0f;
    return platform::SpriteAtlas::Current().FindOrAdd(name,
                                                      [&] {
                                                          return platform::SpriteImage::RoundedRectangle(
                                                              64, 64, static_cast<float>(radius),
                                                              Color::White());
                                                      },
                                                      {border, border, border, border});
}

Panel TitledPanel(platform::Transform* dialog, const MenuSprites& sprites, Vector2 size,
                  const std::string& title) {
    Panel panel;
    platform::RectTransform* rect =
        Fixed("Panel", dialog, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, Vector2());
    AddImage(rect, sprites.Panel, Color::White(), true);
    panel.Root = rect->GetTransform();
    // The bar is anchored to the panel's whole top edge, and the offsets pull its lower side down
    // by kTitleHeight. It therefore follows any panel width and stays 64 high.
    platform::RectTransform* bar = Stretch("Titlebar", panel.Root, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    bar->SetOffsetMin(Vector2(0.0f, -kTitleHeight));
    bar->SetOffsetMax(Vector2(0.0f, 0.0f));
    panel.TitleBackground = AddImage(bar, sprites.TitleBar, Color::White(), false);
    // The title keeps 16% free at either end, about 105 units on a 660 wide panel, which leaves
    // room for a badge or icon on the left and the close button on the right.
    panel.Title = AddText(Stretch("Title", bar->GetTransform(), Vector2(0.16f, 0.0f), Vector2(0.84f, 1.0f)),
                          title, kHeadingFontSize, TextAnchor::MiddleCenter, Color::White(), true);
    return panel;
}

platform::Image* AddBar(platform::Transform* panel, Vector2 position, float width) {
    platform::RectTransform* back =
        Fixed("Bar", panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(width, 36.0f), position);
    AddImage(back, Rounded("progress_bar", 10), kBarBack, false);
    // Anchor and pivot sit on the track's left edge, so setting a larger width makes the fill grow
    // to the right only. It starts at width 0, which shows an empty bar until the caller sizes it.
    platform::RectTransform* fill = Fixed("Fill", back->GetTransform(), Vector2(0.0f, 0.5f),
                                          Vector2(0.0f, 0.5f), Vector2(0.0f, 36.0f), Vector2());
    return AddImage(fill, Rounded("progress_bar", 10), kAccent, false);
}

// Proportions are fractions of the card, so the face scales with `size`: the picture takes 30% to
// 94% of the height and the plate 4% to 28%. The name's font stays at 16, so a much smaller card
// needs a shorter name. Icons start without a sprite and the name empty.
UICard* AddBuildingCard(platform::Transform* parent, const std::string& name, Vector2 size,
                        Vector2 position) {
    platform::RectTransform* rect =
        Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, position);
    auto* card = rect->GetGameObject()->AddComponent<UICard>();
    card->Border = AddImage(rect, Rounded("progress_card", 12), Color::White(), false);
    card->Icon = AddImage(Stretch("Icon", rect->GetTransform(), Vector2(0.08f, 0.3f), Vector2(0.92f, 0.94f)),
                          nullptr, Color::White(), false);
    card->Icon->SetPreserveAspect(true);
    platform::RectTransform* plate =
        Stretch("NamePlate", rect->GetTransform(), Vector2(0.04f, 0.04f), Vector2(0.96f, 0.28f));
    AddImage(plate, Rounded("progress_name_plate", 8), kNamePlate, false);
    card->Name = AddText(Stretch("Name", plate->GetTransform(), Vector2(0.04f, 0.0f), Vector2(0.96f, 1.0f)),
                         "", 16, TextAnchor::MiddleCenter, Color::White(), true);
    // The icon is 32 wide with its centre 8 inside the top right corner, so it sticks out of the
    // card by 8 on both sides.
    card->m_resourceIcon = AddImage(Fixed("ResourceIcon", rect->GetTransform(), Vector2(1.0f, 1.0f),
                                          Vector2(0.5f, 0.5f), Vector2(32.0f, 32.0f), Vector2(-8.0f, -8.0f)),
                                    nullptr, Color::White(), false);
    return card;
}

void AddCloseButton(platform::Transform* panel, const MenuSprites& sprites, std::function<void()> onClick) {
    AddButton(Fixed("Close", panel, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f), Vector2(56.0f, 56.0f),
                    Vector2(-12.0f, -12.0f)),
              sprites.CloseButton, sprites.CloseButtonPressed, "X", kButtonFontSize, std::move(onClick));
}

// Two yoyo loops go to `scale` and back, so the object ends at the size it started with; an odd
// count would leave it scaled. The whole punch lasts twice `duration`: 0.1 takes 0.2 seconds.
platform::TweenAnimation* AddPunch(platform::GameObject* object, float scale, float duration) {
    auto* tween = object->AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry entry;
    entry.Kind = platform::TweenAnimationKind::Scale;
    entry.EndValue = platform::Vector4(scale, scale, 1.0f, 0.0f);
    entry.Duration = duration;
    entry.Loops = 2;
    entry.Loop = platform::LoopType::Yoyo;
    entry.AutoPlay = false;
    tween->Add(entry);
    return tween;
}

std::vector<platform::Ref<platform::ParticleSystem>> AddConfetti() {
    std::vector<platform::Ref<platform::ParticleSystem>> systems;
    platform::Camera* camera = GameContext::MainCamera();
    // The emitters hang on the camera, so without one there is nothing to place. Callers should
    // loop over the result and not index it, since it holds either two systems or none.
    if (camera == nullptr) {
        return systems;
    }
    for (const float side : {-1.0f, 1.0f}) {
        platform::GameObject* object = platform::GameObject::Create("Confetti", camera->GetTransform());
        object->GetTransform()->SetLocalPosition(platform::Vector3(side * 6.5f, 2.0f, 12.0f));
        auto* system = object->AddComponent<platform::ParticleSystem>();
        system->Main.Duration = 0.5f;
        system->Main.Looping = false;
        system->Main.StartLifetime = {1.6f, 2.6f};
        system->Main.StartSpeed = {3.0f, 7.0f};
        system->Main.StartSize = {0.35f, 0.6f};
        system->Main.StartColor = {Color(1.0f, 0.84f, 0.1f, 1.0f), Color(0.9f, 0.3f, 0.7f, 1.0f)};
        system->Main.GravityModifier = 0.5f;
        // Particles are simulated in world space, so those already in the air keep falling where
        // they are when the camera, and the emitter with it, moves.
        system->Main.SimulationSpace = platform::ParticleSimulationSpace::World;
        system->Main.MaxParticles = 200;
        system->Emission.RateOverTime = 0.0f;
        // With a rate of 0 the single burst is the only source of particles. Its 120 must stay
        // within MaxParticles, or the burst would be cut.
        system->Emission.SetSingleBurst(120);
        system->Shape.Type = platform::ParticleShapeType::Sphere;
        system->Shape.Radius = 0.6f;
        system->OverLifetime.Enabled = true;
        system->OverLifetime.EndTint = Color(1.0f, 1.0f, 1.0f, 0.0f);
        system->OverLifetime.EndSize = 0.8f;
        systems.emplace_back(system);
    }
    return systems;
}

} // namespace ProgressDialogParts
