/*
 * Builds the widget trees of three citizen dialogs (thoughts, list, happiness) and the row
 * template that the list uses. Each Create function makes the dialog component, sets its
 * background flags, lays out a titled panel and stores the changeable widgets in the dialog's
 * fields. Value texts start empty and bars start at zero, so the tree is only a frame until the
 * dialog classes write to it. Button clicks go the other way, through small lambdas that call a
 * method on the dialog or row. The list holds its row by template name, so its builder registers
 * the template before it does anything else.
 */
#include "content/dialogs/CitizenDialogsContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/hud/HUDLayout.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogCitizenList.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/DialogHappiness.h"
#include "dialogs/UICitizenDetails.h"
#include "dialogs/UIThoughtBubble.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

constexpr Color kTick{0.26f, 0.66f, 0.36f, 1.0f};
constexpr Color kCross{0.85f, 0.3f, 0.27f, 1.0f};
constexpr Color kHappy{0.98f, 0.75f, 0.2f, 1.0f};
constexpr Color kExtra{0.55f, 0.36f, 0.78f, 1.0f};
constexpr Color kNormalLine{0.92f, 0.95f, 1.0f, 1.0f};
// Used in two places: as a row's leaving colour in the list and as the warning colour of the
// happiness dialog. A change here shows in both.
constexpr Color kWarningLine{1.0f, 0.78f, 0.74f, 1.0f};
constexpr Color kLeaving{0.78f, 0.16f, 0.14f, 1.0f};
// Default height only. The extra happiness bar passes 12 instead, to stay thinner than the main
// bar below it.
constexpr float kBarHeight = 26.0f;

// Places a fixed-size box and puts text in it. The position is the offset of the box's pivot from
// the anchor point, with y pointing up. With anchor and pivot both (1, 1) and position (-16, -10),
// the box's top right corner lies 16 left of and 10 below the parent's top right corner.
platform::Text* Label(platform::Transform* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                      Vector2 size, Vector2 position, const std::string& text, int fontSize,
                      TextAnchor alignment = TextAnchor::MiddleLeft, Color color = kDarkText) {
    return AddText(Fixed(name, parent, anchor, pivot, size, position), text, fontSize, alignment, color,
                   true);
}

// A round mark with a letter, made active or inactive by whoever shows it.
platform::Image* Mark(platform::Transform* parent, const std::string& name, Vector2 position, float size,
                      Color color, const std::string& letter) {
    platform::RectTransform* rect =
        Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(size, size), position);
    platform::Image* image = AddImage(rect, Rounded("citizen_mark", 30), color, false);
    // The letter scales with the mark and the cast drops the fraction: a 40 unit mark gets size 24
    // and a 34 unit mark gets 20, from 20.4.
    AddText(Stretch("Letter", rect->GetTransform()), letter, static_cast<int>(size * 0.6f),
            TextAnchor::MiddleCenter, Color::White(), true);
    return image;
}

// A bar whose fill is a filled image: values above 1 stay inside the frame.
platform::Image* FilledBar(platform::Transform* parent, const std::string& name, Vector2 anchor,
                           Vector2 pivot, Vector2 position, float width, Color color,
                           float height = kBarHeight) {
    platform::RectTransform* back = Fixed(name, parent, anchor, pivot, Vector2(width, height), position);
    AddImage(back, Rounded("progress_bar", 10), kBarBack, false);
    // The fill stretches over the whole frame and its visible part is set by the fill amount, not
    // by resizing. At 0.25 a 160 wide bar shows 40 units. Callers receive this image and not the
    // frame, so they can change the amount but should not move it to reposition the bar.
    platform::Image* fill =
        AddImage(Stretch("Fill", back->GetTransform()), Rounded("progress_bar", 10), color, false);
    fill->SetType(platform::ImageType::Filled);
    fill->SetFillMethod(platform::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    return fill;
}

// Builds one need bubble. The name is both the object name and the caption the player reads, so
// renaming the object also changes the visible text. Only x varies: the shared y of 96 keeps the
// bubbles in one line.
UIThoughtBubble* Bubble(platform::Transform* parent, const std::string& name, float x) {
    platform::RectTransform* rect = Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                          Vector2(96.0f, 92.0f), Vector2(x, 96.0f));
    AddImage(rect, Rounded("citizen_bubble", 20), kNormalLine, false);
    auto* bubble = rect->GetGameObject()->AddComponent<UIThoughtBubble>();
    Label(rect->GetTransform(), "Need", Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(92.0f, 34.0f),
          Vector2(0.0f, -4.0f), name, kBodyFontSize, TextAnchor::MiddleCenter);
    // Both marks sit at the same spot, so showing both at once would hide one behind the other.
    bubble->m_tickIcon = Mark(rect->GetTransform(), "Tick", Vector2(0.0f, -18.0f), 40.0f, kTick, "v");
    bubble->m_crossIcon = Mark(rect->GetTransform(), "Cross", Vector2(0.0f, -18.0f), 40.0f, kCross, "x");
    // Called last, once both icon fields are assigned, so Show never runs on a half-built bubble.
    bubble->Show(false);
    return bubble;
}

// Builds one citizen row. It takes no citizen and fills in no data: it sets up the layout and the
// references in UICitizenDetails, and the texts stay empty. The left side runs stripe (10 to 22),
// portrait (30 to 110), then name (from 122), so widening one means shifting those after it.
platform::GameObject* BuildRow() {
    const MenuSprites sprites = MenuSprites::Get();
    platform::GameObject* root = platform::GameObject::Create(CitizenDialogsContent::kRowTemplate);
    auto* rect = root->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta(Vector2(CitizenDialogsContent::kRowWidth, CitizenDialogsContent::kRowHeight));
    platform::Transform* row = root->GetTransform();
    auto* details = root->AddComponent<UICitizenDetails>();
    details->m_background = AddImage(rect, sprites.Card, Color::White(), true);
    details->m_normalColor = Color::White();
    details->m_leavingColor = kWarningLine;
    details->m_rarityImage = AddImage(Fixed("Rarity", row, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                            Vector2(12.0f, 80.0f), Vector2(10.0f, 0.0f)),
                                      Rounded("citizen_stripe", 5), Color::White(), false);
    // Created without a sprite because the citizen is not known yet. Preserving the aspect keeps a
    // portrait that is not square from being distorted in the 80 by 80 box.
    details->m_citizenImage = AddImage(Fixed("Portrait", row, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                             Vector2(80.0f, 80.0f), Vector2(30.0f, 0.0f)),
                                       nullptr, Color::White(), false);
    details->m_citizenImage->SetPreserveAspect(true);
    details->m_backupCitizen = Rounded("citizen_backup", 30);
    details->m_name = Label(row, "Name", Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), Vector2(200.0f, 36.0f),
                            Vector2(122.0f, -10.0f), "", kBodyFontSize);
    // Each entry pairs a need with the addresses of the two fields in details that will hold its
    // marks. The loop writes through these pointers, so a new need takes one more entry plus its
    // two fields. The name also forms the object names, such as "HouseTick" and "HouseCross".
    const struct {
        const char* Name;
        const char* Letter;
        platform::Ref<platform::GameObject>* Tick;
        platform::Ref<platform::GameObject>* Cross;
    } needs[] = {{"House", "H", &details->m_houseTick, &details->m_houseCross},
                 {"Work", "W", &details->m_workTick, &details->m_workCross},
                 {"Recreation", "P", &details->m_recreationTick, &details->m_recreationCross},
                 {"Food", "F", &details->m_foodTick, &details->m_foodCross}};
    // Marks are 34 wide and 42 apart, which leaves gaps of 8. The four centres fall at -170, -128,
    // -86 and -44 from the middle of the row.
    float x = -170.0f;
    for (const auto& need : needs) {
        // Tick and cross share this position and also the letter, unlike the bubbles' "v" and "x".
        // In a row only the colour tells a met need from an unmet one.
        const Vector2 at(x, -22.0f);
        *need.Tick =
            Mark(row, std::string(need.Name) + "Tick", at, 34.0f, kTick, need.Letter)->GetGameObject();
        *need.Cross =
            Mark(row, std::string(need.Name) + "Cross", at, 34.0f, kCross, need.Letter)->GetGameObject();
        x += 42.0f;
    }
    details->m_fillWidth = 200.0f;
    details->m_happinessText =
        Label(row, "Happiness", Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(90.0f, 36.0f),
              Vector2(-16.0f, -10.0f), "", kBodyFontSize, TextAnchor::MiddleRight);
    // The bar's right edge is 112 from the row's right side. The percent text takes up 16 to 106
    // there, so 6 units stay free between them.
    details->m_happinessFill = FilledBar(row, "HappinessBar", Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f),
                                         Vector2(-112.0f, -16.0f), 160.0f, kHappy);
    details->m_likesText =
        Label(row, "Likes", Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(200.0f, 32.0f),
              Vector2(-16.0f, 12.0f), "", 20, TextAnchor::MiddleRight);
    details->m_likesFill = FilledBar(row, "LikesBar", Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f),
                                     Vector2(-224.0f, 16.0f), 100.0f, kExtra);
    // The button is a component of the root object and not of a child, so it belongs to the row as
    // a whole.
    auto* button = root->AddComponent<platform::Button>();
    button->OnClick().Subscribe(On(*details, [](UICitizenDetails& d) { d.OnClick(); }));
    return root;
}

} // namespace

void CitizenDialogsContent::RegisterRowTemplate() {
    // Passes the builder function rather than a finished row. The name must stay the one that
    // CreateList stores in the dialog, or the list would ask for a template that was never
    // registered.
    platform::TemplateLibrary::Register(kRowTemplate, BuildRow);
}

// Builds the panel for a single citizen. Unlike the other two dialogs, it sets no background
// overlay. The title is passed empty because the title text is handed over as the name field.
DialogCitizenThoughts* CitizenDialogsContent::CreateThoughts(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogCitizenThoughts>("DialogCitizenThoughts", canvas);
    // The city stays in view: the camera centres the citizen beside the panel (landscape) or above it.
    dialog->m_useBackgroundClose = true;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(560.0f, 450.0f), "");
    // The first placement holds the panel 24 units from the left edge, centred vertically, for
    // landscape. The second holds it 24 units above the bottom edge, centred horizontally, for
    // portrait. Swapping them would put the panel where the camera centres the citizen.
    dialog->GetGameObject()->AddComponent<HUDLayout>()->Add(
        panel.Root->GetGameObject()->GetComponent<platform::RectTransform>(),
        HUDPlacement{Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(24.0f, 0.0f)},
        HUDPlacement{Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 24.0f)});
    dialog->m_nameText = panel.Title;
    dialog->m_titleBackground = panel.TitleBackground;
    platform::Transform* bar = panel.TitleBackground->GetTransform();
    dialog->m_rarityText =
        Label(bar, "Rarity", Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(110.0f, 40.0f),
              Vector2(16.0f, 0.0f), "", 20, TextAnchor::MiddleLeft, Color::White());

    platform::Transform* root = panel.Root;
    dialog->m_citizenPortrait = AddImage(Fixed("Portrait", root, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f),
                                               Vector2(96.0f, 96.0f), Vector2(20.0f, -80.0f)),
                                         nullptr, Color::White(), false);
    dialog->m_citizenPortrait->SetPreserveAspect(true);
    // Bubbles are 96 wide and 104 apart, leaving gaps of 8. The last one ends at 258 from the
    // centre, inside the panel's half width of 280.
    dialog->m_workBubble = Bubble(root, "Work", -102.0f);
    dialog->m_restBubble = Bubble(root, "Home", 2.0f);
    dialog->m_playBubble = Bubble(root, "Play", 106.0f);
    dialog->m_foodBubble = Bubble(root, "Food", 210.0f);

    dialog->m_fillWidth = kBarWidth;
    dialog->m_happinessText = Label(root, "Happiness", Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f),
                                    Vector2(250.0f, 36.0f), Vector2(-260.0f, 10.0f), "", kBodyFontSize);
    dialog->m_happinessFill = FilledBar(root, "HappinessBar", Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f),
                                        Vector2(0.0f, 10.0f), kBarWidth, kHappy);
    dialog->m_likesText = Label(root, "Likes", Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f),
                                Vector2(250.0f, 36.0f), Vector2(-260.0f, -40.0f), "", kBodyFontSize);
    // Shorter than the happiness bar by 80 to make room for the likes count, whose box covers 180
    // to 250 from the centre.
    dialog->m_likesFill = FilledBar(root, "LikesBar", Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f),
                                    Vector2(0.0f, -40.0f), kBarWidth - 80.0f, kExtra);
    dialog->m_barLikesText =
        Label(root, "LikesCount", Vector2(0.5f, 0.5f), Vector2(1.0f, 0.5f), Vector2(70.0f, 36.0f),
              Vector2(250.0f, -40.0f), "", kBodyFontSize, TextAnchor::MiddleRight);
    dialog->m_leavingtext =
        Label(root, "Leaving", Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(300.0f, 64.0f),
              Vector2(24.0f, 20.0f), "", kBodyFontSize, TextAnchor::MiddleLeft, kLeaving);
    // Hidden from the start, so the red line shows only once something activates it.
    dialog->m_leavingtext->GetGameObject()->SetActive(false);
    AddButton(Fixed("Evict", root, Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(170.0f, 64.0f),
                    Vector2(-24.0f, 24.0f)),
              sprites.DeleteButton, sprites.DeleteButtonPressed, "Evict", kButtonFontSize,
              On(*dialog, [](DialogCitizenThoughts& d) { d.OnEvict(); }));
    AddCloseButton(root, sprites, On(*dialog, [](DialogCitizenThoughts& d) { d.OnClick(); }));
    return dialog;
}

DialogCitizenList* CitizenDialogsContent::CreateList(platform::Transform* canvas) {
    // Runs first so that the name stored below can be resolved when the dialog needs a row. It
    // runs on each call, handing over the same name and builder every time.
    RegisterRowTemplate();
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogCitizenList>("DialogCitizenList", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    dialog->m_citizenDetailsPrefab = kRowTemplate;
    // The extra 40 matches the 20 unit margins left and right of the scroll view, so the view is
    // exactly one row wide.
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(kRowWidth + 40.0f, 640.0f), "");
    dialog->m_titleText = panel.Title;
    platform::RectTransform* view =
        Stretch("Rows", panel.Root, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 20.0f);
    // Replaces the upper right margin set by Stretch: the right stays at 20, while the top grows
    // to 80 so that rows do not scroll under the title.
    view->SetOffsetMax(Vector2(-20.0f, -80.0f));
    AddImage(view, nullptr, Color::Clear(), true);
    auto* scroll = view->GetGameObject()->AddComponent<platform::ScrollRect>();
    scroll->SetHorizontal(false);
    // Anchored to the top edge of the view at full width. With the pivot at the top as well, a
    // change in height extends the content downwards and the first row stays in place.
    platform::RectTransform* contents =
        Stretch("Content", view->GetTransform(), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    contents->SetPivot(Vector2(0.5f, 1.0f));
    auto* layout = contents->GetGameObject()->AddComponent<platform::VerticalLayoutGroup>();
    layout->SetSpacing(8.0f);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    scroll->SetContent(contents);
    dialog->m_scrollRect = scroll;
    dialog->m_scrollviewContents = contents;
    dialog->m_verticalLayout = layout;
    AddCloseButton(panel.Root, sprites, On(*dialog, [](DialogCitizenList& d) { d.OnCloseButton(); }));
    return dialog;
}

namespace {

// Carries the parts of one line that change later from AddCapacityLine to the dialog's fields. The
// pointers only refer to objects in the panel's tree, so copying or dropping this struct does not
// affect the widgets.
struct CapacityLine {
    platform::Text* Value = nullptr;
    platform::Image* Background = nullptr;
    platform::GameObject* Attention = nullptr;
};

CapacityLine AddCapacityLine(platform::Transform* panel, const std::string& name, float y) {
    platform::RectTransform* rect = Fixed(name, panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                          Vector2(480.0f, 60.0f), Vector2(0.0f, y));
    CapacityLine line;
    line.Background = AddImage(rect, Rounded("citizen_line", 14), kNormalLine, false);
    Label(rect->GetTransform(), "Name", Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(240.0f, 44.0f),
          Vector2(20.0f, 0.0f), name, kBodyFontSize);
    line.Value =
        Label(rect->GetTransform(), "Value", Vector2(1.0f, 0.5f), Vector2(1.0f, 0.5f), Vector2(160.0f, 44.0f),
              Vector2(-70.0f, 0.0f), "", kBodyFontSize, TextAnchor::MiddleRight);
    // The mark covers 186 to 226 from the line's centre. The value text ends at 170, 70 short of
    // the right edge, so the two never overlap.
    line.Attention =
        Mark(rect->GetTransform(), "Attention", Vector2(206.0f, 0.0f), 40.0f, kCross, "!")->GetGameObject();
    // Starts hidden, so a line shows no alarm before its numbers are known.
    line.Attention->SetActive(false);
    return line;
}

} // namespace

// Builds the city-wide happiness panel: the percent on top, two bars below it, three capacity
// lines and a button. Vertical positions are measured from the panel's centre and fit closely, so
// moving one element usually means moving its neighbours.
DialogHappiness* CitizenDialogsContent::CreateHappiness(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogHappiness>("DialogHappiness", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    dialog->m_normalColor = kNormalLine;
    dialog->m_warningColor = kWarningLine;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(560.0f, 520.0f), "Happiness");
    platform::Transform* root = panel.Root;
    dialog->m_happinessText =
        Label(root, "Happiness", Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(480.0f, 44.0f),
              Vector2(0.0f, 174.0f), "", kHeadingFontSize, TextAnchor::MiddleCenter);
    // The percent is the citizens' average, and favourite buildings lift it past 100%, so a city can read
    // 110% while one of its citizens leaves unhappy: the dialog says both.
    Label(root, "Average", Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(480.0f, 28.0f),
          Vector2(0.0f, 138.0f), "Average of all citizens", kBodyFontSize - 4, TextAnchor::MiddleCenter);
    // The extra bar sits just above the main one and fills over the tenth above content.
    dialog->m_extraFillWidth = 440.0f;
    // At 12 high it covers 108 to 120, and the main bar covers 77 to 103, which leaves 5 units
    // between them. The caption comes after both bars, at 50 to 74.
    dialog->m_extraHappinessFill = FilledBar(root, "ExtraBar", Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                             Vector2(0.0f, 114.0f), 440.0f, kExtra, 12.0f);
    Label(root, "ExtraCaption", Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(440.0f, 24.0f),
          Vector2(0.0f, 62.0f), "Upper bar: above 100% from favourite buildings", kBodyFontSize - 6,
          TextAnchor::MiddleCenter);
    dialog->m_happinessFillWidth = 440.0f;
    dialog->m_happinessFill = FilledBar(root, "MainBar", Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                        Vector2(0.0f, 90.0f), 440.0f, kHappy);
    // Lines are 60 high and 70 apart, so gaps of 10 remain. The last ends at -150, and the button
    // at the bottom starts 26 units below it.
    const CapacityLine homes = AddCapacityLine(root, "Homes", 20.0f);
    const CapacityLine work = AddCapacityLine(root, "Workplaces", -50.0f);
    const CapacityLine play = AddCapacityLine(root, "Leisure", -120.0f);
    dialog->m_housingText = homes.Value;
    dialog->m_houseBackground = homes.Background;
    dialog->m_houseAttention = homes.Attention;
    dialog->m_workplacesText = work.Value;
    dialog->m_workBackground = work.Background;
    dialog->m_workAttention = work.Attention;
    dialog->m_recreationText = play.Value;
    dialog->m_recreationBackground = play.Background;
    dialog->m_recreationAttention = play.Attention;
    AddButton(Fixed("ArrivalInfo", root, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(360.0f, 60.0f),
                    Vector2(0.0f, 24.0f)),
              sprites.Button, sprites.ButtonPressed, "Faster arrivals?", kButtonFontSize,
              On(*dialog, [](DialogHappiness& d) { d.OnArrivalInfoClicked(); }));
    AddCloseButton(root, sprites, On(*dialog, [](DialogHappiness& d) { d.CloseButton(); }));
    return dialog;
}
