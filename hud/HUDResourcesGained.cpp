/*
 * Flies rewards to the HUD as pooled icons and credits each hand-in when its first icon lands. The
 * deploy methods choose a target, have Launch set up the icons, and pass the finished record to
 * Record, which keeps it in m_activeResources. A landing comes back through SeekFinished, which
 * pools the icon, takes out the record that lists it and gives that to Credit. The remaining
 * queries read the same list, so a reward counts as in the air until that moment. An icon in the
 * pool belongs to no active record, which is what makes the lookup by icon reliable.
 */
#include "hud/HUDResourcesGained.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/Resource.h"
#include "core/AudioManager.h"
#include "core/Entity.h"
#include "dialogs/UIShop.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIIconSeek.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Vector3;

// A type without its own case flies to the power counter. None does not get this far, because
// Deploy turns it away first.
RewardTarget TargetOf(ResourceType type) {
    switch (type) {
    case ResourceType::Food:
        return RewardTarget::Food;
    case ResourceType::Roads:
        return RewardTarget::Roads;
    case ResourceType::Attraction:
        return RewardTarget::Attraction;
    default:
        return RewardTarget::Power;
    }
}

// Coins take every currency without a case of its own; None is again refused by Deploy beforehand.
RewardTarget TargetOf(CurrencyType type) {
    switch (type) {
    case CurrencyType::Gems:
        return RewardTarget::Gems;
    case CurrencyType::ExpansionCards:
        return RewardTarget::ExpansionCards;
    default:
        return RewardTarget::Coins;
    }
}

// Fallback points as fractions of the canvas size from its centre: the usual places of the counters.
Vector3 FallbackPoint(RewardTarget kind) {
    // A new kind needs a case here and room in m_fallbackTargets, which is indexed by the kind and
    // has nine places.
    switch (kind) {
    case RewardTarget::Coins:
        return {-0.4f, 0.45f, 0.0f};
    case RewardTarget::Gems:
        return {-0.25f, 0.45f, 0.0f};
    case RewardTarget::ExpansionCards:
        return {-0.1f, 0.45f, 0.0f};
    case RewardTarget::Power:
        return {0.1f, 0.45f, 0.0f};
    case RewardTarget::Food:
        return {0.25f, 0.45f, 0.0f};
    case RewardTarget::Roads:
        return {0.4f, 0.45f, 0.0f};
    case RewardTarget::Attraction:
        return {0.4f, 0.3f, 0.0f};
    case RewardTarget::Trucks:
        return {-0.4f, -0.4f, 0.0f};
    case RewardTarget::Cards:
        return {0.4f, -0.4f, 0.0f};
    }
    return Vector3::Zero();
}

int Sum(const std::vector<HUDResourcesGained::ResourceDeployment>& records, auto matches) {
    int total = 0;
    for (const auto& record : records) {
        if (matches(record)) {
            total += record.m_amount;
        }
    }
    return total;
}

} // namespace

void HUDResourcesGained::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    // Filling the pool up front spares the first rewards the cost of building icons. PoolCount is
    // a starting size, not a limit, since TakeIcon adds more when the pool runs dry.
    for (int i = 0; i < PoolCount; ++i) {
        inActiveIcons.emplace_back(CreateIcon());
    }
}

UIIconSeek* HUDResourcesGained::CreateIcon() {
    platform::GameObject* object = nullptr;
    // The template is looked up before it is instantiated, so an unknown name leads to a plain
    // icon.
    if (!m_iconPrefab.empty() && platform::TemplateLibrary::Has(m_iconPrefab)) {
        object = platform::Instantiate(m_iconPrefab, GetTransform());
    }
    UIIconSeek* icon = object != nullptr ? object->GetComponent<UIIconSeek>() : nullptr;
    if (icon == nullptr) {
        if (object != nullptr) {
            platform::Log::Error("HUDResourcesGained: icon template " + m_iconPrefab + " has no UIIconSeek");
            // The unusable object is removed, or it would stay on the canvas as a stray child; the
            // code then goes on as if there were no template.
            platform::Destroy(object);
        }
        icon = UIIconSeek::CreatePlain(GetTransform());
    }
    icon->GetGameObject()->SetActive(false);
    // This list keeps icons that are in flight as well as pooled ones. Reset depends on it,
    // because an icon still flying after its hand-in was credited is in no record and not in the
    // pool.
    m_allIcons.emplace_back(icon);
    return icon;
}

UIIconSeek* HUDResourcesGained::TakeIcon() {
    // Icons whose object has been destroyed leave empty references behind, and these must go
    // before one is handed out.
    std::erase_if(inActiveIcons, [](const platform::Ref<UIIconSeek>& icon) { return !icon; });
    if (inActiveIcons.empty()) {
        inActiveIcons.emplace_back(CreateIcon());
    }
    UIIconSeek* icon = inActiveIcons.back().Get();
    inActiveIcons.pop_back();
    return icon;
}

Vector3 HUDResourcesGained::StartPoint(Vector3 worldPos) const {
    // Scatters the start on x and z only and keeps the height: a spread of 2 on x moves it by -2
    // to 2.
    return worldPos + Vector3(platform::Random::Range(-m_randomSpread.x, m_randomSpread.x), 0.0f,
                              platform::Random::Range(-m_randomSpread.z, m_randomSpread.z));
}

// A product a hair above a whole number (10 x 0.1 in floats) still makes that whole number of icons.
int HUDResourcesGained::IconCount(int amount, float perUnit) const {
    // With 0.1 icons per unit, an amount of 25 gives 2.5 and so 3 icons. The small amount taken
    // off is relative to the product, so it stays tiny for large rewards too.
    const float exact = static_cast<float>(amount) * perUnit;
    const auto count = static_cast<int>(std::ceil(exact - std::abs(exact) * 1e-6f));
    // An amount of 500 at 0.1 would make 50 icons and is cut to the default limit of 20. A
    // negative limit is raised to 0 because std::clamp needs its upper bound at or above the lower
    // one. A result of 0 is valid: Record credits such a hand-in directly.
    return std::clamp(count, 0, std::max(m_maxIcons, 0));
}

platform::Transform* HUDResourcesGained::TargetFor(RewardTarget kind) {
    // The HUD's own element is asked for on each call, so a fallback is used only for as long as
    // the HUD offers none.
    if (RewardTargets::Instance != nullptr) {
        if (platform::Transform* target = RewardTargets::Instance->GetRewardTarget(kind)) {
            return target;
        }
    }
    platform::Ref<platform::Transform>& anchor = m_fallbackTargets[static_cast<size_t>(kind)];
    // Each kind's anchor is created on first use and then shared by later flights to that kind.
    if (!anchor) {
        platform::GameObject* object = platform::GameObject::Create("RewardTargetFallback", GetTransform());
        object->AddComponent<platform::RectTransform>();
        anchor = object->GetTransform();
    }
    const auto* canvas = GetComponentInParent<platform::Canvas>(true);
    const Vector3 fraction = FallbackPoint(kind);
    const float w = canvas != nullptr ? canvas->Rect().Width() : 0.0f;
    const float h = canvas != nullptr ? canvas->Rect().Height() : 0.0f;
    // Placed anew on each call, so the anchor follows a resized canvas. On a canvas of 1920 by
    // 1080 the coins point is (-768, 486); without a canvas both sizes are 0 and the anchor sits
    // at this object's origin.
    anchor->SetLocalPosition(Vector3(fraction.x * w, fraction.y * h, 0.0f));
    return anchor.Get();
}

// Prepares an icon and lists it in the record but does not start it. The caller finishes the
// settings on the returned icon and then has to call its Deploy.
UIIconSeek& HUDResourcesGained::Launch(ResourceDeployment& record, platform::SpritePtr sprite,
                                       platform::Transform* target, Vector3 startPos) {
    UIIconSeek* icon = TakeIcon();
    // The callback holds a reference that can turn empty instead of a bare pointer, since an icon
    // may land after this component is gone.
    const platform::Ref<HUDResourcesGained> self(this);
    icon->Setup(std::move(sprite), target, startPos,
                [self](UIIconSeek& seek) {
                    if (HUDResourcesGained* service = self.Get()) {
                        service->SeekFinished(seek);
                    }
                })
        .SetSpeed(m_seekSpeedMin, m_seekSpeedMax)
        .ScaleUp(m_scaleTimeMin, m_scaleTimeMax)
        .Delay(m_delay);
    // SeekFinished finds the hand-in through this list, so an icon left out of it could not credit
    // anything.
    record.m_icons.emplace_back(icon);
    return *icon;
}

// A hand-in that makes no icon has nothing to wait for: it is credited at once rather than left in the air.
void HUDResourcesGained::Record(ResourceDeployment record) {
    if (record.m_icons.empty()) {
        Credit(record);
        return;
    }
    m_activeResources.push_back(std::move(record));
}

bool HUDResourcesGained::Deploy(ResourceType resource, int amount, Vector3 worldPos,
                                platform::Transform* hudElement, bool spread) {
    if (amount <= 0 || resource == ResourceType::None) {
        return false;
    }
    platform::Transform* target = hudElement != nullptr ? hudElement : TargetFor(TargetOf(resource));
    // Without Resource the sprite is null, yet the hand-in is still recorded and flown.
    const platform::SpritePtr sprite =
        Resource::Instance != nullptr ? Resource::Instance->GetIcon(resource) : nullptr;
    ResourceDeployment record;
    record.m_amount = amount;
    record.m_resourceType = resource;
    const int count = IconCount(amount, m_iconsPerResource);
    for (int i = 0; i < count; ++i) {
        Launch(record, sprite, target, spread ? worldPos : StartPoint(worldPos)).Deploy();
    }
    AudioManager::SoundPlay(AudioType::CollectResources);
    // Record comes after the loop because it takes the record over and decides by its icon list
    // whether there is a landing to wait for.
    Record(std::move(record));
    return true;
}

bool HUDResourcesGained::Deploy(CurrencyType currency, int amount, Vector3 worldPos,
                                platform::Transform* hudElement,
                                const std::vector<platform::SpritePtr>& sprites, bool animate) {
    if (amount <= 0 || currency == CurrencyType::None) {
        return false;
    }
    platform::Transform* target = hudElement != nullptr ? hudElement : TargetFor(TargetOf(currency));
    ResourceDeployment record;
    record.m_amount = amount;
    record.m_currencyType = currency;
    const int count = IconCount(amount, m_iconsPerCoins);
    size_t nextSprite = 0;
    for (int i = 0; i < count; ++i) {
        platform::SpritePtr sprite;
        // The sprite list has two uses. Without animation each icon gets one still picture in
        // turn, so three sprites over five icons go 0, 1, 2, 0, 1. With animation every icon
        // starts on the currency's own picture and receives the whole list as frames. An empty
        // list also falls back to the currency's picture.
        if (!sprites.empty() && !animate) {
            sprite = sprites[nextSprite];
            nextSprite = (nextSprite + 1) % sprites.size();
        } else {
            sprite = Currency::GetIcon(currency);
        }
        UIIconSeek& icon = Launch(record, sprite, target, StartPoint(worldPos));
        if (animate) {
            icon.SetAnim(sprites, m_animSpeed);
        }
        // The first icon always carries the arrival sound, then every m_coinCollectAudioFreq-th
        // one: 20 icons at a frequency of 8 sound at 0, 8 and 16. The check for a positive
        // frequency also prevents a division by zero, leaving just the first sound.
        if (i == 0 || (m_coinCollectAudioFreq > 0 && i % m_coinCollectAudioFreq == 0)) {
            icon.SetAudioOnFinished(AudioType::CoinArrive);
        }
        icon.Deploy();
    }
    AudioManager::SoundPlay(AudioType::CoinSpawn);
    Record(std::move(record));
    return true;
}

bool HUDResourcesGained::DeployTruck(EntityType entityType, int slot, Vector3 worldPos,
                                     platform::SpritePtr truckSprite) {
    if (!Entity::IsDeliveryTruck(entityType)) {
        return false;
    }
    // A truck is one icon and its amount stays 0; the type and slot are what its landing reports.
    ResourceDeployment record;
    record.m_entityType = entityType;
    record.m_slot = slot;
    Launch(record, std::move(truckSprite), TargetFor(RewardTarget::Trucks), StartPoint(worldPos))
        .SetScaleTarget(2.0f)
        .Deploy();
    Record(std::move(record));
    return true;
}

void HUDResourcesGained::DeployCard(EntityType entityType, int count, Vector3 worldPos,
                                    platform::Transform* hudElement, platform::SpritePtr sprite) {
    if (count <= 0 || entityType == EntityType::None) {
        return;
    }
    platform::Transform* target = hudElement != nullptr ? hudElement : TargetFor(RewardTarget::Cards);
    ResourceDeployment record;
    record.m_entityType = entityType;
    record.m_amount = count;
    // One icon per card, without the m_maxIcons limit that IconCount applies to resources and
    // currencies. All of them share one record, so the first landing credits the full count.
    for (int i = 0; i < count; ++i) {
        Launch(record, sprite, target, StartPoint(worldPos)).SetScaleTarget(2.0f).Deploy();
    }
    Record(std::move(record));
}

bool HUDResourcesGained::DeployCards(EntityType cardType, int count, Vector3 worldPos) {
    if (count <= 0 || cardType == EntityType::None) {
        return false;
    }
    platform::SpritePtr sprite;
    const BuildingData* data = BuildingDatabase::Instance != nullptr
                                   ? BuildingDatabase::Instance->GetBuildingData(cardType)
                                   : nullptr;
    // If the building data or the card manager is missing, the sprite stays null and the cards fly
    // all the same.
    if (data != nullptr && CardManager::Instance != nullptr) {
        sprite = CardManager::Instance->GetInGameRaritySprite(data->m_entityRarity);
    }
    // Building cards land on the placement HUD's anchor by the shop button.
    platform::Transform* anchor =
        HUDPlacementMode::Instance != nullptr ? HUDPlacementMode::Instance->m_seekAnchor.Get() : nullptr;
    // A null anchor is fine here, because DeployCard then asks TargetFor for the cards target.
    DeployCard(cardType, count, worldPos, anchor, std::move(sprite));
    return true;
}

int HUDResourcesGained::GetRemainingResource(ResourceType resourceType) const {
    return Sum(m_activeResources, [resourceType](const ResourceDeployment& record) {
        // Currency, truck and card records have None as their resource type, so a query for None
        // must be refused or it would add up those amounts.
        return record.m_resourceType != ResourceType::None && record.m_resourceType == resourceType;
    });
}

int HUDResourcesGained::GetRemainingCurrency(CurrencyType currencyType) const {
    return Sum(m_activeResources, [currencyType](const ResourceDeployment& record) {
        return record.m_currencyType != CurrencyType::None && record.m_currencyType == currencyType;
    });
}

EntityType HUDResourcesGained::GetRemainingTruck(int slot) const {
    for (const ResourceDeployment& record : m_activeResources) {
        // The truck test is needed besides the slot: other records keep the default slot 0, and a
        // coin hand-in would otherwise match a query for slot 0.
        if (Entity::IsDeliveryTruck(record.m_entityType) && record.m_slot == slot) {
            return record.m_entityType;
        }
    }
    return EntityType::None;
}

std::vector<std::pair<EntityType, int>> HUDResourcesGained::GetRemainingCards() const {
    std::vector<std::pair<EntityType, int>> cards;
    for (const ResourceDeployment& record : m_activeResources) {
        // Cards have no marker of their own. A record counts as cards when it has an entity type
        // that is not a delivery truck, the same split that Credit uses.
        if (record.m_entityType != EntityType::None && !Entity::IsDeliveryTruck(record.m_entityType)) {
            cards.emplace_back(record.m_entityType, record.m_amount);
        }
    }
    return cards;
}

int HUDResourcesGained::GetRemainingCards(EntityType cardType) const {
    return Sum(m_activeResources, [cardType](const ResourceDeployment& record) {
        // Resource and currency records carry the entity type None, so without this check a query
        // for None would sum their amounts as cards.
        return record.m_entityType == cardType && cardType != EntityType::None &&
               !Entity::IsDeliveryTruck(cardType);
    });
}

void HUDResourcesGained::SeekFinished(UIIconSeek& seek) {
    const auto pooled =
        std::find_if(inActiveIcons.begin(), inActiveIcons.end(),
                     [&seek](const platform::Ref<UIIconSeek>& icon) { return icon.Get() == &seek; });
    // An icon must not be in the pool twice, or TakeIcon could give it to two flights at once.
    if (pooled == inActiveIcons.end()) {
        inActiveIcons.emplace_back(&seek);
    }
    const auto record = std::find_if(
        m_activeResources.begin(), m_activeResources.end(), [&seek](const ResourceDeployment& candidate) {
            return std::any_of(
                candidate.m_icons.begin(), candidate.m_icons.end(),
                [&seek](const platform::Ref<UIIconSeek>& icon) { return icon.Get() == &seek; });
        });
    // The normal end for every icon after the first. A resource reward of 250 at 0.1 flies 20
    // icons; the first landing credits all 250 and the other 19 only return to the pool.
    if (record == m_activeResources.end()) {
        return;
    }
    // Taken out first: crediting may save, and the save must not count this reward a second time.
    const ResourceDeployment landed = std::move(*record);
    m_activeResources.erase(record);
    // Credit gets a local object, so hand-ins added or removed while it runs cannot invalidate
    // what it reads.
    Credit(landed);
}

// Sends the reward to its owner by the first type that is set: resource, currency, truck, then
// cards. If the owner of a resource or currency is absent, nothing is credited.
void HUDResourcesGained::Credit(const ResourceDeployment& record) {
    if (record.m_resourceType != ResourceType::None) {
        if (Resource::Instance != nullptr) {
            Resource::Instance->Arrive(record.m_resourceType, record.m_amount);
        }
        return;
    }
    if (record.m_currencyType != CurrencyType::None) {
        if (Currency::Instance != nullptr) {
            Currency::Instance->Arrive(record.m_amount, record.m_currencyType);
        }
        return;
    }
    // Trucks are tested before cards because both are held in m_entityType.
    if (Entity::IsDeliveryTruck(record.m_entityType)) {
        // The null test comes first, so TruckArrived is called only on a live spawner. A missing
        // spawner and a refused slot end in the same error.
        if (SpawnerRewardDeliveries::Instance == nullptr ||
            !SpawnerRewardDeliveries::Instance->TruckArrived(record.m_entityType, record.m_slot)) {
            platform::Log::Error("HUDResourcesGained: no delivery slot left for the landed truck " +
                                 std::string(platform::EnumToString(record.m_entityType)));
        }
        return;
    }
    if (record.m_entityType == EntityType::None) {
        return;
    }
    // The shop takes the cards only when there is no card manager, so they are never added in both
    // places.
    if (CardManager::Instance != nullptr) {
        CardManager::Instance->CardsArrived(record.m_entityType, record.m_amount);
    } else if (UIShop::Instance != nullptr) {
        UIShop::Instance->AddCards(record.m_entityType, record.m_amount);
    }
}

void HUDResourcesGained::Reset() {
    // Records go first, so nothing from the old session is left for a landing to credit.
    m_activeResources.clear();
    // Destroyed icons are dropped before the loop, which uses each reference without checking it.
    std::erase_if(m_allIcons, [](const platform::Ref<UIIconSeek>& icon) { return !icon; });
    for (const platform::Ref<UIIconSeek>& icon : m_allIcons) {
        // Icons at rest are skipped, since they went back to the pool on landing and would end up
        // in it twice.
        if (!icon->IsFlying()) {
            continue;
        }
        icon->Abort();
        inActiveIcons.push_back(icon);
    }
}
