/*
 * Builds the population dialog's object tree and stores each part the dialog later changes in a
 * field of DialogPopulation. CreateDialog makes the hidden full-screen object first, TitledPanel
 * adds the frame, and the remaining pieces are placed from the panel's centre, top to bottom.
 * Texts start empty and cards start inactive, so what the player sees depends on the dialog
 * filling them in. The two countdown strings are set here as well, which keeps the wording out of
 * the dialog's logic.
 */
#include "content/dialogs/PopulationContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogPopulation.h"
#include "dialogs/UICard.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

constexpr Vector2 kCardSize{112.0f, 150.0f};
constexpr float kCardSpacing = 12.0f;

// Anchor and pivot are both the centre, so `y` is the distance from the panel's centre to the
// line's middle. A line is 40 high: the one at 66 covers 46 to 86.
platform::Text* AddLine(platform::Transform* panel, const std::string& name, float y, int fontSize) {
    return AddText(Fixed(name, panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(560.0f, 40.0f),
                         Vector2(0.0f, y)),
                   "", fontSize, TextAnchor::MiddleCenter, kDarkText, true);
}

} // namespace

DialogPopulation* PopulationContent::Create(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogPopulation>("DialogPopulation", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    dialog->m_nextCitizenText = "Next citizen in ";
    dialog->m_vehicleQueueFullText = "a while: the gate is full";

    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(660.0f, 520.0f), "");
    dialog->m_titleElement = panel.Title;
    platform::Transform* bar = panel.TitleBackground->GetTransform();
    platform::RectTransform* badge = Fixed("TitleLevel", bar, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                           Vector2(110.0f, 48.0f), Vector2(14.0f, 0.0f));
    dialog->m_titleLevel = badge->GetGameObject();
    dialog->m_levelElement = AddText(Stretch("Level", badge->GetTransform()), "", kBodyFontSize,
                                     TextAnchor::MiddleLeft, Color::White(), true);
    // The badge covers 14 to 124 from the bar's left edge and the icon 18 to 62, so they overlap
    // when both are active. Both objects are handed to the dialog for that reason.
    platform::RectTransform* icon = Fixed("PopulationIcon", bar, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                          Vector2(44.0f, 44.0f), Vector2(18.0f, 0.0f));
    AddImage(icon, Rounded("population_icon", 22), kAccent, false);
    dialog->m_populationIcon = icon->GetGameObject();

    platform::Transform* root = panel.Root;
    dialog->m_vehiclesElement = AddLine(root, "Population", 160.0f, kHeadingFontSize);
    // The fill starts at zero width, and the track and m_fillWidth take the same kBarWidth. If the
    // two differed, a full bar would stop short of the track's end or run past it.
    dialog->m_fill = AddBar(root, Vector2(0.0f, 116.0f), kBarWidth);
    dialog->m_fillWidth = kBarWidth;
    dialog->m_populationText = AddLine(root, "Threshold", 66.0f, kBodyFontSize);

    // Four cards of 112 with three gaps of 12 take 484 of the 620 width. A larger kCardWidgets
    // needs this sum checked again: five cards already take 608.
    platform::RectTransform* milestone = Fixed("Milestone", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                               Vector2(620.0f, kCardSize.y), Vector2(0.0f, -60.0f));
    dialog->m_milestoneContainer = milestone->GetGameObject();
    // The row centres whichever widgets the next level fills.
    auto* row = milestone->GetGameObject()->AddComponent<platform::HorizontalLayoutGroup>();
    row->SetSpacing(kCardSpacing);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < kCardWidgets; ++i) {
        UICard* card =
            AddBuildingCard(milestone->GetTransform(), "Card" + std::to_string(i), kCardSize, Vector2());
        card->GetGameObject()->SetActive(false);
        dialog->m_cards.emplace_back(card);
    }
    // On holds a Ref to the dialog, so a click that arrives after the dialog is gone does nothing.
    AddCloseButton(root, sprites, On(*dialog, [](DialogPopulation& d) { d.OnButtonClose(); }));
    return dialog;
}
