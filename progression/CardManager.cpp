/*
 * Keeps the state, viewed flag and level of each building card in m_cards, keyed by entity type,
 * and supplies the colours, names and sprites that go with rarities and building kinds. The usual
 * path of a card is Locked, then Undiscovered through UnlockCards, then Discovered through
 * CardFound, after which it can be marked as viewed. TakeSnapShot copies the records out, and
 * Restore checks each saved one before it replaces the current set. One instance is reachable
 * through Instance, set in Awake and cleared in OnDestroy.
 */
#include "progression/CardManager.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/Utils.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

// The first instance stays. A later one destroys its own game object and returns before it can
// overwrite Instance.
void CardManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        platform::Log::Warning("[CardManager] attempted to create more than one CardManager instance");
        platform::Destroy(GetGameObject());
        return;
    }
    Instance = this;
}

void CardManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and without this test it would clear the pointer to
    // the instance that is still in use.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Returns a reference into m_cards, so the callers change the stored record in place.
CardManager::CardData& CardManager::GetCard(EntityType entityType) {
    return m_cards[entityType];
}

EntityState CardManager::GetCardState(const BuildingData& buildingData) {
    // A hidden type gets its Hidden record on the first query, before GetCard looks it up. A
    // record that already exists wins over m_hiddenCard, so a card that was revealed or found does
    // not turn hidden again.
    if (buildingData.m_hiddenCard && !m_cards.ContainsKey(buildingData.m_entityType)) {
        m_cards.Add(buildingData.m_entityType, CardData{EntityState::Hidden});
    }
    return GetCard(buildingData.m_entityType).m_state;
}

bool CardManager::IsCardLocked(const BuildingData& buildingData) {
    return GetCard(buildingData.m_entityType).m_state == EntityState::Locked;
}

void CardManager::UnlockCards(std::span<const EntityType> cardEntities) {
    for (EntityType type : cardEntities) {
        CardData& card = GetCard(type);
        // Only Locked cards move. A card already Discovered is not set back, and a Hidden one
        // stays hidden.
        if (card.m_state == EntityState::Locked) {
            card.m_state = EntityState::Undiscovered;
        }
    }
}

void CardManager::CardFound(const BuildingData& buildingData) {
    CardData& card = GetCard(buildingData.m_entityType);
    // The event goes out only on the step from Undiscovered; a Locked or Hidden card becomes
    // Discovered without it. Handlers run before the state changes and still read Undiscovered.
    // The card reference is used again afterwards, so a handler must not clear the cards.
    if (card.m_state == EntityState::Undiscovered) {
        OnCardFound.Raise(buildingData.m_entityType);
    }
    card.m_state = EntityState::Discovered;
}

bool CardManager::IsCardViewed(EntityType entityType) {
    return GetCard(entityType).m_viewed;
}

void CardManager::SetCardViewed(EntityType entityType) {
    CardData& card = GetCard(entityType);
    // A card that has not been found yet cannot be marked, so the flag is still false when the
    // card is discovered.
    if (card.m_state == EntityState::Discovered) {
        card.m_viewed = true;
    }
}

// Unlike UnlockCards this works from any state: a Hidden or Discovered card also becomes
// Undiscovered and unviewed, so the next CardFound raises its event again. The level is kept.
void CardManager::RevealCards(std::span<const EntityType> unlocks) {
    for (EntityType type : unlocks) {
        CardData& card = GetCard(type);
        card.m_state = EntityState::Undiscovered;
        card.m_viewed = false;
    }
}

int CardManager::GetCardLevel(EntityType entityType) {
    return GetCard(entityType).m_level;
}

void CardManager::SetCardLevel(EntityType entityType, int newLevel) {
    GetCard(entityType).m_level = newLevel;
}

// Does nothing when the building has no data or there is no port to show the cards. They start
// from the point where the camera's view meets the ground, or from the origin without a main
// camera.
void CardManager::DeployCards(EntityType entityType, int count) {
    if (BuildingDatabase::Instance == nullptr ||
        BuildingDatabase::Instance->GetBuildingData(entityType) == nullptr) {
        return;
    }
    if (ResourcesGainedPort::Instance == nullptr) {
        return;
    }
    platform::Camera* camera = GameContext::MainCamera();
    const platform::Vector3 start =
        camera != nullptr ? Utils::CameraGroundIntersection(*camera) : platform::Vector3::Zero();
    ResourcesGainedPort::Instance->DeployCards(entityType, count, start);
}

// Returns a reference to one of its arguments. GetRarityName passes that reference on, so it has
// to hand in members and not temporaries. Rarity0 and any value outside the four cases take r0.
template <class T>
const T& CardManager::ByRarity(EntityRarity rarity, const T& r0, const T& r1, const T& r2, const T& r3) {
    switch (rarity) {
    case EntityRarity::Rarity1:
        return r1;
    case EntityRarity::Rarity2:
        return r2;
    case EntityRarity::Rarity3:
        return r3;
    default:
        return r0;
    }
}

platform::Color CardManager::GetRarityColor(EntityRarity rarity) const {
    return ByRarity(rarity, m_commonColor, m_rareColor, m_specialColor, m_epicColor);
}

const std::string& CardManager::GetRarityName(EntityRarity rarity) const {
    return ByRarity(rarity, m_rarity0name, m_rarity1name, m_rarity2name, m_rarity3name);
}

platform::SpritePtr CardManager::GetInGameRaritySprite(EntityRarity rarity) const {
    return ByRarity(rarity, m_rarity0InGameSprite, m_rarity1InGameSprite, m_rarity2InGameSprite,
                    m_rarity3InGameSprite);
}

platform::SpritePtr CardManager::GetOutlineCardsRaritySprite(EntityRarity rarity) const {
    return ByRarity(rarity, m_rarity0OutlineCardsSprite, m_rarity1OutlineCardsSprite,
                    m_rarity2OutlineCardsSprite, m_rarity3OutlineCardsSprite);
}

platform::SpritePtr CardManager::GetCardsRaritySprite(EntityRarity rarity) const {
    return ByRarity(rarity, m_rarity0CardsSprite, m_rarity1CardsSprite, m_rarity2CardsSprite,
                    m_rarity3CardsSprite);
}

platform::SpritePtr CardManager::GetLargeCardRaritySprite(EntityRarity rarity) const {
    return ByRarity(rarity, m_rarity0LargeCardSprite, m_rarity1LargeCardSprite, m_rarity2LargeCardSprite,
                    m_rarity3LargeCardSprite);
}

namespace {

// The building kinds in the order the labels are chosen; a building of two kinds shows the first.
enum class BuildingKind { None, Workplace, Recreation, House, Decoration, Attraction, Service };

// The type name and the type sprite both come from this result, so they cannot disagree about a
// building. A null building or one that matches no kind gives None, which they turn into an empty
// string and a null sprite.
BuildingKind KindOf(const Building* building) {
    if (building == nullptr) {
        return BuildingKind::None;
    }
    const EntityType type = building->m_entityType;
    if (Entity::IsWorkplaceBuilding(type)) {
        return BuildingKind::Workplace;
    }
    if (Entity::IsRecreationBuilding(type)) {
        return BuildingKind::Recreation;
    }
    if (Entity::IsHouseBuilding(type)) {
        return BuildingKind::House;
    }
    if (Entity::IsDecorationBuilding(type)) {
        return BuildingKind::Decoration;
    }
    if (Entity::IsAttractionBuilding(type)) {
        return BuildingKind::Attraction;
    }
    return Entity::IsServiceBuilding(type) ? BuildingKind::Service : BuildingKind::None;
}

} // namespace

std::string CardManager::GetBuilingTypeName(const Building* building) const {
    switch (KindOf(building)) {
    case BuildingKind::Workplace:
        return m_workplaceName;
    case BuildingKind::Recreation:
        return m_recreationName;
    case BuildingKind::House:
        return m_homeName;
    case BuildingKind::Decoration:
        return m_deocrationName;
    case BuildingKind::Attraction:
        return m_attractionName;
    case BuildingKind::Service:
        return m_serviceName;
    case BuildingKind::None:
        break;
    }
    return {};
}

platform::SpritePtr CardManager::GetBuilingTypeSprite(const Building* building) const {
    switch (KindOf(building)) {
    case BuildingKind::Workplace:
        return m_workplaceSprite;
    case BuildingKind::Recreation:
        return m_recreationSprite;
    case BuildingKind::House:
        return m_homeSprite;
    case BuildingKind::Decoration:
        return m_deocrationSprite;
    case BuildingKind::Attraction:
        return m_attractionSprite;
    case BuildingKind::Service:
        return m_serviceSprite;
    case BuildingKind::None:
        break;
    }
    return nullptr;
}

// Leaves no records at all, whereas Restore with a null snapshot also adds a fresh record for each
// card building type.
void CardManager::ResetForNewGame() {
    m_cards.Clear();
}

CardManager::Snapshot CardManager::TakeSnapShot() const {
    Snapshot snapshot;
    snapshot.m_cardData.emplace();
    for (const auto& [type, card] : m_cards) {
        CardData copy = card;
        // The type is the map's key, and Restore reads it back from m_key, so it has to be written
        // into each copy.
        copy.m_key = type;
        snapshot.m_cardData->push_back(copy);
    }
    return snapshot;
}

void CardManager::Restore(const Snapshot* snapshot) {
    // Cleared first, so the duplicate check in IsRestorable compares only with entries accepted
    // during this restore.
    m_cards.Clear();
    if (snapshot != nullptr && snapshot->m_cardData) {
        for (const CardData& card : *snapshot->m_cardData) {
            if (IsRestorable(card)) {
                m_cards.Add(card.m_key, WithSoundCardLevel(card));
            }
        }
    }
    // Fills in the types the save did not supply. This must come after the saved cards: a default
    // record added earlier would make IsRestorable reject the saved one as a duplicate.
    for (EntityType type : Entity::CardBuildingTypes) {
        if (!m_cards.ContainsKey(type)) {
            m_cards.Add(type, CardData{});
        }
    }
}

// A broken entry is dropped rather than guessed at: the type falls back to a fresh Locked record, and the
// first of two entries for one type wins.
bool CardManager::IsRestorable(const CardData& card) const {
    const int key = static_cast<int>(card.m_key);
    // Tested first because the later messages turn the key into its name; an undefined key is
    // logged as a number.
    if (!Entity::IsDefined(card.m_key)) {
        platform::Log::Error(
            Utils::Format("[CardManager] skipped saved card of undefined EntityType [{0}]", key));
        return false;
    }
    if (!Entity::IsCardBuilding(card.m_key)) {
        platform::Log::Error(Utils::Format("[CardManager] skipped saved card of [{0}], which has no card",
                                           platform::EnumToString(card.m_key)));
        return false;
    }
    if (!platform::EnumIsDefined(card.m_state)) {
        platform::Log::Error(Utils::Format("[CardManager] skipped saved card [{0}] with undefined state {1}",
                                           platform::EnumToString(card.m_key),
                                           static_cast<int>(card.m_state)));
        return false;
    }
    if (m_cards.ContainsKey(card.m_key)) {
        platform::Log::Error(Utils::Format("[CardManager] skipped duplicate saved card [{0}]",
                                           platform::EnumToString(card.m_key)));
        return false;
    }
    return true;
}

// A card's level lies within its building's levels; anything else is damage, and 0 is the level a card
// starts with.
CardManager::CardData CardManager::WithSoundCardLevel(const CardData& card) {
    // Quietly: a card whose building has no data is not this check's business.
    BuildingData* const* found = BuildingDatabase::Instance != nullptr
                                     ? BuildingDatabase::Instance->m_buildingData.Find(card.m_key)
                                     : nullptr;
    const BuildingData* data = found != nullptr ? *found : nullptr;
    // The top level is the last key of the building's levels. If that is 3, a saved level of 3 is
    // kept, while 4 or -1 becomes 0. Without building data the limit is the largest int, so only
    // negative levels are replaced.
    const int topLevel = data != nullptr && !data->BuildingLevels().empty()
                             ? data->BuildingLevels().rbegin()->first
                             : std::numeric_limits<int>::max();
    if (card.m_level >= 0 && card.m_level <= topLevel) {
        return card;
    }
    platform::Log::Warning(
        Utils::Format("[CardManager] saved card [{0}] m_level {1} is not a card level: using 0",
                      platform::EnumToString(card.m_key), card.m_level));
    // Only the level is replaced; the saved state and viewed flag survive in the copy.
    CardData copy = card;
    copy.m_level = 0;
    return copy;
}
