#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Sprite.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class BuildingData;
class BuildingLevel;
class GizmoData;

namespace platform {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace platform

// One card of a shop tab: a tap places its building at the screen centre; an upward drag lifts it out of
// its row, and pulling it over the top of the shop places the building under the finger.
class UIShopItem : public platform::Component,
                   public platform::BeginDragHandler,
                   public platform::DragHandler,
                   public platform::EndDragHandler {
public:
    enum class DragMode : int32_t { None = 0, Scroll = 1, Lift = 2 };

    // An upward move lifts the card when it is steeper than this fraction of its sideways move (~20 deg).
    static constexpr float kLiftSlope = 0.364f;
    // A drag that stays within this distance of where the finger went down is still a tap.
    static constexpr float kTapMillimetres = 5.0f;
    static constexpr std::string_view kMoreCardsMessage = "Collect more cards to purchase this item";
    static constexpr std::string_view kMoreCoinsMessage = "Collect more coins to purchase this item";

    // Set by the content (the editor's fields).
    platform::Ref<platform::Text> m_name;
    platform::Ref<platform::Image> m_resourceIcon;
    platform::Ref<platform::Image> m_cardIcon;
    platform::Ref<platform::Image> m_infoBackground;
    platform::Ref<platform::Text> m_quantityText;
    platform::Ref<platform::Image> m_quantityIcon;
    platform::Ref<platform::Image> m_lockIcon;
    platform::Ref<platform::Image> m_render;
    float m_snapBackTime = 0.4f;
    platform::Ref<platform::GameObject> m_lockedCitizens;
    platform::Ref<platform::Text> m_lockedCitizensCost;
    platform::Ref<platform::GameObject> m_unlockedNoCards;
    platform::Ref<platform::GameObject> m_unlockedHaveCards;
    platform::Ref<platform::Text> m_unlockedHaveCardsCost;
    platform::Ref<platform::GameObject> m_lockedCitizensHappiness;
    platform::Ref<platform::GameObject> m_lockedHappiness;
    platform::Ref<platform::GameObject> m_unlockedHappiness;
    platform::SpritePtr m_lockedCardSprite;
    platform::Color m_lockedInfoColor = platform::Color(0.45f, 0.45f, 0.5f, 1.0f);
    platform::Color m_nameColor = platform::Color(0.12f, 0.16f, 0.24f, 1.0f);
    platform::Color m_cantAffordColor = platform::Color(0.9f, 0.25f, 0.2f, 1.0f);
    platform::Ref<platform::GameObject> m_highlight;
    platform::Ref<platform::GameObject> m_newObject;

    // Set by the shop before Init.
    EntityType m_entityType = EntityType::None;

    void Init(const ::BuildingData& buildingData, int quantity);
    // A road-prop card only shows its name and count.
    void Init(const GizmoData& gizmoData, int quantity);
    const ::BuildingData* BuildingData() const { return m_buildingData; }
    int Quantity() const { return m_quantity; }
    DragMode GetDragMode() const { return m_dragMode; }
    bool IsLocked() const { return m_thisItemLocked; }
    bool IsPlaceable() const { return !m_thisItemLocked && m_countAvailable && m_priceAvailable; }
    bool IsTapCandidate() const { return m_tapCandidate; }
    bool IsLiftCandidate() const { return m_liftCandidate; }
    UIShopItem* Duplicate() const { return m_duplicate.Get(); }

    void ChangeContainer(platform::GameObject* container);
    void SetLockedCard();
    void SetRarity(EntityRarity rarity);

    void OnBeginDrag(platform::PointerEventData& event) override;
    void OnDrag(platform::PointerEventData& event) override;
    void OnEndDrag(platform::PointerEventData& event) override;
    void Clicked();

    void ResetQuantity();
    void PlayRefund();
    std::string GetInfoText() const;
    void OpenInfo();
    void CloseInfo();
    void TweenComplete() {}

    // The move of one drag event lifts the card: upward and steeper than kLiftSlope (downward never).
    static bool IsLiftMove(platform::Vector2 delta) { return delta.y > std::abs(delta.x * kLiftSlope); }
    // Screen pixels to millimetres; a DPI of 0 or less reads as the default 96.
    static float PixelsToMillimetres(float pixels, float dpi);
    // Why a card that is not placeable cannot be bought; none when nothing is short that costs anything.
    static std::optional<std::string_view> RefusalMessage(bool countAvailable, bool priceAvailable,
                                                          int priceCards, int priceCoins);

private:
    void ApplyCardState();
    void SetUnlocked(bool countAvailable);
    void ShowResourceIcon();
    void SetNewMarker(bool on);
    void MarkViewed();
    void Lift();
    // True once the lifted card has been handled (placed or refused).
    bool LeaveShopIfAbove();
    void ReportRefusal() const;
    void ReinitDuplicate(int quantity);
    platform::Routine SnapBack();
    platform::Routine Refund();

    platform::RectTransform* Rect() const;

    DragMode m_dragMode = DragMode::None;
    bool m_liftCandidate = true;
    bool m_tapCandidate = true;
    platform::Vector2 m_dragStartPos;
    const ::BuildingData* m_buildingData = nullptr;
    const BuildingLevel* m_buildingLevel = nullptr;
    const GizmoData* m_gizmoData = nullptr;
    bool m_countAvailable = true;
    bool m_priceAvailable = true;
    bool m_thisItemLocked = false;
    platform::Ref<UIShopItem> m_duplicate;
    int m_quantity = 0;
    platform::Ref<platform::ScrollRect> m_scrollRect;
    platform::RoutineHandle m_refundRoutine;
};

PLATFORM_ENUM_MEMBERS(UIShopItem::DragMode, None, Scroll, Lift);
