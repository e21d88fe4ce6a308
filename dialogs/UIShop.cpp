/*
 * Holds the player's card counts and drives the shop screen that displays them. AddCards, Restore
 * and ResetForNewGame change the counts but touch no card on screen; cards pick up their count
 * when ResetShopItem runs, which ShowShop causes for the rows. ShowShop rebuilds the rows on the
 * first show or a new shop type and otherwise reuses them. One tab index addresses m_views,
 * m_contents, m_buttons and m_tabCategories alike. The screen swaps between a container of tab
 * buttons and one of items, and m_infoItem remembers the one card whose info is open.
 */
#include "dialogs/UIShop.h"

#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "core/Tween.h"
#include "core/Utils.h"
#include "dialogs/RendererExtensions.h"
#include "dialogs/ShowOnCardType.h"
#include "dialogs/UIShopItem.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDManager.h"
#include "hud/HUDResourcesGained.h"
#include "hud/UIController.h"
#include "map/GizmoDatabase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "progression/CardManager.h"
#include "progression/ShopCategoryData.h"
#include "progression/ShopDatabase.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace {

constexpr std::array<EntityType, 3> kNewGameCards = {EntityType::House1, EntityType::WorkplacePower1,
                                                     EntityType::Recreation2};
// Opening and closing through UIController must use the same name, so both take it from here.
constexpr std::string_view kMenuName = "UIShop";

std::string TabScreenName(ShopCategory category) {
    std::string name = "shop_" + std::string(platform::EnumToString(category));
    // The lambda takes unsigned char because tolower is undefined for negative char values. An
    // enum name "Houses" becomes "shop_houses".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void ScreenVisit(std::string_view name) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit(name);
    }
}

bool IsActive(const platform::Ref<platform::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// A saved count may be anything up to INT_MAX: sums saturate instead of wrapping to a loss.
int SaturatingAdd(int64_t held, int64_t delta) {
    // The sum is formed in 64 bits, where two int values cannot overflow: 2147483647 plus 5 stays
    // 2147483647.
    return static_cast<int>(std::clamp(held + delta, int64_t{std::numeric_limits<int>::min()},
                                       int64_t{std::numeric_limits<int>::max()}));
}

// Tells the player where new cards went; a pulse already running is left to finish.
void PlayShopButtonAttention() {
    const HUDManager* hud = HUDManager::Instance;
    platform::GameObject* button = hud != nullptr ? hud->m_hudButtonShop.Get() : nullptr;
    auto* tween = button != nullptr ? button->GetComponent<platform::TweenAnimation>() : nullptr;
    if (tween != nullptr && !tween->IsPlaying()) {
        tween->Restart();
    }
}

} // namespace

void UIShop::Awake() {
    SceneSingleton::Awake();
    // A second shop in the scene is not the singleton, so it leaves before setting up tabs or
    // markers.
    if (Instance != this) {
        return;
    }
    // Until InitTab assigns the real categories, each tab reports Houses.
    m_tabCategories.fill(ShopCategory::Houses);
    ClearAllTabs();
    for (ShowOnCardType* marker : GetGameObject()->GetComponentsInChildren<ShowOnCardType>(true)) {
        marker->Init();
    }
}

void UIShop::OnDestroy() {
    SceneSingleton::OnDestroy();
}

// Gains are also reported to CardManager as found; a negative delta skips that report and just
// lowers the count.
int UIShop::AddCards(EntityType entityType, int delta) {
    if (delta > 0) {
        ReportCardFound(entityType);
    }
    PlayShopButtonAttention();
    const int count = SaturatingAdd(GetCardCount(entityType), delta);
    // Removing more than is held is no error: 2 held with a delta of -5 drops the entry and
    // returns 0. Callers that must not overspend have to check HasCards first.
    if (count <= 0) {
        m_cards.Remove(entityType);
        return 0;
    }
    m_cards[entityType] = count;
    return count;
}

// Only buildings are reported; for other types, or while either manager is absent, the count still
// changes without a report.
void UIShop::ReportCardFound(EntityType entityType) {
    if (!Entity::IsBuilding(entityType) || CardManager::Instance == nullptr ||
        BuildingDatabase::Instance == nullptr) {
        return;
    }
    if (BuildingData* data = BuildingDatabase::Instance->GetBuildingData(entityType)) {
        CardManager::Instance->CardFound(*data);
    }
}

int UIShop::GetCardCount(EntityType entityType) const {
    const int* found = m_cards.Find(entityType);
    return found != nullptr ? *found : 0;
}

int UIShop::GetCardCount(std::span<const EntityType> entityTypes) const {
    int total = 0;
    for (EntityType type : entityTypes) {
        // The running total goes through the same saturation as single counts, so a long list
        // cannot wrap to a negative number.
        total = SaturatingAdd(total, GetCardCount(type));
    }
    return total;
}

UIShop::Snapshot UIShop::TakeSnapshot() const {
    Snapshot::CardCounts cards;
    for (const auto& [type, count] : m_cards) {
        cards[type] = count;
    }
    // Cards still on their way to the shop are not in m_cards yet, so a snapshot taken now would
    // lose them. With 2 held and 1 pending the snapshot stores 3, while m_cards itself keeps 2.
    if (CardManager::Instance != nullptr) {
        for (EntityType type : Entity::CardBuildingTypes) {
            const int flying = CardManager::Instance->PendingCards(type);
            if (flying > 0) {
                cards[type] = SaturatingAdd(GetCardCount(type), flying);
            }
        }
    }
    return Snapshot{std::move(cards)};
}

// Entries are written straight into m_cards rather than through AddCards, so loading neither
// reports cards as found nor pulses the shop button.
void UIShop::Restore(const Snapshot* data) {
    if (data == nullptr || !data->Cards) {
        ResetForNewGame();
        return;
    }
    m_cards.Clear();
    const ShopDatabase* shops = ShopDatabase::Instance;
    for (const auto& [type, count] : *data->Cards) {
        // Without the shop database the check falls back to the fixed rule in Entity, so a restore
        // does not discard everything just because the database is absent.
        const bool validCard = shops != nullptr ? shops->IsValidShopCard(type) : Entity::IsCardBuilding(type);
        // The range test comes before the cast to int below, which would otherwise change an
        // oversized count. One bad entry is skipped and the others still load.
        if (!validCard || count < 0 || count > std::numeric_limits<int>::max()) {
            platform::Log::Error(platform::Format("bad card in shop: EntityType={0} Qty={1}",
                                                  platform::EnumToString(type), count));
            continue;
        }
        // A zero is kept as saved; it reads the same as an absent entry.
        m_cards[type] = static_cast<int>(count);
    }
}

void UIShop::ResetForNewGame() {
    m_cards.Clear();
    for (EntityType type : kNewGameCards) {
        // AddCards reports the card as found first; marking it viewed afterwards leaves the
        // starting cards as already seen.
        AddCards(type, 1);
        if (CardManager::Instance != nullptr) {
            CardManager::Instance->SetCardViewed(type);
        }
    }
}

void UIShop::Show(ShopType shopType, bool animate) {
    if (Instance != nullptr) {
        Instance->ShowShop(shopType, animate);
    }
}

void UIShop::ShowShop(ShopType shopType, bool animate) {
    ScreenVisit("shop");
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(kMenuName, false);
    } else {
        ShowUiElement(false);
    }
    if (m_buttonsContainer) {
        m_buttonsContainer->SetActive(true);
    }
    if (m_itemsContainer) {
        m_itemsContainer->SetActive(false);
    }
    // With all views off no tab counts as open, and the tab chosen next is the only one to appear.
    for (int tab = 0; tab < kNumTabs; ++tab) {
        ShowTabView(tab, false);
    }
    // m_shopType starts as Normal, so the type alone cannot tell whether rows exist. The flag
    // forces a build on the first show and after Reset; later shows of the same type just refresh
    // counts and animation.
    if (m_hasShownBefore && shopType == m_shopType) {
        ResetAllTabs(animate);
    } else {
        RebuildTabs(shopType, animate);
    }
    // Reused rows would otherwise keep the scroll position from the previous visit.
    for (int tab = 0; tab < kNumTabs; ++tab) {
        if (platform::ScrollRect* scroll = TabScroll(tab)) {
            scroll->SetHorizontalNormalizedPosition(0.0f);
        }
    }
    m_hasShownBefore = true;
}

void UIShop::RebuildTabs(ShopType shopType, bool animate) {
    m_shopType = shopType;
    ClearAllTabs();
    for (int tab = 0; tab < kNumTabs; ++tab) {
        InitTab(tab, kTabCategories[static_cast<size_t>(tab)], animate);
    }
    // All rows are filled whatever the shop type; only the buttons limit access. WorkRest gives 2,
    // so buttons 0 and 1 react and the later ones do not.
    const int usable = UsableTabCount(shopType);
    for (size_t tab = 0; tab < m_buttons.size(); ++tab) {
        if (platform::Button* button = m_buttons[tab].Get()) {
            button->SetInteractable(static_cast<int>(tab) < usable);
        }
    }
}

// The result is a prefix length, which works because kTabCategories begins with Houses,
// Workplaces, Recreation. Changing that order would change what each limited shop offers. A value
// outside the enum gives 0 and disables all buttons.
int UIShop::UsableTabCount(ShopType shopType) {
    switch (shopType) {
    case ShopType::Normal:
        return kNumTabs;
    case ShopType::Rest:
        return 1;
    case ShopType::WorkRest:
        return 2;
    case ShopType::WorkRestPlay:
        return 3;
    }
    return 0;
}

void UIShop::InitTab(int tabId, ShopCategory category, bool animate) {
    ClearTab(tabId);
    const ShopCategoryData* data =
        ShopDatabase::Instance != nullptr ? ShopDatabase::Instance->GetCategoryData(category) : nullptr;
    // The list is empty when the database is missing, so the loop below can use
    // ShopDatabase::Instance without another check.
    const std::vector<EntityType> cards = data != nullptr ? data->m_cards : std::vector<EntityType>{};
    SizeRow(tabId, static_cast<int>(cards.size()));
    for (size_t i = 0; i < cards.size(); ++i) {
        // An invalid type is logged but still gets its item, which keeps the index i in step with
        // the positions in the row.
        if (!ShopDatabase::Instance->IsValidShopCard(cards[i])) {
            platform::Log::Error(
                platform::Format("shop category [{0}] contains invalid EntityType for shop: [{1}]",
                                 platform::EnumToString(category), platform::EnumToString(cards[i])));
        }
        InitShopItem(tabId, static_cast<int>(i), cards[i], animate);
    }
    m_tabCategories[static_cast<size_t>(tabId)] = category;
}

void UIShop::SizeRow(int tabId, int cardCount) {
    if (tabId >= static_cast<int>(m_contents.size()) || !m_contents[static_cast<size_t>(tabId)]) {
        return;
    }
    platform::RectTransform& row = *m_contents[static_cast<size_t>(tabId)];
    auto* layout = row.GetGameObject()->GetComponent<platform::HorizontalLayoutGroup>();
    const float cardWidth = CardWidth();
    const float spacing = layout != nullptr ? layout->Spacing() : 0.0f;
    const float padding = layout != nullptr ? layout->Padding().Left + layout->Padding().Right : 0.0f;
    // Each card brings one spacing, the last included. Five cards of width 200 with spacing 10 and
    // padding 20 on both sides give (200 + 10) x 5 + 40 = 1090.
    const float width = (cardWidth + spacing) * static_cast<float>(cardCount) + padding;
    platform::Log::Info(platform::Format("Card width: {0}", cardWidth));
    platform::Log::Info(platform::Format("Total end width: ({0} + {1}) x {2} + {3} = {4}", cardWidth, spacing,
                                         cardCount, padding, width));
    row.SetSizeWithCurrentAnchors(platform::RectAxis::Horizontal, width);
}

float UIShop::CardWidth() {
    // A negative width means not measured yet.
    if (m_cardWidth >= 0.0f) {
        return m_cardWidth;
    }
    // Zero is stored before the attempt, so a template that cannot be created or has no rectangle
    // is not tried again for each row.
    m_cardWidth = 0.0f;
    if (platform::GameObject* probe = platform::Instantiate(m_prefabShopItem)) {
        if (auto* rect = probe->GetComponent<platform::RectTransform>()) {
            m_cardWidth = rect->Width();
        }
        // The probe exists just to be measured and must not linger in the scene as a stray card.
        platform::DestroyImmediate(probe);
    }
    return m_cardWidth;
}

void UIShop::InitShopItem(int tabId, int cardId, EntityType entityType, bool animate) {
    if (tabId >= static_cast<int>(m_contents.size()) || !m_contents[static_cast<size_t>(tabId)]) {
        return;
    }
    platform::GameObject* card =
        platform::Instantiate(m_prefabShopItem, m_contents[static_cast<size_t>(tabId)]->GetTransform());
    if (card == nullptr) {
        return;
    }
    card->GetTransform()->SetLocalPosition(platform::Vector3::Zero());
    card->GetTransform()->SetLocalRotation(platform::Quaternion::Identity());
    if (auto* item = card->GetComponent<UIShopItem>()) {
        // The type must be set before ResetShopItem runs, since that reads it from the item to
        // find the count and data.
        item->m_entityType = entityType;
    }
    // The card is looked up again by its position, so InitTab has to empty the row first and
    // create cards in index order.
    ResetShopItem(tabId, cardId, animate);
}

// Brings an existing card up to date: scale, optional entrance animation, then data and current
// count. It serves both newly built and reused cards.
void UIShop::ResetShopItem(int tabId, int cardId, bool animate) {
    const std::vector<UIShopItem*> items = TabItems(tabId);
    if (cardId < 0 || cardId >= static_cast<int>(items.size())) {
        return;
    }
    UIShopItem& item = *items[static_cast<size_t>(cardId)];
    platform::GameObject* object = item.GetGameObject();
    // A pulse cut short on an earlier show could have left the card enlarged, and the new pulse
    // starts from scale one.
    object->GetTransform()->SetLocalScale(platform::Vector3::One());
    if (animate) {
        if (auto* group = object->GetComponent<platform::CanvasGroup>()) {
            // The card stays invisible during the delay before its fade begins.
            group->SetAlpha(0.0f);
        }
        // Cards appear one after another: card 0 starts after 0.2 s, card 3 after 0.5 s.
        const float delay = static_cast<float>(cardId) * 0.1f + 0.2f;
        if (Tween* fade = Tween::CanvasGroupAlpha(object, 0.1f, 0.0f, 1.0f)) {
            fade->m_delay = delay;
        }
        if (Tween* pulse = Tween::TransformLocalScale(object, 0.2f, platform::Vector3::One(),
                                                      platform::Vector3(1.1f, 1.1f, 1.1f))) {
            pulse->m_delay = delay;
            // Two ping-pong passes take the scale up to 1.1 and back to 1.
            pulse->m_loopStyle = TweenLoop::PingPong;
            pulse->m_loopCount = 2;
        }
    }
    const EntityType type = item.m_entityType;
    const int count = GetCardCount(type);
    // Both branches return once the item is initialised. An unknown type, a missing database or
    // missing data all fall through to the error, leaving the item without fresh data.
    if (Entity::IsBuilding(type) && BuildingDatabase::Instance != nullptr) {
        if (BuildingData* data = BuildingDatabase::Instance->GetBuildingData(type)) {
            item.Init(*data, count);
            return;
        }
    } else if (Entity::IsGizmo(type) && GizmoDatabase::Instance != nullptr) {
        if (GizmoData* data = GizmoDatabase::Instance->GetGizmoData(type)) {
            item.Init(*data, count);
            return;
        }
    }
    platform::Log::Error(platform::Format("unhandled EntityType [{0}] tab {1}, card {2}",
                                          platform::EnumToString(type), tabId, cardId));
}

void UIShop::ResetTab(int tabId, bool animate) {
    const int count = static_cast<int>(TabItems(tabId).size());
    for (int card = 0; card < count; ++card) {
        ResetShopItem(tabId, card, animate);
    }
}

void UIShop::ResetAllTabs(bool animate) {
    for (int tab = 0; tab < kNumTabs; ++tab) {
        ResetTab(tab, animate);
    }
}

void UIShop::ClearTab(int tabId) {
    if (tabId >= static_cast<int>(m_contents.size()) || !m_contents[static_cast<size_t>(tabId)]) {
        return;
    }
    platform::Transform* row = m_contents[static_cast<size_t>(tabId)]->GetTransform();
    // Detaching the child is what shrinks ChildCount and lets the loop end, without relying on
    // when Destroy takes effect. It also means cards created right afterwards start at index 0
    // again.
    while (row->ChildCount() > 0) {
        platform::GameObject* child = row->GetChild(row->ChildCount() - 1)->GetGameObject();
        child->GetTransform()->SetParent(nullptr, false);
        platform::Destroy(child);
    }
}

void UIShop::ClearAllTabs() {
    for (int tab = 0; tab < kNumTabs; ++tab) {
        ClearTab(tab);
    }
}

std::vector<UIShopItem*> UIShop::TabItems(int tabId) const {
    std::vector<UIShopItem*> items;
    if (tabId < 0 || tabId >= static_cast<int>(m_contents.size()) ||
        !m_contents[static_cast<size_t>(tabId)]) {
        return items;
    }
    const platform::Transform* row = m_contents[static_cast<size_t>(tabId)]->GetTransform();
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        // Children without a UIShopItem are passed over, so a card's index here can differ from
        // its child index in the row.
        if (auto* item = row->GetChild(i)->GetGameObject()->GetComponent<UIShopItem>()) {
            items.push_back(item);
        }
    }
    return items;
}

platform::ScrollRect* UIShop::TabScroll(int tabId) const {
    if (tabId < 0 || tabId >= static_cast<int>(m_views.size()) || !m_views[static_cast<size_t>(tabId)]) {
        return nullptr;
    }
    return m_views[static_cast<size_t>(tabId)]->GetComponent<platform::ScrollRect>();
}

void UIShop::ShowTabView(int tabId, bool active) {
    if (tabId < static_cast<int>(m_views.size()) && m_views[static_cast<size_t>(tabId)]) {
        m_views[static_cast<size_t>(tabId)]->SetActive(active);
    }
    // Rows are switched on here but not off, as hiding the view is enough. Reset deactivates all
    // rows except the first, so opening another tab has to reactivate its row.
    if (active && tabId < static_cast<int>(m_contents.size()) && m_contents[static_cast<size_t>(tabId)]) {
        m_contents[static_cast<size_t>(tabId)]->GetGameObject()->SetActive(true);
    }
}

int UIShop::GetOpenTab() const {
    for (size_t tab = 0; tab < m_views.size(); ++tab) {
        // A view that is itself switched on does not count while one of its parents is inactive.
        if (IsActive(m_views[tab])) {
            return static_cast<int>(tab);
        }
    }
    return -1;
}

std::optional<ShopCategory> UIShop::GetOpenTabCategory() const {
    const int tab = GetOpenTab();
    // m_views is filled by the content and may be longer than the category array, so the index is
    // checked against kNumTabs too.
    if (tab < 0 || tab >= kNumTabs) {
        return std::nullopt;
    }
    return m_tabCategories[static_cast<size_t>(tab)];
}

// Jumps to a tab at once, without the hide and show animation of OnTabSelected. It turns on one
// view and leaves the others alone, so it relies on ShowShop having switched them off.
void UIShop::SetTabOnOpen(int index) {
    if (index < 0 || index >= kNumTabs) {
        return;
    }
    if (m_buttonsContainer) {
        m_buttonsContainer->SetActive(false);
    }
    if (m_itemsContainer) {
        m_itemsContainer->SetActive(true);
    }
    ShowTabView(index, true);
}

void UIShop::OnTabSelected(int tabId) {
    if (tabId < 0 || tabId >= kNumTabs) {
        return;
    }
    if (UIShopItem* info = m_infoItem.Get()) {
        info->CloseInfo();
    }
    m_infoItem = nullptr;
    ScreenVisit(TabScreenName(m_tabCategories[static_cast<size_t>(tabId)]));
    // The view is prepared now, but the items container is switched on later by SwapContainers.
    ShowTabView(tabId, true);
    UiElement()->Hide(false);
    // The swap waits for the hide animation to finish, so the player does not see the containers
    // change.
    Invoke(this, &UIShop::SwapContainers, UiElement()->OutDuration());
}

void UIShop::OnBackButton() {
    // With the items container missing or off, the tab buttons are the current page and going back
    // means leaving the shop.
    if (!m_itemsContainer || !m_itemsContainer->ActiveSelf()) {
        OnCloseButton();
        return;
    }
    HideInfo();
    UiElement()->Hide(false);
    Invoke(this, &UIShop::SwapContainers, UiElement()->OutDuration());
}

// A pure toggle driven by the state of the button container: each call flips the page, so a second
// pending call would flip it back. It also shows the element again, which both callers have
// hidden.
void UIShop::SwapContainers() {
    UiElement()->Show(false);
    // Read before either container changes, because both new states derive from it.
    const bool buttonsWereOn = m_buttonsContainer && m_buttonsContainer->ActiveSelf();
    if (m_itemsContainer) {
        m_itemsContainer->SetActive(buttonsWereOn);
    }
    if (m_buttonsContainer) {
        m_buttonsContainer->SetActive(!buttonsWereOn);
    }
    // Back at the tab buttons all views go off; otherwise the next selected tab would open
    // alongside the old one.
    if (!buttonsWereOn) {
        for (int tab = 0; tab < kNumTabs; ++tab) {
            ShowTabView(tab, false);
        }
    }
}

void UIShop::OnCloseButton() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(kMenuName, false);
    } else {
        HideUiElement(false);
    }
}

// Runs when the screen is hidden, so card info and assistant messages do not outlive it.
void UIShop::OnHideUiElement() {
    HideInfo();
}

bool UIShop::ToggleInfo(UIShopItem* infoItem) {
    // A second click on the card whose info is open closes it, and null closes whatever is open.
    if (infoItem == nullptr || infoItem == m_infoItem.Get()) {
        HideInfo();
        return false;
    }
    // Closing the previous card first keeps at most one info open.
    if (UIShopItem* previous = m_infoItem.Get()) {
        previous->CloseInfo();
    }
    m_infoItem = infoItem;
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->ShowMessageNow(infoItem->GetInfoText(), HUDAssistant::Mode::Tip,
                                               HUDAssistant::Alignment::Top, nullptr, -1.0f,
                                               HUDAssistant::Overlay::Without);
    }
    infoItem->OpenInfo();
    // Two scroll routines running together would pull the same row towards different targets.
    StopRoutine(m_scrollRoutine);
    m_scrollRoutine = StartRoutine(SmoothScrollOnScreen(infoItem->m_entityType));
    return true;
}

void UIShop::HideInfo() {
    // The assistant is cleared even when no card info is open, so its other messages go as well.
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->ClearAll();
    }
    if (UIShopItem* info = m_infoItem.Get()) {
        info->CloseInfo();
    }
    m_infoItem = nullptr;
}

// Positions run from 0 for the first card to 1 for the last: index 2 of 5 gives 2 / 4 = 0.5.
float UIShop::ScrollTarget(int index, int count) {
    // A row of one card has nowhere to scroll.
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

std::optional<UIShop::CardPlace> UIShop::FindCard(EntityType entityType) const {
    for (int tab = 0; tab < kNumTabs; ++tab) {
        // The target is computed among active cards alone. If the second of five cards is
        // inactive, the fourth has index 2 of 4 and gets 2 / 3, about 0.67.
        std::vector<UIShopItem*> active;
        for (UIShopItem* item : TabItems(tab)) {
            if (item->GetGameObject()->ActiveSelf()) {
                active.push_back(item);
            }
        }
        for (size_t i = 0; i < active.size(); ++i) {
            const BuildingData* data = active[i]->BuildingData();
            // Cards without building data, such as gizmos, do not match, so callers get no place
            // for them.
            if (data != nullptr && data->m_entityType == entityType) {
                return CardPlace{active[i], tab,
                                 ScrollTarget(static_cast<int>(i), static_cast<int>(active.size()))};
            }
        }
    }
    return std::nullopt;
}

platform::Routine UIShop::SmoothScrollOnScreen(EntityType entityType) {
    const std::optional<CardPlace> place = FindCard(entityType);
    if (!place) {
        co_return;
    }
    // The raw pointer in place could dangle once the routine has waited a frame. The Ref turns
    // null when the item is destroyed, and the loop ends.
    const platform::Ref<UIShopItem> item(place->Item);
    // The aim lies a tenth beyond the card's place, 1.1 for the last card. The loop stops when the
    // card is fully visible, not when the target is reached.
    const float target = place->Target * 1.1f;
    while (item) {
        platform::ScrollRect* scroll = TabScroll(place->Tab);
        auto* rect = item->GetGameObject()->GetComponent<platform::RectTransform>();
        if (scroll == nullptr || rect == nullptr ||
            RendererExtensions::IsFullyVisibleFrom(*rect, m_screenCamera.Get())) {
            co_return;
        }
        // Each frame covers a share of the remaining distance: at 60 frames per second about 0.033
        // of it. The cap at 1 keeps a frame longer than half a second from jumping past the
        // target. Unscaled time keeps the scroll moving while game time is slowed or paused.
        const float factor = std::min(2.0f * platform::Time::UnscaledDeltaTime(), 1.0f);
        const float position = scroll->HorizontalNormalizedPosition();
        scroll->SetHorizontalNormalizedPosition(position + (target - position) * factor);
        co_await platform::NextFrame{};
    }
}

// Sets the position in one step, unlike SmoothScrollOnScreen. The refund effect plays even if the
// row has no scroll component.
void UIShop::ScrollToEntity(EntityType entityType, bool playRefund) {
    const std::optional<CardPlace> place = FindCard(entityType);
    if (!place) {
        return;
    }
    if (platform::ScrollRect* scroll = TabScroll(place->Tab)) {
        scroll->SetHorizontalNormalizedPosition(place->Target);
    }
    if (playRefund) {
        place->Item->PlayRefund();
    }
}

platform::RectTransform* UIShop::GetRectTransformOfCard(EntityType entityType) const {
    if (!IsInUse()) {
        return nullptr;
    }
    for (size_t tab = 0; tab < m_views.size(); ++tab) {
        // Cards in closed tabs are ignored, so the result is null until the card's own tab is
        // open.
        if (!IsActive(m_views[tab])) {
            continue;
        }
        for (UIShopItem* item : TabItems(static_cast<int>(tab))) {
            const BuildingData* data = item->BuildingData();
            if (item->GetGameObject()->ActiveSelf() && data != nullptr && data->m_entityType == entityType) {
                return item->GetGameObject()->GetComponent<platform::RectTransform>();
            }
        }
    }
    return nullptr;
}

platform::RectTransform* UIShop::GetRectTransformOfTab(ShopCategory category) const {
    if (!IsInUse()) {
        return nullptr;
    }
    for (size_t tab = 0; tab < m_tabCategories.size() && tab < m_buttons.size(); ++tab) {
        // The first match wins. Before the tabs are built all entries are Houses, so any other
        // category gives null.
        if (m_tabCategories[tab] == category && m_buttons[tab]) {
            return m_buttons[tab]->GetGameObject()->GetComponent<platform::RectTransform>();
        }
    }
    return nullptr;
}

float UIShop::ItemsTopScreenY() const {
    if (!m_itemsBackground) {
        return 0.0f;
    }
    auto* rect = m_itemsBackground->GetGameObject()->GetComponent<platform::RectTransform>();
    // The point (0, 1) is the top left corner of the rectangle. A missing background or rectangle
    // gives 0.
    return rect != nullptr ? Utils::GetPointInScreen(*rect, platform::Vector2(0.0f, 1.0f)).y : 0.0f;
}

void UIShop::Reset() {
    // The routine and the open info both refer to cards, so they are ended before ClearAllTabs
    // destroys those cards. The card counts stay untouched.
    StopRoutine(m_scrollRoutine);
    HideInfo();
    ClearAllTabs();
    m_hasShownBefore = false;
    for (size_t tab = 0; tab < m_contents.size(); ++tab) {
        if (m_contents[tab]) {
            m_contents[tab]->GetGameObject()->SetActive(tab == 0);
        }
    }
    if (IsInUse()) {
        HideUiElement(true);
    }
}
