/*
 * Builds a report viewer with a fixed header, a grid of rarity weights, a row of buttons and a
 * masked area for a long list. Create first registers three row factories, then gives the dialog
 * the same names, so that rows can be made later by name. Most widgets are placed from their
 * parent's top left corner, where y runs negative downwards. Texts start blank apart from a few
 * headings, and the widgets to be filled in are stored in the dialog's or the row's members.
 */
#include "content/dialogs/DeliveryReportContent.h"

#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogDeliveryReport.h"
#include "dialogs/DialogDeliveryReportRows.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Color kPanel{0.1f, 0.12f, 0.16f, 1.0f};
constexpr Color kBarBack{0.25f, 0.28f, 0.34f, 1.0f};
constexpr Color kBarFill{0.45f, 0.7f, 0.95f, 1.0f};
constexpr int kSmall = 16;
// Matches the item row, whose last column starts at 750 and is 250 wide. Widening a column there
// means changing this too.
constexpr float kListWidth = 1000.0f;

// Sliced, so a stretched box keeps solid edges.
platform::SpritePtr Plain() {
    // One small white sprite serves every box and bar, which get their colour from the image's
    // tint.
    return platform::SpriteAtlas::Current().FindOrAdd(
        "report_plain", [] { return platform::SpriteImage::Rectangle(16, 16, Color::White()); },
        {4.0f, 4.0f, 4.0f, 4.0f});
}

// A text at a fixed place from the parent's top left.
platform::Text* Label(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                      int fontSize = kSmall, TextAnchor anchor = TextAnchor::MiddleLeft) {
    // Anchor and pivot are both the top left corner, so the position is that of the text's own
    // corner. A y of -28 puts it 28 units below the parent's top.
    return AddText(Fixed(name, parent, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), size, position), "",
                   fontSize, anchor, Color::White());
}

platform::Image* Box(platform::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                     Color color) {
    return AddImage(Fixed(name, parent, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), size, position), Plain(),
                    color, false);
}

// A weight bar: a back and a horizontal fill, with its number beside it.
platform::Image* WeightBar(platform::Transform* parent, const std::string& name, float x,
                           platform::Ref<platform::Text>& number) {
    Box(parent, name + "Back", Vector2(x, 0.0f), Vector2(80.0f, 18.0f), kBarBack);
    // The fill lies exactly over the back and is added after it, so it is drawn on top. As a
    // filled image it can show a fraction without its rectangle being resized.
    platform::Image* fill = Box(parent, name + "Fill", Vector2(x, 0.0f), Vector2(80.0f, 18.0f), kBarFill);
    fill->SetType(platform::ImageType::Filled);
    fill->SetFillMethod(platform::FillMethod::Horizontal);
    // The number starts 4 units after the 80-unit bar and ends at x + 134. With bars at 330, 470
    // and 610 each set fits its 140-unit step, and the last ends at 744, before the comment column
    // at 750.
    number = Label(parent, name, Vector2(x + 84.0f, 0.0f), Vector2(50.0f, 18.0f));
    return fill;
}

// Creates the object with no parent, so the caller must attach it. The rectangle is set by hand to
// the same top left anchoring that the labels use.
platform::RectTransform* Row(const char* name, float height) {
    platform::GameObject* object = platform::GameObject::Create(name);
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchorMin(Vector2(0.0f, 1.0f));
    rect->SetAnchorMax(Vector2(0.0f, 1.0f));
    rect->SetPivot(Vector2(0.0f, 1.0f));
    rect->SetSizeDelta(Vector2(kListWidth, height));
    return rect;
}

platform::GameObject* GemsRow() {
    platform::RectTransform* rect = Row("DeliveryReportGems", 60.0f);
    auto* row = rect->GetGameObject()->AddComponent<DialogDeliveryReportGems>();
    row->m_title = Label(rect->GetTransform(), "Title", Vector2(0.0f, 0.0f), Vector2(600.0f, 24.0f), 20);
    row->m_quantity = Label(rect->GetTransform(), "Qty", Vector2(20.0f, -28.0f), Vector2(300.0f, 22.0f));
    return rect->GetGameObject();
}

platform::GameObject* PullRow() {
    platform::RectTransform* rect = Row("DeliveryReportPull", 30.0f);
    auto* row = rect->GetGameObject()->AddComponent<DialogDeliveryReportPull>();
    row->m_title = Label(rect->GetTransform(), "Title", Vector2(0.0f, 0.0f), Vector2(900.0f, 24.0f), 20);
    // The nested list has no height of its own and begins at the lower edge of the 30-unit row,
    // indented by 20. Its items therefore hang below the row's rectangle, and whoever stacks the
    // rows has to add their height.
    platform::RectTransform* list = Row("Items", 0.0f);
    list->GetTransform()->SetParent(rect->GetTransform(), false);
    list->SetAnchoredPosition(Vector2(20.0f, -30.0f));
    row->m_listRoot = list->GetTransform();
    return rect->GetGameObject();
}

platform::GameObject* ItemRow() {
    platform::RectTransform* rect = Row("DeliveryReportItem", 22.0f);
    platform::Transform* at = rect->GetTransform();
    auto* row = rect->GetGameObject()->AddComponent<DialogDeliveryReportItem>();
    row->m_select = Box(at, "Select", Vector2(0.0f, -2.0f), Vector2(14.0f, 14.0f), Color(1.0f, 0.92f, 0.0f));
    row->m_indexInBucket = Label(at, "Index", Vector2(20.0f, 0.0f), Vector2(30.0f, 20.0f));
    row->m_itemType = Label(at, "Type", Vector2(54.0f, 0.0f), Vector2(220.0f, 20.0f));
    row->m_pullsSinceLastPicked = Label(at, "Pulls", Vector2(280.0f, 0.0f), Vector2(40.0f, 20.0f));
    // Each call returns the fill image and also writes the matching number text through its last
    // argument, so one line sets two members.
    row->m_incommingWeightFill = WeightBar(at, "WeightIn", 330.0f, row->m_incommingWeight);
    row->m_pullWeightFill = WeightBar(at, "WeightUse", 470.0f, row->m_pullWeight);
    row->m_nextWeightFill = WeightBar(at, "WeightOut", 610.0f, row->m_nextWeight);
    row->m_comment = Label(at, "Comment", Vector2(750.0f, 0.0f), Vector2(250.0f, 20.0f));
    return rect->GetGameObject();
}

void AddColumns(platform::Transform* panel, DialogDeliveryReport& dialog) {
    for (int i = 0; i < DeliveryReportContent::kRarityColumns; ++i) {
        // Columns start at 20, 130 and so on up to 570 for the sixth. The totals follow at 20 + 6
        // * 110 = 680, so they move along when the number of columns changes.
        const float x = 20.0f + static_cast<float>(i) * 110.0f;
        DialogDeliveryReport::RarityColumn column;
        column.m_itemHeading =
            Label(panel, "Item" + std::to_string(i + 1), Vector2(x, -100.0f), Vector2(100.0f, 20.0f));
        column.m_itemHeading->SetText("Item " + std::to_string(i + 1));
        for (size_t r = 0; r < 4; ++r) {
            // The four rarities sit at -124, -146, -168 and -190. The gem line at -212 is simply
            // the next 22-unit step, and the totals repeat the same formula to stay level with the
            // weights.
            const float y = -124.0f - static_cast<float>(r) * 22.0f;
            column.m_raritySelect[r] =
                Box(panel, "Select", Vector2(x, y - 3.0f), Vector2(14.0f, 14.0f), Color::White());
            column.m_rarityWeight[r] = Label(panel, "Weight", Vector2(x + 18.0f, y), Vector2(80.0f, 20.0f));
        }
        // The column is copied into the dialog, so it has to be complete by now; later changes to
        // the local one would not reach the dialog.
        dialog.m_raritycolumns.push_back(column);
    }
    const float x = 20.0f + DeliveryReportContent::kRarityColumns * 110.0f;
    Label(panel, "TotalsHeading", Vector2(x, -100.0f), Vector2(150.0f, 20.0f))->SetText("Total pulls");
    for (size_t r = 0; r < 4; ++r) {
        dialog.m_totalsColumn.m_rarity[r] = Label(
            panel, "Total", Vector2(x, -124.0f - static_cast<float>(r) * 22.0f), Vector2(150.0f, 20.0f));
    }
    dialog.m_totalsColumn.m_gems = Label(panel, "Gems", Vector2(x, -212.0f), Vector2(150.0f, 20.0f));
    dialog.m_totalsColumn.m_gemsAmount =
        Label(panel, "GemsQty", Vector2(x + 160.0f, -212.0f), Vector2(200.0f, 20.0f));
    dialog.m_1stItemGemsSelect =
        Box(panel, "GemsFirst", Vector2(20.0f, -215.0f), Vector2(14.0f, 14.0f), Color::White());
    dialog.m_autoGemSequence = Label(panel, "AutoGem", Vector2(40.0f, -212.0f), Vector2(300.0f, 20.0f));
    dialog.m_itemOrder = Label(panel, "ItemOrder", Vector2(360.0f, -212.0f), Vector2(400.0f, 20.0f));
}

void AddButtons(platform::Transform* panel, const MenuSprites& sprites, DialogDeliveryReport* dialog) {
    // The handlers hold this Ref and test it on each click, so a click when the dialog is gone
    // does nothing.
    const platform::Ref<DialogDeliveryReport> ref(dialog);
    struct ButtonRow {
        const char* Label;
        void (DialogDeliveryReport::*Action)();
    };
    const ButtonRow rows[] = {{"Prev", &DialogDeliveryReport::PrevReport},
                              {"Next", &DialogDeliveryReport::NextReport},
                              {"Up", &DialogDeliveryReport::MoveUp},
                              {"Down", &DialogDeliveryReport::MoveDown},
                              {"Close", &DialogDeliveryReport::Close}};
    float x = 20.0f;
    for (const ButtonRow& row : rows) {
        AddButton(Fixed(row.Label, panel, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(120.0f, 44.0f),
                        Vector2(x, 14.0f)),
                  sprites.Button, sprites.ButtonPressed, row.Label, kBodyFontSize,
                  [ref, action = row.Action] {
                      if (ref) {
                          (ref.Get()->*action)();
                      }
                  });
        // The buttons are 120 wide, so a step of 132 leaves 12 between them. The five run from 20
        // to 668.
        x += 132.0f;
    }
}

} // namespace

// These names must equal the ones Create stores in the dialog's prefab members, or its rows could
// not be found.
void DeliveryReportContent::RegisterRowTemplates() {
    platform::TemplateLibrary::Register("DeliveryReportGems", GemsRow);
    platform::TemplateLibrary::Register("DeliveryReportPull", PullRow);
    platform::TemplateLibrary::Register("DeliveryReportItem", ItemRow);
}

DialogDeliveryReport* DeliveryReportContent::Create(platform::Transform* canvas) {
    RegisterRowTemplates();
    const MenuSprites sprites = MenuSprites::Get();
    platform::RectTransform* rect = Stretch("DialogDeliveryReport", canvas);
    auto* dialog = rect->GetGameObject()->AddComponent<DialogDeliveryReport>();
    dialog->m_prefabGems = "DeliveryReportGems";
    dialog->m_prefabPull = "DeliveryReportPull";
    dialog->m_prefabItem = "DeliveryReportItem";
    platform::RectTransform* panelRect =
        Stretch("Panel", rect->GetTransform(), Vector2(0.04f, 0.04f), Vector2(0.96f, 0.96f));
    // The shared panel sprite is tinted dark here, since the labels on it are white.
    AddImage(panelRect, sprites.Panel, kPanel, true);
    platform::Transform* panel = panelRect->GetTransform();
    dialog->m_deliveryTitle = Label(panel, "Title", Vector2(20.0f, -12.0f), Vector2(300.0f, 32.0f), 26);
    dialog->m_deliveryType = Label(panel, "Type", Vector2(330.0f, -12.0f), Vector2(300.0f, 32.0f), 26);
    dialog->m_gameLevel = Label(panel, "Level", Vector2(20.0f, -50.0f), Vector2(200.0f, 24.0f), 20);
    dialog->m_localTime = Label(panel, "Time", Vector2(230.0f, -50.0f), Vector2(500.0f, 24.0f), 20);
    AddColumns(panel, *dialog);
    // The list scrolls inside a clipped area below the columns.
    platform::RectTransform* view = Stretch("View", panel, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    // The bottom inset of 72 clears the buttons, which reach up to 58. The top inset of 244 clears
    // the gem line, which ends at 232. Moving either group means adjusting these.
    view->SetOffsetMin(Vector2(20.0f, 72.0f));
    view->SetOffsetMax(Vector2(-20.0f, -244.0f));
    view->GetGameObject()->AddComponent<platform::Mask>();
    platform::RectTransform* info = Row("Info", 0.0f);
    info->GetTransform()->SetParent(view->GetTransform(), false);
    // The panel and the list root are the same object, kept once as a rectangle and once as a
    // transform. Moving the panel therefore moves every row beneath it.
    dialog->m_infoPanel = info;
    dialog->m_listRoot = info->GetTransform();
    // The buttons go on the panel and not into the view, so the mask does not clip them and they
    // stay put while the list moves.
    AddButtons(panel, sprites, dialog);
    return dialog;
}
