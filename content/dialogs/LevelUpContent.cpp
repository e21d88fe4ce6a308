/*
 * Builds the level-up dialog and registers the builder of the card it reveals. The card is
 * registered as a template and the dialog receives only the template's name, while the panel, the
 * bar and an empty row for the cards are built at once. Animations are attached to the widgets
 * they move and stored in the dialog or the card, which decide when to play them. Both faces of a
 * card start hidden.
 */
#include "content/dialogs/LevelUpContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/LevelUpRevealCard.h"
#include "dialogs/UICard.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <numbers>
#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

// Also sets the height of the row in Create, so the row follows a change of the card's size.
constexpr Vector2 kCardSize{112.0f, 150.0f};
constexpr int kSpinSprites = 8;
constexpr Color kCardBack{0.55f, 0.36f, 0.7f, 1.0f};
constexpr Color kRevealedTitle{0.86f, 0.62f, 0.16f, 1.0f};

// The card back seen edge-on and face-on in turn: narrower sprites read as a card turning about its upright.
std::vector<platform::SpritePtr> SpinSprites() {
    std::vector<platform::SpritePtr> sprites;
    for (int i = 0; i < kSpinSprites; ++i) {
        // The angles cover half a turn, from 0 to 7/8 of pi, which gives widths of 64, 59, 45, 24,
        // 6, 24, 45 and 59. The next step would be 64 again, so the sequence can repeat without a
        // jump. The minimum of 6 keeps the edge-on sprite from having no width.
        const double angle = std::numbers::pi * i / kSpinSprites;
        const int width = std::max(6, static_cast<int>(std::lround(64.0 * std::abs(std::cos(angle)))));
        sprites.push_back(
            platform::SpriteAtlas::Current().FindOrAdd("levelup_spin_" + std::to_string(i), [&] {
                return platform::SpriteImage::RoundedRectangle(width, 86, 6.0f, kCardBack);
            }));
    }
    return sprites;
}

// Both the face and the spinning image start inactive, so a fresh card shows nothing until its
// component turns one on.
platform::GameObject* BuildRevealCard() {
    platform::GameObject* root = platform::GameObject::Create(LevelUpContent::kCardTemplate);
    auto* rect = root->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta(kCardSize);
    auto* card = root->AddComponent<LevelUpRevealCard>();
    card->m_scaleUpAnim = AddPunch(root, 1.1f, 0.12f);
    UICard* face = AddBuildingCard(root->GetTransform(), "Face", kCardSize, Vector2());
    face->GetGameObject()->SetActive(false);
    card->m_UICard = face;
    card->m_cardScaleUpAnim = AddPunch(face->GetGameObject(), 1.12f, 0.12f);
    platform::RectTransform* spin = Stretch("Spin", root->GetTransform());
    card->m_cardAnim = AddImage(spin, nullptr, Color::White(), false);
    // This makes the turn visible: each sprite keeps its proportions, so the 6 by 86 one appears
    // about 10 wide on the 112 by 150 card. Stretched to the full rectangle, all of them would
    // look equally wide.
    card->m_cardAnim->SetPreserveAspect(true);
    spin->GetGameObject()->SetActive(false);
    card->m_sprites = SpinSprites();
    return root;
}

// The y value is the line's centre, measured from the panel's centre. Lines are 40 high, so
// neighbours need at least that distance, as 46 and 6 have.
platform::Text* AddLine(platform::Transform* panel, const std::string& name, float y, int fontSize,
                        const std::string& text) {
    return AddText(Fixed(name, panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(560.0f, 40.0f),
                         Vector2(0.0f, y)),
                   text, fontSize, TextAnchor::MiddleCenter, kDarkText, true);
}

} // namespace

DialogLevelUp* LevelUpContent::Create(platform::Transform* canvas) {
    // The name registered here must be the one given to m_cardPrefab below, hence the shared
    // constant.
    platform::TemplateLibrary::Register(kCardTemplate, BuildRevealCard);
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogLevelUp>("DialogLevelUp", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    dialog->m_cardPrefab = kCardTemplate;
    dialog->m_fillCurve = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    dialog->m_defaultTitleBackground = Color::White();
    dialog->m_revealedTitleBackground = kRevealedTitle;
    dialog->m_partyParticles = AddConfetti();

    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(660.0f, 540.0f), "");
    dialog->m_titleElement = panel.Title;
    dialog->m_titleBackground = panel.TitleBackground;
    dialog->m_titleTween = AddPunch(panel.TitleBackground->GetGameObject(), 1.06f, 0.2f);
    // A child of the title's background, so the level scales along with the title when that is
    // animated.
    dialog->m_levelElement =
        AddText(Fixed("Level", panel.TitleBackground->GetTransform(), Vector2(0.0f, 0.5f),
                      Vector2(0.0f, 0.5f), Vector2(110.0f, 48.0f), Vector2(14.0f, 0.0f)),
                "", kBodyFontSize, TextAnchor::MiddleLeft, Color::White(), true);
    platform::Transform* root = panel.Root;
    AddLine(root, "Heading", 176.0f, kHeadingFontSize, "Level up!");
    dialog->m_vehiclesElement = AddLine(root, "Citizens", 132.0f, kHeadingFontSize, "x0");
    dialog->m_fill = AddBar(root, Vector2(0.0f, 90.0f), kBarWidth);
    dialog->m_fillWidth = kBarWidth;
    // Animates the fill's parent, not the fill, so the bar moves as a whole and the fill's width
    // is left to the progress.
    dialog->m_fillTween = AddPunch(dialog->m_fill->GetTransform()->Parent()->GetGameObject(), 1.05f, 0.15f);
    platform::Text* milestone = AddLine(root, "Milestone", 46.0f, kBodyFontSize, "");
    dialog->m_milestoneElement = milestone;
    dialog->m_milestoneTween = AddPunch(milestone->GetGameObject(), 1.12f, 0.15f);
    platform::Text* trucks = AddLine(root, "NewCards", 6.0f, kBodyFontSize, "Delivery trucks now bring:");
    dialog->m_deliveryTrucksTween = AddPunch(trucks->GetGameObject(), 1.12f, 0.15f);

    // Cards of 112 with a spacing of 10 need 122 each, less one spacing: five take 600 and fit
    // into 620, six would take 722. The cards reach from -35 down to -185, below the last line's
    // edge at -14.
    platform::RectTransform* cards = Fixed("Cards", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                           Vector2(620.0f, kCardSize.y), Vector2(0.0f, -110.0f));
    auto* row = cards->GetGameObject()->AddComponent<platform::HorizontalLayoutGroup>();
    row->SetSpacing(10.0f);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    dialog->m_cardsContainer = cards->GetTransform();

    AddCloseButton(root, sprites, On(*dialog, [](DialogLevelUp& d) { d.OnButtonClose(); }));
    return dialog;
}
