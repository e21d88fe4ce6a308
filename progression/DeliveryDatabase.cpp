/*
 * Holds the delivery buckets and truck configurations, checks them against each other and answers
 * what a truck brings. Awake claims the singleton and either configures from the default table or
 * runs Init, which prepares the buckets, the level cards and the type-to-config map before
 * checking them and creating the selector. Tutorial trucks return fixed packs, while other types
 * go to the DeliverySelector. Lookups by truck type fall back to the DeliveryTruckAuto
 * configuration after logging an unknown type.
 */
#include "progression/DeliveryDatabase.h"

#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/Utils.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/EnumNames.h"

#include <algorithm>

namespace {

// Levels 2, 3 and 5 become "2, 3, 5"; an empty list gives an empty string.
std::string JoinLevels(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        text += i == 0 ? "" : ", ";
        text += std::to_string(levels[i]);
    }
    return text;
}

} // namespace

// The defaults are a function-local static, so the returned reference stays valid even when no
// database exists. With an instance, the reference points into it and must not outlive it.
const DeliverySelectorSettings& DeliveryDatabase::CurrentSettings() {
    static const DeliverySelectorSettings defaults;
    return Instance != nullptr ? Instance->m_deliverySelectorSettings : defaults;
}

void DeliveryDatabase::Awake() {
    // A component that fails to claim the slot stops here, before reading the table or building
    // anything.
    if (!platform::SingletonGuard::Claim(Instance, this, "DeliveryDatabase")) {
        return;
    }
    if (!m_configured) {
        Configure(DeliveryTable::Read(DeliveryTable::DefaultPath()));
        return;
    }
    Init();
}

void DeliveryDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

// The order matters: CheckBuckets reads the per-level counts and rarities set by each bucket's
// Init and the map filled by BuildConfigs, and the self-test copies the selector made by
// InitDeliverySelector.
void DeliveryDatabase::Init() {
    std::string text = "Delivery buckets:";
    for (size_t i = 0; i < m_deliveryBuckets.size(); ++i) {
        // The bucket's position decides its rarity through Entity::Rarities, the same pairing
        // CheckBuckets relies on when it names bucket k.
        m_deliveryBuckets[i].Init(Entity::Rarities[i]);
        platform::FormatTo(text, " [Rarity{0}: {1} items]", static_cast<int>(i),
                           m_deliveryBuckets[i].NumItems());
    }
    platform::Log::Info(text);
    BuildLevelCards();
    BuildConfigs();
    CheckBuckets();
    InitDeliverySelector();
    if (m_runTests && GameContext::EnableTestFeatures()) {
        // On a copy, so the self-test leaves the city's weights and the global pull count as they were.
        DeliverySelector copy = *m_deliverySelector;
        // TotalPullCount is static and so not part of the copy; it has to be saved and put back by
        // hand.
        const int totalPulls = DeliverySelector::TotalPullCount;
        copy.RunTests();
        DeliverySelector::TotalPullCount = totalPulls;
    }
}

void DeliveryDatabase::BuildConfigs() {
    // The map stores pointers to this object's own members, so later edits to a truck's
    // configuration are seen without rebuilding it.
    m_deliveryConfig = {{EntityType::DeliveryTruckReward1, &m_deliveryTruckReward1},
                        {EntityType::DeliveryTruckReward2, &m_deliveryTruckReward2},
                        {EntityType::DeliveryTruckReward3, &m_deliveryTruckReward3},
                        {EntityType::DeliveryTruckReward4, &m_deliveryTruckReward4},
                        {EntityType::DeliveryTruckReward5, &m_deliveryTruckReward5},
                        {EntityType::DeliveryTruckAdWatch, &m_deliveryTruckAdWatch},
                        {EntityType::DeliveryTruckAuto, &m_deliveryTruckAuto}};
}

// The selector is given pointers to this object's buckets, not copies of them. Calling this again
// replaces the selector and whatever state it had.
void DeliveryDatabase::InitDeliverySelector() {
    std::array<const DeliveryBucket*, 4> buckets{};
    for (size_t i = 0; i < buckets.size(); ++i) {
        buckets[i] = &m_deliveryBuckets[i];
    }
    m_deliverySelector = std::make_unique<DeliverySelector>();
    m_deliverySelector->Init(buckets, m_autoGemSequence);
}

const DeliveryConfig* DeliveryDatabase::FindConfig(EntityType deliveryType) const {
    for (const auto& [type, config] : m_deliveryConfig) {
        if (type == deliveryType) {
            return config;
        }
    }
    return nullptr;
}

// The replacement type is in the map only after BuildConfigs has run, which is why callers still
// test the result of FindConfig for null.
EntityType DeliveryDatabase::ValidateDeliveryType(EntityType deliveryType) const {
    if (FindConfig(deliveryType) != nullptr) {
        return deliveryType;
    }
    platform::Log::Error("bad delivery type: " + platform::EnumToString(deliveryType));
    return EntityType::DeliveryTruckAuto;
}

const std::vector<RarityMix>& DeliveryDatabase::GetRarityMixes(EntityType deliveryType) const {
    const DeliveryConfig* config = FindConfig(ValidateDeliveryType(deliveryType));
    return config != nullptr ? config->m_rarityMixes : m_deliveryTruckAuto.m_rarityMixes;
}

int DeliveryDatabase::GetNumCards(EntityType deliveryType) const {
    switch (deliveryType) {
    // Tutorial trucks have no entry in the configuration map, so they must be answered before
    // ValidateDeliveryType, which would log them as bad and switch to the auto truck.
    case EntityType::DeliveryTruckTutorial1:
        return kNumTutorialCards1;
    case EntityType::DeliveryTruckTutorial2:
        return kNumTutorialCards2;
    case EntityType::DeliveryTruckTutorial3:
        return kNumTutorialCards3;
    default:
        break;
    }
    const DeliveryConfig* config = FindConfig(ValidateDeliveryType(deliveryType));
    if (config == nullptr || config->m_quantitySequences.empty()) {
        return 0;
    }
    // Only the first sequence is summed, while GetQuantitiesInRandomOrder may pick any of them.
    return config->m_quantitySequences.front().TotalQuantity();
}

int DeliveryDatabase::GetChanceOfLastItemChoice(EntityType deliveryType) const {
    const DeliveryConfig* config = FindConfig(ValidateDeliveryType(deliveryType));
    return config != nullptr ? config->m_chanceOfLastItemChoice : 0;
}

std::vector<int> DeliveryDatabase::GetQuantitiesInRandomOrder(EntityType deliveryType) const {
    const DeliveryConfig* config = FindConfig(ValidateDeliveryType(deliveryType));
    if (config == nullptr || config->m_quantitySequences.empty()) {
        return {};
    }
    const auto& sequences = config->m_quantitySequences;
    // This is a copy, so the erasing below leaves the configured sequence intact.
    std::vector<int> left =
        sequences[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(sequences.size())))]
            .m_quantities;
    std::vector<int> shuffled;
    shuffled.reserve(left.size());
    // Draws without replacement, so each quantity appears exactly as often as in the sequence:
    // from 5, 3, 1, index 1 takes 3 and leaves 5, 1 for the next draw. Range must exclude its
    // upper bound for the index to stay valid.
    while (!left.empty()) {
        const auto index = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(left.size())));
        shuffled.push_back(left[index]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return shuffled;
}

// The pointer refers to the stored list, which BuildLevelCards clears and rebuilds. After that
// build, a level from 0 to 20 with no new cards gives an empty list, and any other level gives
// null.
const std::vector<EntityType>* DeliveryDatabase::GetLevelCards(int gameLevel) const {
    const auto found = m_levelUniqueCards.find(gameLevel);
    return found == m_levelUniqueCards.end() ? nullptr : &found->second;
}

std::optional<Delivered> DeliveryDatabase::GetNextDelivery(int gameLevel, EntityType deliveryType) {
    switch (deliveryType) {
    case EntityType::DeliveryTruckTutorial1:
        return m_tutorialDelivery1;
    case EntityType::DeliveryTruckTutorial2:
        return m_tutorialDelivery2;
    case EntityType::DeliveryTruckTutorial3:
        return m_tutorialDelivery3;
    default:
        break;
    }
    // Covers a call made before Init has created the selector.
    if (m_deliverySelector == nullptr) {
        InitDeliverySelector();
    }
    return m_deliverySelector->GetNextDelivery(gameLevel, deliveryType);
}

void DeliveryDatabase::BuildLevelCards() {
    m_levelUniqueCards.clear();
    for (int level = 0; level <= DeliveryBucket::kMaxGameLevel; ++level) {
        // Indexing creates an empty list for the level, so GetLevelCards can tell a level without
        // new cards from one out of range.
        m_levelUniqueCards[level];
    }
    // Tutorial cards go in first, at level 0, so a bucket holding the same card does not list it
    // again later.
    for (const Delivered* pack : {&m_tutorialDelivery1, &m_tutorialDelivery2, &m_tutorialDelivery3}) {
        for (const DeliveredItem& item : pack->Items) {
            TryAddUniqueCards(0, item.EntityType);
        }
    }
    // Levels must be visited in ascending order. A card starting at level 3 is skipped at 1 and 2,
    // added at 3 and found as a duplicate from 4 on. Since the loop starts at 1, a bucket card
    // starting at level 0 is listed under level 1.
    for (int level = 1; level <= DeliveryBucket::kMaxGameLevel; ++level) {
        for (const DeliveryBucket& bucket : m_deliveryBuckets) {
            for (const DeliveryItem& item : bucket.Items) {
                if (item.StartGameLevel <= level) {
                    TryAddUniqueCards(level, item.Type);
                }
            }
        }
    }
}

void DeliveryDatabase::TryAddUniqueCards(int gameLevel, EntityType type) {
    if (!Entity::IsCardBuilding(type)) {
        return;
    }
    // Searching every level up to this one, and not just this one, is what keeps a card in the
    // list of its first level only.
    for (int level = 0; level <= gameLevel; ++level) {
        const std::vector<EntityType>& cards = m_levelUniqueCards[level];
        if (std::find(cards.begin(), cards.end(), type) != cards.end()) {
            return;
        }
    }
    m_levelUniqueCards[gameLevel].push_back(type);
}

// A reward truck may add a choice card from the choice level on, and so may any truck with a chance of one.
int DeliveryDatabase::ExtraChoiceCard(EntityType deliveryType, int gameLevel) const {
    // FindConfig is used without validation, so an unknown type is not logged or given the auto
    // truck's chance.
    const DeliveryConfig* config = FindConfig(deliveryType);
    const bool canChoose = Entity::IsRewardDeliveryTruck(deliveryType) ||
                           (config != nullptr && config->m_chanceOfLastItemChoice > 0);
    // The conditional covers the whole && expression: both tests must hold for the extra card.
    return canChoose && gameLevel >= m_deliverySelectorSettings.CardChoicesStartGmLvl ? 1 : 0;
}

void DeliveryDatabase::CheckBuckets() {
    // Per bucket, the levels at which some configuration needs it.
    std::array<std::array<bool, DeliveryBucket::kMaxGameLevel + 1>, 4> needed{};
    for (const auto& [type, config] : m_deliveryConfig) {
        // Counts the cards of one truck that could turn out to be each rarity, which is the worst
        // case for that bucket. If two of three mixes have Rarity1 above 0, bucket 1 must be able
        // to supply 2 items.
        std::array<int, 4> counts{};
        for (const RarityMix& mix : config->m_rarityMixes) {
            counts[0] += mix.Rarity0 > 0 ? 1 : 0;
            counts[1] += mix.Rarity1 > 0 ? 1 : 0;
            counts[2] += mix.Rarity2 > 0 ? 1 : 0;
            // A mix short of 100 gives the rest to rarity 3.
            counts[3] += mix.Rarity3 > 0 || mix.Total() < 100 ? 1 : 0;
        }
        for (size_t k = 0; k < counts.size(); ++k) {
            CheckBucket(type, m_deliveryBuckets[k], counts[k]);
            for (int level = 1; level <= DeliveryBucket::kMaxGameLevel; ++level) {
                // The result is accumulated with || across trucks, so one truck needing the bucket
                // at this level is enough. The extra choice card counts even when no mix names
                // this rarity.
                needed[k][static_cast<size_t>(level)] =
                    needed[k][static_cast<size_t>(level)] || counts[k] + ExtraChoiceCard(type, level) > 0;
            }
        }
    }
    for (size_t k = 0; k < m_deliveryBuckets.size(); ++k) {
        std::vector<int> loneLevels;
        for (int level = 1; level <= DeliveryBucket::kMaxGameLevel; ++level) {
            // Buckets that no truck draws from at a level are left out, so a lone item there
            // causes no warning.
            if (needed[k][static_cast<size_t>(level)] && m_deliveryBuckets[k].NumItemsAvailable(level) == 1) {
                loneLevels.push_back(level);
            }
        }
        if (!loneLevels.empty()) {
            platform::Log::Warning(Utils::Format(
                "The {0} delivery bucket holds a single item at game level{1} {2}: its weight cannot recover "
                "there, so its pulls fall back to an even draw",
                platform::EnumToString(Entity::Rarities[k]), loneLevels.size() == 1 ? "" : "s",
                JoinLevels(loneLevels)));
        }
    }
}

void DeliveryDatabase::CheckBucket(EntityType deliveryType, const DeliveryBucket& bucket,
                                   int numItemsRequired) const {
    std::vector<int> shortfall;
    for (int level = 1; level <= DeliveryBucket::kMaxGameLevel; ++level) {
        // The need can rise with the level. For a reward truck needing 2 items with choices
        // starting at level 2, a bucket of 2 passes at level 1 but falls short from level 2 until
        // a third item becomes available.
        const int required = numItemsRequired + ExtraChoiceCard(deliveryType, level);
        if (bucket.NumItemsAvailable(level) < required) {
            shortfall.push_back(level);
        }
    }
    if (shortfall.empty()) {
        return;
    }
    const std::string rarity = platform::EnumToString(bucket.Rarity());
    platform::Log::Error(Utils::Format("It's possible for [{0}] to contain up to {1}x {2} but the {2} "
                                       "delivery bucket doesn't have enough items "
                                       "for game level{3} {4}\n(keeping in mind that from game level {5} "
                                       "onwards reward deliveries can require "
                                       "an additional {2} card to support a choice between 2 cards)",
                                       platform::EnumToString(deliveryType), numItemsRequired, rarity,
                                       shortfall.size() == 1 ? "" : "s", JoinLevels(shortfall),
                                       m_deliverySelectorSettings.CardChoicesStartGmLvl));
}
