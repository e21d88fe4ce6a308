/*
 * Carries a shop card from being filled to being bought. Init stores the data and count, then the
 * lock state chooses the panel and sets the flags that IsPlaceable combines. A drag starts as a
 * scroll forwarded to the row and may turn into a lift, which leaves a copy in the row while this
 * card follows the finger. The lifted card is placed, refused or glided back, and is destroyed in
 * each case; the copy stays behind as the shop's card, so its count must be put back when nothing
 * was placed.
 */
#include "dialogs/UIShopItem.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "core/Tween.h"
#include "core/Utils.h"
#include "dialogs/UIShop.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "map/GizmoData.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiConversions.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/EntityState.h"
#include "progression/GoalManager.h"

#include <algorithm>

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(const platform::Ref<platform::Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

std::string CountText(int quantity) {
    return "x" + std::to_string(quantity);
}

// With no canvas the scale is 1, so OnDrag can divide by it and moves the card by plain pixels.
float CanvasScale() {
    platform::Canvas* canvas = Utils::UICanvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

} // namespace

// An inch is 25.4 mm. At 96 DPI a move of 18 pixels is about 4.8 mm and still a tap, while 19
// pixels is about 5.03 mm and is not.
float UIShopItem::PixelsToMillimetres(float pixels, float dpi) {
    const float safeDpi = dpi > 0.0f ? dpi : platform::Screen::kDefaultDpi;
    return pixels * 25.4f / safeDpi;
}

// Cards are tested first, so a card short of both reports cards. A price of 0 silences its test:
// with both flags false, prices of 0 cards and 100 coins give the coin message, and 0 and 0 give
// none.
std::optional<std::string_view> UIShopItem::RefusalMessage(bool countAvailable, bool priceAvailable,
                                                           int priceCards, int priceCoins) {
    if (!countAvailable && priceCards != 0) {
        return kMoreCardsMessage;
    }
    if (!priceAvailable && priceCoins != 0) {
        return kMoreCoinsMessage;
    }
    return std::nullopt;
}

platform::RectTransform* UIShopItem::Rect() const {
    return GetGameObject()->GetComponent<platform::RectTransform>();
}

// Can run again on a card already in use, as ReinitDuplicate does, so it resets the drag state and
// both flags along with the content. It leaves m_entityType alone, which placing relies on.
void UIShopItem::Init(const ::BuildingData& buildingData, int quantity) {
    platform::Transform* transform = GetTransform();
    platform::Vector3 position = transform->LocalPosition();
    position.z = 0.0f;
    transform->SetLocalPosition(position);
    m_quantity = quantity;
    m_buildingData = &buildingData;
    m_gizmoData = nullptr;
    m_buildingLevel = buildingData.GetBuildingLevel(1);
    SetText(m_name, buildingData.m_title);
    SetText(m_quantityText, CountText(quantity));
    const int priceCards = m_buildingLevel != nullptr ? m_buildingLevel->m_cost.m_priceCards : 0;
    // The count must reach the price: 3 cards pay for a price of 3, 2 do not. Without level data
    // the price is 0.
    m_countAvailable = quantity >= priceCards;
    if (m_render) {
        m_render->SetSprite(BuildingDatabase::Instance != nullptr
                                ? BuildingDatabase::Instance->GetIcon(buildingData, 1)
                                : nullptr);
    }
    // The card starts as locked and unaffordable. Only SetUnlocked lifts these, so a hidden or
    // locked card is never placeable.
    m_priceAvailable = false;
    m_thisItemLocked = true;
    m_dragMode = DragMode::None;
    m_liftCandidate = true;
    m_tapCandidate = true;
    GetGameObject()->SetName(buildingData.GetGameObject()->GetName());
    // Comes last because it reads the building, level and card count set above.
    ApplyCardState();
}

// Clearing m_buildingData is what keeps such a card from being lifted or bought: OnDrag and
// Clicked both test it. The panels and the lock and price flags stay as they were.
void UIShopItem::Init(const GizmoData& gizmoData, int quantity) {
    m_gizmoData = &gizmoData;
    m_buildingData = nullptr;
    m_buildingLevel = nullptr;
    m_quantity = quantity;
    SetText(m_name, gizmoData.GetGameObject()->GetName());
    SetText(m_quantityText, CountText(quantity));
    m_countAvailable = quantity > 0;
}

// Needs m_buildingData to be set. Without a card manager the building counts as discovered, so the
// card opens as unlocked.
void UIShopItem::ApplyCardState() {
    CardManager* cards = CardManager::Instance;
    const EntityState state =
        cards != nullptr ? cards->GetCardState(*m_buildingData) : EntityState::Discovered;
    switch (state) {
    case EntityState::Hidden:
        GetGameObject()->SetActive(false);
        // Returns before the activation at the end, which would show the card again.
        return;
    case EntityState::Locked:
        ChangeContainer(m_lockedCitizens.Get());
        if (UIShop::Instance != nullptr && UIShop::Instance->m_populationForCard) {
            SetText(m_lockedCitizensCost,
                    std::to_string(UIShop::Instance->m_populationForCard(m_buildingData->m_entityType)));
        }
        if (m_lockIcon) {
            m_lockIcon->GetGameObject()->SetActive(true);
        }
        if (m_quantityIcon) {
            m_quantityIcon->GetGameObject()->SetActive(false);
        }
        if (m_resourceIcon) {
            m_resourceIcon->GetGameObject()->SetActive(false);
        }
        SetLockedCard();
        SetNewMarker(false);
        break;
    case EntityState::Undiscovered:
    case EntityState::Discovered:
        SetUnlocked(m_countAvailable);
        break;
    }
    GetGameObject()->SetActive(true);
}

// Undoes what the locked state hid or showed, then chooses between the panel for too few cards and
// the one with the coin price.
void UIShopItem::SetUnlocked(bool countAvailable) {
    m_thisItemLocked = false;
    SetRarity(m_buildingData->m_entityRarity);
    if (m_lockIcon) {
        m_lockIcon->GetGameObject()->SetActive(false);
    }
    ShowResourceIcon();
    // The coin price is not compared on this path, so m_priceAvailable keeps the false that Init
    // gave it.
    if (!countAvailable) {
        ChangeContainer(m_unlockedNoCards.Get());
        SetNewMarker(false);
        return;
    }
    ChangeContainer(m_unlockedHaveCards.Get());
    const int priceCoins = m_buildingLevel != nullptr ? m_buildingLevel->m_cost.m_priceCoins : 0;
    // Without a Currency the player counts as having 0 coins, so only a free building is
    // affordable.
    const int coins = Currency::Instance != nullptr ? Currency::Instance->Coins() : 0;
    m_priceAvailable = coins >= priceCoins;
    SetText(m_unlockedHaveCardsCost, Utils::Format("{0:#,##0}", priceCoins));
    if (m_unlockedHaveCardsCost) {
        m_unlockedHaveCardsCost->SetColor(m_priceAvailable ? platform::Color::White() : m_cantAffordColor);
    }
    // Without a card manager the card counts as viewed and gets no marker.
    const bool viewed =
        CardManager::Instance == nullptr || CardManager::Instance->IsCardViewed(m_buildingData->m_entityType);
    SetNewMarker(!viewed);
}

void UIShopItem::ShowResourceIcon() {
    if (!m_resourceIcon) {
        return;
    }
    // Stays null for a building without a resource type, which hides the icon below.
    platform::SpritePtr icon;
    if (m_buildingData->m_resourceType != ResourceType::None && Resource::Instance != nullptr) {
        icon = Resource::Instance->GetIcon(m_buildingData->m_resourceType);
    }
    m_resourceIcon->SetSprite(icon);
    m_resourceIcon->GetGameObject()->SetActive(icon != nullptr);
}

void UIShopItem::SetNewMarker(bool on) {
    SetActive(m_newObject, on);
}

// Switches all six panels off before the chosen one on, so no two of them show together. Null
// leaves them all hidden.
void UIShopItem::ChangeContainer(platform::GameObject* container) {
    for (const auto* panel : {&m_lockedCitizens, &m_unlockedNoCards, &m_unlockedHaveCards,
                              &m_lockedCitizensHappiness, &m_lockedHappiness, &m_unlockedHappiness}) {
        SetActive(*panel, false);
    }
    if (container != nullptr) {
        container->SetActive(true);
    }
}

void UIShopItem::SetLockedCard() {
    if (m_cardIcon) {
        m_cardIcon->SetSprite(m_lockedCardSprite);
    }
    if (m_infoBackground) {
        m_infoBackground->SetColor(m_lockedInfoColor);
    }
    if (m_name) {
        m_name->SetColor(m_nameColor);
    }
}

// Without a card manager nothing changes, not even the count icon that the locked state hides.
void UIShopItem::SetRarity(EntityRarity rarity) {
    CardManager* cards = CardManager::Instance;
    if (cards == nullptr) {
        return;
    }
    if (m_cardIcon) {
        m_cardIcon->SetSprite(cards->GetLargeCardRaritySprite(rarity));
    }
    const platform::Color color = cards->GetRarityColor(rarity);
    if (m_infoBackground) {
        m_infoBackground->SetColor(color);
    }
    if (m_quantityIcon) {
        m_quantityIcon->GetGameObject()->SetActive(true);
        m_quantityIcon->SetSprite(cards->GetCardsRaritySprite(rarity));
    }
    // The common rarity's colour is near white, which the card face would swallow; the plate carries it.
    if (m_name) {
        m_name->SetColor(m_nameColor);
    }
}

// A drag begins as a scroll; OnDrag decides later whether it becomes a lift. A drag that begins
// while another is running, or while the card glides back, is ignored.
void UIShopItem::OnBeginDrag(platform::PointerEventData& event) {
    if (m_dragMode != DragMode::None) {
        return;
    }
    m_dragMode = DragMode::Scroll;
    // Taking off the first move gives the point before it: position (100, 210) with a move of (0,
    // 10) starts at (100, 200). The tap distance thus includes that first move.
    m_dragStartPos = event.Position - event.Delta;
    m_scrollRect = GetGameObject()->GetComponentInParent<platform::ScrollRect>();
    // The card receives the drag events itself, so the row scrolls only because they are passed on
    // here and in OnDrag.
    if (platform::ScrollRect* scroll = m_scrollRect.Get()) {
        scroll->OnInitializePotentialDrag(event);
        scroll->OnBeginDrag(event);
    }
}

void UIShopItem::OnDrag(platform::PointerEventData& event) {
    const bool lifted = m_dragMode == DragMode::Lift;
    // Once the finger has left the card, the rest of this drag can only scroll, even if the finger
    // comes back.
    if (!lifted && m_liftCandidate && Rect() != nullptr &&
        !platform::UiConversions::ContainsScreenPoint(*Rect(), event.Position)) {
        m_liftCandidate = false;
    }
    // The limit is also final for the drag: going 6 mm away and returning is no longer a tap.
    if (m_tapCandidate) {
        const float pixels = (event.Position - m_dragStartPos).Magnitude();
        if (PixelsToMillimetres(pixels, platform::Screen::Dpi()) > kTapMillimetres) {
            m_tapCandidate = false;
        }
    }
    if (!lifted) {
        const bool editing =
            BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
        // The slope is judged on this event's move alone. A move of (10, 4) lifts, since 4 is more
        // than 3.64; (10, 3) scrolls. The event that lifts the card goes on to move it too.
        if (m_liftCandidate && !m_thisItemLocked && m_buildingData != nullptr && !editing &&
            IsLiftMove(event.Delta)) {
            Lift();
        } else {
            if (m_dragMode == DragMode::Scroll && m_scrollRect) {
                m_scrollRect->OnDrag(event);
            }
            return;
        }
    }
    // The move is in screen pixels and the anchored position in canvas units: 20 pixels at a scale
    // of 2 move the card by 10.
    if (platform::RectTransform* rect = Rect()) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + event.Delta / CanvasScale());
    }
    // Must stay the last step, since it may destroy this card.
    LeaveShopIfAbove();
}

// Turns the scroll into a lift: a fresh copy takes over the card's slot, and this card moves to a
// higher parent to be dragged freely.
void UIShopItem::Lift() {
    // The scroll view gets its end of drag now, because OnEndDrag passes it on only in Scroll
    // mode.
    if (platform::ScrollRect* scroll = m_scrollRect.Get()) {
        platform::PointerEventData end;
        scroll->OnEndDrag(end);
    }
    m_dragMode = DragMode::Lift;
    // Done before the copy is made, so that the copy's Init asks for the viewed state after it was
    // recorded.
    MarkViewed();
    platform::Transform* transform = GetTransform();
    platform::Transform* row = transform->Parent();
    // Read before the card moves to the end of the row; afterwards it would give the last place
    // instead of the card's own.
    const int index = transform->GetSiblingIndex();
    transform->SetAsLastSibling();
    if (UIShop::Instance != nullptr && row != nullptr) {
        if (platform::GameObject* copy = platform::Instantiate(UIShop::Instance->m_prefabShopItem, row)) {
            copy->GetTransform()->SetPosition(transform->Position());
            copy->GetTransform()->SetSiblingIndex(index);
            if (auto* item = copy->GetComponent<UIShopItem>()) {
                item->m_entityType = m_entityType;
                // The copy shows the count as if one card were spent, 5 becoming 4 and 0 staying
                // 0. It is also judged by that count: with 3 cards at a price of 3 it gets 2 and
                // shows the panel for too few cards until the count is restored.
                item->Init(*m_buildingData, std::max(m_quantity - 1, 0));
                m_duplicate = item;
            }
        }
    }
    ResetQuantity();
    if (m_quantityText && m_quantityText->GetTransform()->Parent() != nullptr) {
        m_quantityText->GetTransform()->Parent()->GetGameObject()->SetActive(false);
    }
    platform::Transform* panel = transform;
    // Climbs at most three parents and stops early at the top of the hierarchy.
    for (int level = 0; level < 3 && panel->Parent() != nullptr; ++level) {
        panel = panel->Parent();
    }
    transform->SetParent(panel, true);
    // Starts from the slot the copy now holds, so the following moves add up from there.
    if (UIShopItem* copy = m_duplicate.Get()) {
        transform->SetPosition(copy->GetTransform()->Position());
    }
}

// Compares the card's bottom edge, so the whole card must be above the items' top. With the top at
// 600, a bottom of 600 is still inside and 601 is out.
bool UIShopItem::LeaveShopIfAbove() {
    platform::RectTransform* rect = Rect();
    if (rect == nullptr || UIShop::Instance == nullptr) {
        return false;
    }
    const float bottom = Utils::GetPointInScreen(*rect, platform::Vector2(0.0f, 0.0f)).y;
    if (bottom <= UIShop::Instance->ItemsTopScreenY()) {
        return false;
    }
    if (IsPlaceable()) {
        if (BuildingPlacement::Instance != nullptr) {
            BuildingPlacement::Instance->SpawnBuildingFromShop(m_entityType, true);
        }
    } else {
        // Nothing was spent, so the copy gets the full count back. After a placement it keeps the
        // lowered one.
        ReportRefusal();
        ReinitDuplicate(m_quantity);
    }
    // With the mode cleared, an end of drag that still arrives does not start the glide back.
    m_dragMode = DragMode::None;
    platform::Destroy(GetGameObject());
    return true;
}

// Stays silent when nothing that costs anything is short, which includes a card without level
// data.
void UIShopItem::ReportRefusal() const {
    const int priceCards = m_buildingLevel != nullptr ? m_buildingLevel->m_cost.m_priceCards : 0;
    const int priceCoins = m_buildingLevel != nullptr ? m_buildingLevel->m_cost.m_priceCoins : 0;
    const std::optional<std::string_view> message =
        RefusalMessage(m_countAvailable, m_priceAvailable, priceCards, priceCoins);
    if (!message) {
        return;
    }
    const bool coins = *message == kMoreCoinsMessage;
    UIMessage::Show(*message, "", std::string_view("Oops"),
                    coins ? Currency::GetIcon(CurrencyType::Coins) : nullptr, nullptr);
}

// A full Init rather than a new text, because the count also decides the panel and whether the
// card is placeable.
void UIShopItem::ReinitDuplicate(int quantity) {
    if (UIShopItem* copy = m_duplicate.Get(); copy != nullptr && m_buildingData != nullptr) {
        copy->Init(*m_buildingData, quantity);
    }
}

void UIShopItem::OnEndDrag(platform::PointerEventData& event) {
    if (m_dragMode == DragMode::Lift) {
        // The mode stays Lift during the glide, which blocks a new drag and lets Clicked remove
        // this card.
        StartRoutine(SnapBack());
        ReinitDuplicate(m_quantity);
    } else if (m_dragMode == DragMode::Scroll) {
        if (m_scrollRect) {
            m_scrollRect->OnEndDrag(event);
        }
        m_dragMode = DragMode::None;
    }
    // Both are restored for the next gesture, whatever ruled them out in this one.
    m_liftCandidate = true;
    m_tapCandidate = true;
}

// Glides to the copy with a cubic ease-out, fast at first: halfway through the time, t is 1 -
// 0.125 = 0.875 of the way. It runs on unscaled time. If the copy is gone the card stops moving,
// but is still destroyed at the end.
platform::Routine UIShopItem::SnapBack() {
    const platform::Vector3 start = GetTransform()->Position();
    float progress = 0.0f;
    while (progress < 1.0f) {
        // A zero time would never finish; it snaps at once instead.
        progress =
            m_snapBackTime > 0.0f ? progress + platform::Time::UnscaledDeltaTime() / m_snapBackTime : 1.0f;
        // A long frame can push progress past 1; the cap ends the card exactly on its target.
        const float x = std::min(progress, 1.0f);
        const float t = 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
        if (UIShopItem* copy = m_duplicate.Get()) {
            // Read anew each frame, so the card still lands on its slot if the row moves
            // meanwhile.
            const platform::Vector3 end = copy->GetTransform()->Position();
            GetTransform()->SetPosition(start + (end - start) * t);
        }
        co_await platform::NextFrame{};
    }
    platform::Destroy(GetGameObject());
}

void UIShopItem::MarkViewed() {
    if (CardManager::Instance != nullptr && m_buildingData != nullptr) {
        CardManager::Instance->SetCardViewed(m_buildingData->m_entityType);
    }
    SetNewMarker(false);
}

// Marks the card viewed, then offers the tap to the goals before looking at locks or edit mode, so
// a goal can accept a tap on a card that cannot be bought.
void UIShopItem::Clicked() {
    if (!m_tapCandidate || m_buildingData == nullptr) {
        return;
    }
    MarkViewed();
    if (GoalManager::Instance != nullptr && GoalManager::Instance->OnTappedItemInShop(m_entityType)) {
        if (UIController::Instance != nullptr) {
            UIController::Instance->CloseDialog("UIShop", false);
        }
        // A short drag can lift the card and still count as a tap. The copy already holds the
        // slot, so the lifted card has to go.
        if (m_dragMode == DragMode::Lift) {
            m_dragMode = DragMode::None;
            platform::Destroy(GetGameObject());
        }
        return;
    }
    const bool editing = BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
    // These cases end without a message; a refusal is reported only for an unlocked card outside
    // edit mode.
    if (m_thisItemLocked || editing) {
        return;
    }
    if (IsPlaceable()) {
        if (BuildingPlacement::Instance != nullptr) {
            BuildingPlacement::Instance->SpawnBuildingFromShop(m_entityType, false);
        }
        if (m_dragMode == DragMode::Lift) {
            m_dragMode = DragMode::None;
            platform::Destroy(GetGameObject());
        }
        return;
    }
    ReportRefusal();
}

// Stops all the card's routines, including SnapBack, whose last step destroys the card. Lift calls
// it before any glide starts.
void UIShopItem::ResetQuantity() {
    StopAllRoutines();
    if (m_quantityText) {
        m_quantityText->SetColor(platform::Color::White());
        m_quantityText->GetTransform()->SetLocalScale(platform::Vector3::One());
    }
}

// The earlier run is stopped first, so two runs never write the count in turns.
void UIShopItem::PlayRefund() {
    StopRoutine(m_refundRoutine);
    m_refundRoutine = StartRoutine(Refund());
}

// Plays the return of one card: a count of 4 shows x3, pulses after 0.2 seconds and reads x4 a
// second later. The last text reads m_quantity again, so an Init during the wait is respected.
platform::Routine UIShopItem::Refund() {
    if (!m_quantityText) {
        co_return;
    }
    m_quantityText->SetColor(platform::Color::White());
    m_quantityText->GetTransform()->SetLocalScale(platform::Vector3::One());
    m_quantityText->SetText(CountText(std::max(m_quantity - 1, 0)));
    co_await platform::RealSeconds{0.2f};
    if (Tween* pulse =
            Tween::TransformLocalScale(m_quantityText->GetGameObject(), 0.15f, platform::Vector3::One(),
                                       platform::Vector3(1.4f, 1.4f, 1.0f))) {
        pulse->m_loopStyle = TweenLoop::PingPong;
        pulse->m_loopCount = 2;
    }
    co_await platform::RealSeconds{1.0f};
    m_quantityText->SetText(CountText(m_quantity));
}

std::string UIShopItem::GetInfoText() const {
    return m_buildingData != nullptr ? m_buildingData->m_description : std::string();
}

void UIShopItem::OpenInfo() {
    SetActive(m_highlight, true);
}

void UIShopItem::CloseInfo() {
    SetActive(m_highlight, false);
}
