/*
 * Builds the shop screen in code: a panel on the bottom edge with a row of tab buttons, one
 * horizontally scrolling card view per tab, a back button and a close button. Create makes the
 * objects and stores pointers to them in the UIShop component, whose methods the buttons call.
 * Cards are made separately by BuildCard, registered under a template name that UIShop is given.
 * Tab number is the shared index: buttons, views, contents, categories, pictures and card types
 * must all follow the same order.
 */
#include "content/shop/ShopScreenContent.h"

#include "content/shop/CardPictures.h"
#include "content/shop/ShopContent.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/ShowOnCardType.h"
#include "dialogs/UIShop.h"
#include "dialogs/UIShopItem.h"
#include "game/GameLevelManager.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "progression/Currency.h"
#include "progression/ShopCategoryData.h"
#include "progression/ShopDatabase.h"

#include <array>
#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

// Keeps the shop panel on the bottom edge: a rectangle built before the canvas has its final size is not
// always moved along when the canvas is resized.
class BottomPin : public platform::Component {
protected:
    // Runs late in the frame, after ordinary updates have had their chance to move the rectangle.
    // The position is written only when it differs from zero, which avoids touching the rectangle
    // on every frame. Anything else that moves this object will be undone here.
    void LateUpdate() override {
        auto* rect = GetComponent<platform::RectTransform>();
        if (rect != nullptr && rect->AnchoredPosition() != Vector2(0.0f, 0.0f)) {
            rect->SetAnchoredPosition(Vector2(0.0f, 0.0f));
        }
    }
};

constexpr Color kPanelTint{0.93f, 0.90f, 0.84f, 1.0f};
constexpr Color kBadge{0.20f, 0.22f, 0.30f, 0.92f};
constexpr Color kStatePanel{0.24f, 0.27f, 0.36f, 0.95f};
// Entry i tells which card type lights the marker on tab i, so the order must match
// UIShop::kTabCategories. If a tab were added without an entry, the array would still compile and
// the last element would silently be zero-initialised.
constexpr std::array<ShowOnCardType::CardType, UIShop::kNumTabs> kTabCardTypes = {
    ShowOnCardType::CardType::Rest,    ShowOnCardType::CardType::Work,
    ShowOnCardType::CardType::Play,    ShowOnCardType::CardType::Decoration,
    ShowOnCardType::CardType::Service, ShowOnCardType::CardType::Attraction};

// The building each tab button shows, in tab order.
constexpr std::array<EntityType, UIShop::kNumTabs> kTabPictures = {
    EntityType::House1,      EntityType::WorkplacePower1, EntityType::Recreation2,
    EntityType::Decoration1, EntityType::Service1,        EntityType::Attraction1};

// The caller has already drawn the image by the time this runs, even if the atlas knows the name;
// only the copy into the atlas is saved. The border is the part of the sprite that keeps its size
// when the image is stretched.
platform::SpritePtr Generated(const std::string& name, const platform::SpriteImage& image,
                              platform::Vector4 border = {}) {
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [&] { return image; }, border);
}

// The 20-pixel border is wider than the 14-pixel corner radius, so the corners keep their shape
// and only the middle 24 pixels stretch. Callers pass white and tint the image, which lets one
// sprite serve several colours.
platform::SpritePtr Rounded(const std::string& name, Color fill) {
    return Generated(name, platform::SpriteImage::RoundedRectangle(64, 64, 14.0f, fill), {20, 20, 20, 20});
}

platform::SpritePtr Padlock() {
    platform::SpriteImage image(40, 48);
    // The ring is stamped first, from y 18 to 46, and the body then covers y 0 to 26, hiding the
    // ring's lower part so that it looks like a shackle. Both are centred on the 40-pixel width:
    // (40 - 28) / 2 = 6 and (40 - 36) / 2 = 2.
    image.Stamp(platform::SpriteImage::Ring(28, 5.0f, Color(0.85f, 0.86f, 0.90f, 1.0f)), 6, 18);
    image.Stamp(platform::SpriteImage::RoundedRectangle(36, 26, 5.0f, Color(0.95f, 0.78f, 0.30f, 1.0f)), 2,
                0);
    return Generated("shop_padlock", image);
}

// The fill is clear, so the frame can lie over a whole card without hiding it.
platform::SpritePtr Highlight() {
    return Generated("shop_card_highlight",
                     platform::SpriteImage::RoundedRectangle(64, 64, 14.0f, Color::Clear(), 5.0f,
                                                             Color(1.0f, 0.85f, 0.25f, 1.0f)),
                     {20, 20, 20, 20});
}

// The name must be unique for each colour and size, since a second call with a known name gets the
// dot that was stored first.
platform::SpritePtr Dot(const std::string& name, Color color, int size) {
    return Generated(name, platform::SpriteImage::Circle(size, color));
}

platform::Text* Label(platform::RectTransform* rect, const std::string& text, int size, TextAnchor anchor,
                      Color color = Color::White(), bool bold = true) {
    return AddText(rect, text, size, anchor, color, bold);
}

// Makes one hidden strip across the card's foot. All state panels are given the same place, so no
// more than one should be active at a time or they would cover each other.
platform::GameObject* StatePanel(platform::Transform* card, const char* name) {
    platform::RectTransform* panel = Stretch(name, card, Vector2(0.06f, 0.04f), Vector2(0.94f, 0.24f));
    AddImage(panel, Rounded("shop_state_panel", Color::White()), kStatePanel, false);
    panel->GetGameObject()->SetActive(false);
    return panel->GetGameObject();
}

// The count badge at the card's top right: the parent of the count text, hidden while the card is lifted.
void CountBadge(platform::Transform* card, UIShopItem& item) {
    platform::RectTransform* badge = Fixed("CountBadge", card, Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0f),
                                           Vector2(70.0f, 32.0f), Vector2(-6.0f, -6.0f));
    AddImage(badge, Rounded("shop_badge", Color::White()), kBadge, false);
    platform::RectTransform* icon = Fixed("Cards", badge->GetTransform(), Vector2(0.0f, 0.5f),
                                          Vector2(0.0f, 0.5f), Vector2(18.0f, 24.0f), Vector2(6.0f, 0.0f));
    item.m_quantityIcon = AddImage(icon, nullptr, Color::White(), false);
    item.m_quantityText =
        Label(Stretch("Count", badge->GetTransform(), Vector2(0.36f, 0.0f), Vector2(1.0f, 1.0f)), "x0", 20,
              TextAnchor::MiddleCenter);
}

// Creates the panels for the card's possible states and stores them in the item, together with the
// two cost texts that change. The panels stay inactive here; the item holds the pointers needed to
// show the right one.
void StatePanels(platform::Transform* card, UIShopItem& item) {
    item.m_lockedCitizens = StatePanel(card, "LockedCitizens");
    platform::Transform* locked = item.m_lockedCitizens->GetTransform();
    AddImage(Fixed("Citizen", locked, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(24.0f, 24.0f),
                   Vector2(10.0f, 0.0f)),
             Dot("shop_citizen", Color(0.55f, 0.80f, 0.98f, 1.0f), 32), Color::White(), false);
    item.m_lockedCitizensCost = Label(Stretch("Cost", locked, Vector2(0.3f, 0.0f), Vector2(1.0f, 1.0f)), "0",
                                      22, TextAnchor::MiddleCenter);

    item.m_unlockedNoCards = StatePanel(card, "UnlockedNoCards");
    Label(Stretch("Text", item.m_unlockedNoCards->GetTransform()), "Need cards", 18, TextAnchor::MiddleCenter,
          Color(0.98f, 0.75f, 0.65f, 1.0f));

    item.m_unlockedHaveCards = StatePanel(card, "UnlockedHaveCards");
    platform::Transform* have = item.m_unlockedHaveCards->GetTransform();
    // The coin icon is looked up while the card is being built, so it has to be available by then;
    // a coin sprite set later is not fetched again by this code.
    AddImage(Fixed("Coin", have, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(24.0f, 24.0f),
                   Vector2(10.0f, 0.0f)),
             Currency::GetIcon(CurrencyType::Coins), Color::White(), false);
    item.m_unlockedHaveCardsCost = Label(Stretch("Cost", have, Vector2(0.3f, 0.0f), Vector2(1.0f, 1.0f)), "0",
                                         22, TextAnchor::MiddleCenter);

    // The happiness states get a bare panel with neither icon nor text, so that these three
    // pointers also refer to real objects.
    for (auto* panel :
         {&item.m_lockedCitizensHappiness, &item.m_lockedHappiness, &item.m_unlockedHappiness}) {
        *panel = StatePanel(card, "Happiness");
    }
}

// Builds one complete card without a parent and returns its root. Children are added from back to
// front, since later siblings are drawn over earlier ones: picture and name first, then lock,
// badge and state panels, and last the highlight and the NEW tag. Sprites passed as null are left
// for later, and the item component receives a pointer to each part that changes.
platform::GameObject* BuildCard() {
    platform::GameObject* root = platform::GameObject::Create(ShopScreenContent::kCardTemplate);
    auto* rect = root->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta(Vector2(ShopScreenContent::kCardWidth, ShopScreenContent::kCardHeight));
    root->AddComponent<platform::CanvasGroup>();
    platform::Image* frame = AddImage(rect, nullptr, Color::White(), true);
    auto* item = root->AddComponent<UIShopItem>();
    // One image is both the card's face and the button's target graphic, so the button's visual
    // feedback applies to the face.
    item->m_cardIcon = frame;
    auto* button = root->AddComponent<platform::Button>();
    button->SetTargetGraphic(frame);
    // The click handler holds a Ref to this card's own item and tests it before the call, so a
    // click does nothing once the item is gone.
    const platform::Ref<UIShopItem> ref(item);
    button->OnClick().Subscribe([ref] {
        if (ref) {
            ref->Clicked();
        }
    });
    platform::Transform* card = root->GetTransform();

    // The size equals the 128 by 96 pixels that CardPictures draws, so such a picture is shown
    // without being scaled within the card.
    platform::RectTransform* render = Fixed("Render", card, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                                            Vector2(128.0f, 96.0f), Vector2(0.0f, -12.0f));
    item->m_render = AddImage(render, nullptr, Color::White(), false);
    item->m_render->SetPreserveAspect(true);
    // The bands are stacked by height: the state panels end at 0.24, the name plate takes 0.265 to
    // 0.285 and the name 0.29 to 0.43. Moving one of them means checking its neighbours.
    item->m_name = Label(Stretch("Name", card, Vector2(0.04f, 0.29f), Vector2(0.96f, 0.43f)), "", 17,
                         TextAnchor::MiddleCenter);
    item->m_infoBackground =
        AddImage(Stretch("NamePlate", card, Vector2(0.15f, 0.265f), Vector2(0.85f, 0.285f)), nullptr,
                 Color::White(), false);
    item->m_resourceIcon = AddImage(Fixed("Resource", card, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f),
                                          Vector2(30.0f, 30.0f), Vector2(8.0f, -8.0f)),
                                    nullptr, Color::White(), false);
    // The padlock is placed by its centre, 62 below the card's top. The picture spans 12 to 108,
    // with its middle at 60, so the lock sits almost exactly over it.
    item->m_lockIcon = AddImage(Fixed("Lock", card, Vector2(0.5f, 1.0f), Vector2(0.5f, 0.5f),
                                      Vector2(40.0f, 48.0f), Vector2(0.0f, -62.0f)),
                                Padlock(), Color::White(), false);
    CountBadge(card, *item);
    StatePanels(card, *item);

    platform::RectTransform* highlight =
        Stretch("Highlight", card, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), -4.0f);
    AddImage(highlight, Highlight(), Color::White(), false);
    highlight->GetGameObject()->SetActive(false);
    item->m_highlight = highlight->GetGameObject();

    platform::RectTransform* fresh = Fixed("New", card, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f),
                                           Vector2(54.0f, 26.0f), Vector2(-6.0f, 6.0f));
    AddImage(fresh, Rounded("shop_new", Color::White()), Color(0.90f, 0.25f, 0.25f, 1.0f), false);
    Label(Stretch("Text", fresh->GetTransform()), "NEW", 16, TextAnchor::MiddleCenter);
    fresh->GetGameObject()->SetActive(false);
    item->m_newObject = fresh->GetGameObject();
    // Size, corner radius and border width are those of the small card faces made in ShopContent,
    // so changing the frame to the locked sprite keeps the card's outline.
    item->m_lockedCardSprite =
        Generated("shop_card_locked",
                  platform::SpriteImage::RoundedRectangle(64, 88, 8.0f, Color(0.62f, 0.63f, 0.68f, 1.0f),
                                                          3.0f, Color(0.40f, 0.41f, 0.46f, 1.0f)),
                  {});
    return root;
}

// Takes the name of the first table row with this category and falls back to the enum's own name.
// An unreadable or incomplete table therefore still gives every button a label.
std::string TabName(const ShopTable& table, ShopCategory category) {
    for (const ShopTabRecord& tab : table.Categories) {
        if (tab.Category == platform::EnumToString(category)) {
            return tab.Name;
        }
    }
    return std::string(platform::EnumToString(category));
}

// Lays out one button per tab, each with a picture, a name and a marker for new cards, and appends
// them to the shop in tab order, so that position i in m_buttons is tab i. The list is expected to
// be empty beforehand.
void TabButtons(UIShop& shop, platform::Transform* panel, const MenuSprites& sprites) {
    platform::RectTransform* container =
        Stretch("TabButtons", panel, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    AddImage(Stretch("Background", container->GetTransform()), sprites.Panel, kPanelTint, true);
    // The table is read from disk again here, independently of the one given to
    // ShopContent::Install. If that fails, Read returns an empty table and TabName supplies the
    // labels.
    const ShopTable table = ShopContent::Read(ShopContent::TablePath());
    const platform::Ref<UIShop> ref(&shop);
    // Each button takes a sixth of the panel's width, so the row fits portrait and landscape screens.
    constexpr float kShare = 1.0f / static_cast<float>(UIShop::kNumTabs);
    for (int tab = 0; tab < UIShop::kNumTabs; ++tab) {
        const ShopCategory category = UIShop::kTabCategories[static_cast<size_t>(tab)];
        // With six tabs a share is about 0.167, and 0.015 is taken off at each side: tab 0 spans
        // 0.015 to 0.152 and tab 1 spans 0.182 to 0.318, leaving a gap of 0.03 between them.
        platform::RectTransform* rect =
            Stretch("Tab" + std::to_string(tab), container->GetTransform(),
                    Vector2(0.015f + kShare * static_cast<float>(tab), 0.12f),
                    Vector2(kShare * static_cast<float>(tab + 1) - 0.015f, 0.88f));
        // The tab number is captured by value, so each button keeps its own number after the loop
        // has moved on.
        platform::Button* button =
            AddButton(rect, sprites.Card, sprites.Card, "", kButtonFontSize, [ref, tab] {
                if (ref) {
                    ref->OnTabSelected(tab);
                }
            });
        AddImage(Stretch("Icon", rect->GetTransform(), Vector2(0.08f, 0.36f), Vector2(0.92f, 0.92f)),
                 CardPictures::Sprite(kTabPictures[static_cast<size_t>(tab)], 1), Color::White(), false)
            ->SetPreserveAspect(true);
        platform::Text* name =
            Label(Stretch("Name", rect->GetTransform(), Vector2(0.02f, 0.06f), Vector2(0.98f, 0.34f)),
                  TabName(table, category), 18, TextAnchor::MiddleCenter, kDarkText);
        // Long names shrink to a narrow portrait button rather than break mid-word or run into the next.
        name->SetHorizontalOverflow(platform::HorizontalWrapMode::Overflow);
        // The marker's centre is placed 12 units in from the button's top right corner, and being
        // created last it is drawn over the picture.
        platform::RectTransform* marker =
            Fixed("NewCards", rect->GetTransform(), Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f),
                  Vector2(28.0f, 28.0f), Vector2(-12.0f, -12.0f));
        AddImage(marker, Dot("shop_new_dot", Color(0.90f, 0.25f, 0.25f, 1.0f), 32), Color::White(), false);
        auto* showOn = marker->GetGameObject()->AddComponent<ShowOnCardType>();
        showOn->m_showOnTypes = {kTabCardTypes[static_cast<size_t>(tab)]};
        const platform::Ref<ShowOnCardType> markerRef(showOn);
        // This is a further handler on the same button: a click both reports the tab to the shop
        // and clears its marker. It has its own Ref because the marker is a separate object from
        // the shop.
        button->OnClick().Subscribe([markerRef] {
            if (markerRef) {
                markerRef->Clear();
            }
        });
        shop.m_buttons.emplace_back(button);
    }
    shop.m_buttonsContainer = container->GetGameObject();
}

// Makes one scrolling row per tab over a common background and appends the view and its row
// together, so m_views and m_contents share the tab index. The rows are empty here. The container
// and all the views start inactive, so both the container and one view must be activated before
// any cards are visible.
void TabViews(UIShop& shop, platform::Transform* panel, const MenuSprites& sprites) {
    platform::RectTransform* container = Stretch("Items", panel, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    platform::RectTransform* background = Stretch("ItemsBackground", container->GetTransform());
    shop.m_itemsBackground = AddImage(background, sprites.Panel, kPanelTint, true);
    const platform::Ref<UIShop> ref(&shop);
    for (int tab = 0; tab < UIShop::kNumTabs; ++tab) {
        platform::RectTransform* view = Stretch("View" + std::to_string(tab), container->GetTransform(),
                                                Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 12.0f);
        // The clear image shows nothing, but gives the view a graphic over its whole area,
        // including the gaps between cards.
        AddImage(view, nullptr, Color::Clear(), true);
        auto* scroll = view->GetGameObject()->AddComponent<platform::ScrollRect>();
        scroll->SetVertical(false);
        // The row is anchored to the view's left edge with its pivot on that side, so it extends
        // to the right as its width grows and the first card stays at the start.
        platform::RectTransform* row =
            Stretch("Content", view->GetTransform(), Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        row->SetPivot(Vector2(0.0f, 0.5f));
        auto* layout = row->GetGameObject()->AddComponent<platform::HorizontalLayoutGroup>();
        // The left padding of 70 keeps the first card clear of the back button, which covers 10 to
        // 62 from the container's edge.
        layout->SetPadding({70.0f, 24.0f, 0.0f, 0.0f});
        layout->SetSpacing(14.0f);
        layout->SetChildAlignment(TextAnchor::MiddleLeft);
        scroll->SetContent(row);
        view->GetGameObject()->SetActive(false);
        shop.m_views.emplace_back(view->GetGameObject());
        shop.m_contents.emplace_back(row);
    }
    // Created after the views so that it is drawn above cards that scroll beneath it.
    platform::RectTransform* back = Fixed("Back", container->GetTransform(), Vector2(0.0f, 0.5f),
                                          Vector2(0.0f, 0.5f), Vector2(52.0f, 120.0f), Vector2(10.0f, 0.0f));
    AddButton(back, sprites.Button, sprites.ButtonPressed, "<", kHeadingFontSize, [ref] {
        if (ref) {
            ref->OnBackButton();
        }
    });
    container->GetGameObject()->SetActive(false);
    shop.m_itemsContainer = container->GetGameObject();
}

void CloseButton(UIShop& shop, platform::Transform* panel, const MenuSprites& sprites) {
    const platform::Ref<UIShop> ref(&shop);
    // The button's bottom right corner is tied to the panel's top right corner, 12 in and 6 up, so
    // it stands above the panel and takes no room from the tabs or cards.
    platform::RectTransform* close = Fixed("Close", panel, Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f),
                                           Vector2(64.0f, 64.0f), Vector2(-12.0f, 6.0f));
    AddButton(close, sprites.CloseButton, sprites.CloseButtonPressed, "X", kButtonFontSize, [ref] {
        if (ref) {
            ref->OnCloseButton();
        }
    });
}

// Slides the screen in from the bottom and out the same way. One description is reused: the first
// call has already copied it, so changing the easing and duration afterwards affects only the way
// out, which is slightly quicker at 0.2 seconds against 0.25.
void Animations(platform::UIElement& element) {
    platform::UIAnimation move;
    move.Kind = platform::UIAnimationKind::Move;
    move.Direction = platform::UIMoveDirection::Bottom;
    move.Duration = 0.25f;
    element.SetInAnimations({move});
    move.EaseType = platform::Ease::CubicEaseIn;
    move.Duration = 0.2f;
    element.SetOutAnimations({move});
}

} // namespace

void ShopScreenContent::RegisterCardTemplate() {
    platform::TemplateLibrary::Register(kCardTemplate, BuildCard);
}

// Registers the card template first, so the name given to the shop below can be resolved, then
// builds the screen under the canvas and returns the shop component. The tab buttons are built
// before the views, so the views' container lies over them when it is active.
UIShop* ShopScreenContent::Create(platform::Transform* canvas) {
    RegisterCardTemplate();
    const MenuSprites sprites = MenuSprites::Get();
    platform::RectTransform* root = Stretch("UIShop", canvas);
    auto* element = root->GetGameObject()->AddComponent<platform::UIElement>();
    element->SetName("UIShop");
    element->SetCategory(std::string(UIMenu::CategoryDialog));
    Animations(*element);
    platform::RectTransform* panel =
        Fixed("Panel", root->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
              Vector2(0.0f, kPanelHeight), Vector2(0.0f, 0.0f));
    // Fixed sets a single anchor point; spreading the anchors over the full width turns the size's
    // zero width into "as wide as the parent", while the height stays kPanelHeight. The position
    // is set again because the anchors have changed.
    panel->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
    panel->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    // The pin sits on the panel, while the slide animations belong to the UIElement on the root
    // above it, so holding the panel at zero does not cancel the slide.
    panel->GetGameObject()->AddComponent<BottomPin>();
    auto* shop = root->GetGameObject()->AddComponent<UIShop>();
    shop->m_prefabShopItem = kCardTemplate;
    TabButtons(*shop, panel->GetTransform(), sprites);
    TabViews(*shop, panel->GetTransform(), sprites);
    CloseButton(*shop, panel->GetTransform(), sprites);
    // The manager is looked up on each call, not captured now, so the shop can be created before
    // it exists; until then the required population is reported as 0.
    shop->m_populationForCard = [](EntityType type) {
        return GameLevelManager::Instance != nullptr ? GameLevelManager::Instance->PopulationForCard(type)
                                                     : 0;
    };
    // Hidden only once everything is built, so the screen starts closed and has to be shown
    // explicitly.
    element->Hide(true);
    return shop;
}
