/*
 * Picks delivery items from one bucket by weighted draw and adapts the weights after each pull.
 * GetNextItems fills slots of a pack by calling GetNextIndex once per slot; that marks overdue and
 * urgent items, turns the stored weights into draw weights, draws, and then writes back the
 * adjusted stored weights. The per-item vectors run parallel to the bucket's Items and share its
 * indices. The picked flags live from one call to the next, so a main batch has to be drawn before
 * its alternates. TakeSnapshot and Restore carry the weights and pull counts over a save.
 */
#include "progression/BucketSelector.h"

#include "buildings/Resource.h"
#include "buildings/ShopPort.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "progression/Currency.h"
#include "progression/DeliveryBucket.h"
#include "progression/DeliveryDatabase.h"
#include "progression/SaturatingAdd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

// Production over consumption; with no consumption nothing is scarce.
float SupplyRatio(float production, float consumption) {
    // A production of 3 against a consumption of 4 gives 0.75; infinity is below no threshold, so
    // SetUrgentItems never sees a shortage there.
    return consumption > 0.0f ? production / consumption : std::numeric_limits<float>::infinity();
}

// SetUrgentItems compares this sum with 0, so a single card of one type in the group is enough to
// hold back the whole group's boost.
int CardCount(std::span<const EntityType> types) {
    int count = 0;
    for (EntityType type : types) {
        count += ShopPort::Get().GetCardCount(type);
    }
    return count;
}

// Pads to three digits so that the log columns line up: 7 becomes 007, 42 becomes 042 and 150
// stays. Negative values are written as they are.
void AppendPadded(std::string& out, int value) {
    if (value >= 0 && value < 100) {
        out += value < 10 ? "00" : "0";
    }
    out += std::to_string(value);
}

} // namespace

DeliveryUrgencyInputs DeliveryUrgencyInputs::Gather() {
    DeliveryUrgencyInputs inputs;
    // Without a currency object the largest int stands in, which keeps the low-coins test from
    // firing.
    inputs.Coins =
        Currency::Instance != nullptr ? Currency::Instance->Coins() : std::numeric_limits<int>::max();
    // Without a map the population and the bays all stay 0, and since 0 < 0 is false no bay
    // shortage is found.
    if (Map::Instance != nullptr) {
        inputs.Population = Map::Instance->GetCityPopulation();
        inputs.HouseBays = Map::Instance->GetTotalDriveways(WRPType::Rest);
        inputs.WorkBays = Map::Instance->GetTotalDriveways(WRPType::Work);
        inputs.PlayBays = Map::Instance->GetTotalDriveways(WRPType::Play);
    }
    // What the shop's cards could produce is added to the supply side, so a shortage that waiting
    // cards already cover raises no urgency.
    if (const Resource* resource = Resource::Instance) {
        inputs.PowerRatio = SupplyRatio(resource->MaxProductionRatePower() +
                                            resource->MaxProductionRateInShop(ResourceType::Power),
                                        resource->ConsumptionRatePower());
        inputs.FoodRatio = SupplyRatio(resource->MaxProductionRateFood() +
                                           resource->MaxProductionRateInShop(ResourceType::Food),
                                       resource->ConsumptionRateFood());
        inputs.RoadsRatio = SupplyRatio(resource->MaxProductionRateRoads() +
                                            resource->MaxProductionRateInShop(ResourceType::Roads),
                                        resource->ConsumptionRateRoads());
    }
    inputs.HouseCards = CardCount(Entity::HouseBuildingTypes);
    inputs.WorkplaceCards = CardCount(Entity::WorkplaceBuildingTypes);
    inputs.RecreationCards = CardCount(Entity::RecreationBuildingTypes);
    return inputs;
}

// The bucket is kept as a raw pointer and must outlive the selector. All per-item vectors get
// their size here once, while later loops run over Items.size() and index them unchecked, so
// NumItems has to match Items and Items must not grow afterwards. A null bucket gives a selector
// with no items.
BucketSelector::BucketSelector(const DeliveryBucket* deliveryBucket)
    : m_deliveryBucket(deliveryBucket),
      m_numItems(deliveryBucket != nullptr ? deliveryBucket->NumItems() : 0) {
    const int defaultWeight = DeliveryDatabase::CurrentSettings().DefaultWeight;
    const size_t count = static_cast<size_t>(m_numItems);
    for (int index = 0; index < m_numItems; ++index) {
        m_weights.SetWeight(index, std::max(defaultWeight, 0));
    }
    m_pullsSinceLastPick.assign(count, 0);
    m_savedWeights.assign(count, 0);
    m_drawWeights.assign(count, 0);
    m_urgent.assign(count, false);
    m_unpickedStreak.assign(count, false);
    m_pickedThisBatch.assign(count, false);
}

void BucketSelector::GetNextItems(int gameLevel, Delivered& delivered, int startIndex, int numItemsRequired,
                                  bool isAlternate, std::deque<int>& quantities, std::string* sb) {
    // An alternate call keeps the flags of the preceding main batch, so the alternates avoid the
    // items that batch already took. Clearing them here as well would let an alternate repeat the
    // item it replaces.
    if (!isAlternate) {
        std::fill(m_pickedThisBatch.begin(), m_pickedThisBatch.end(), false);
    }
    DeliveryReport* report = delivered.Report ? &*delivered.Report : nullptr;
    for (int k = 0; k < numItemsRequired; ++k) {
        // The report slot is counted from startIndex for alternates too, while the alternates' own
        // list is filled from 0. With startIndex 3 and k 1 the report slot is 4; a main item also
        // goes to position 4, an alternate to position 1. A slot outside pullData leaves pull null
        // and the draw unreported.
        const size_t reportIndex = static_cast<size_t>(startIndex + k);
        DeliveryReport::PullData* pull = report != nullptr && reportIndex < report->pullData.size()
                                             ? &report->pullData[reportIndex]
                                             : nullptr;
        const int picked = GetNextIndex(gameLevel, &m_pickedThisBatch, sb, pull);
        // A failed pull leaves its slot as it was and takes no quantity from the list.
        if (picked < 0) {
            continue;
        }
        // Set after the pull, so the next GetNextIndex call of this batch gives the item a draw
        // weight of 0.
        m_pickedThisBatch[static_cast<size_t>(picked)] = true;
        int quantity = 1;
        if (quantities.empty()) {
            platform::Log::Error("delivery quantity list ran out: the item is given quantity 1");
        } else {
            quantity = quantities.front();
            quantities.pop_front();
        }
        const EntityType type = m_deliveryBucket->Items[static_cast<size_t>(picked)].Type;
        // Coins come in lots of 50: a listed quantity of 3 delivers 150 coins.
        if (type == EntityType::CurrencyCoins) {
            quantity *= 50;
        }
        std::vector<DeliveredItem>& target = isAlternate ? delivered.LastItemAlternates : delivered.Items;
        const size_t position = static_cast<size_t>(isAlternate ? k : startIndex + k);
        // The target lists must have their full size before the call, because slots are
        // overwritten here and never appended.
        if (position < target.size()) {
            target[position] = DeliveredItem(type, quantity);
        }
        if (pull != nullptr) {
            pull->chosenIndex = picked;
            pull->chosenQty = quantity;
        }
    }
}

// Works in stages that must stay in order: mark streak and urgent items, report the incoming
// weights, compute draw weights while saving the stored ones, draw, then derive the new stored
// weights from the saved copy. Between the draw and the last loop m_weights holds the temporary
// draw weights, so an early return there would make the overrides permanent.
int BucketSelector::GetNextIndex(int gameLevel, const std::vector<bool>* itemsAlreadyInBatch, std::string* sb,
                                 DeliveryReport::PullData* reportPullData) {
    const DeliverySelectorSettings& settings = DeliveryDatabase::CurrentSettings();
    // A null bucket counts as having nothing available. Returning before the counters move keeps
    // failed pulls out of the statistics, and the later division by available relies on this
    // check.
    const int available = m_deliveryBucket != nullptr ? m_deliveryBucket->NumItemsAvailable(gameLevel) : 0;
    if (available <= 0) {
        return -1;
    }
    m_bucketPullCount = SaturatingAdd(m_bucketPullCount, 1);
    DeliverySelector::TotalPullCount = SaturatingAdd(DeliverySelector::TotalPullCount, 1);
    // The cast drops the fraction: 7 available items with a multiplier of 1.5 give 10.5, so an
    // item is overdue after 10 pulls without a pick. A product below 1 gives 0, which every item
    // reaches.
    const int threshold =
        static_cast<int>(static_cast<float>(available) * settings.GetStreakMultiplier(gameLevel));
    const std::vector<DeliveryItem>& items = m_deliveryBucket->Items;
    // A null list, or one shorter than the bucket, means the item is not in the batch.
    auto inBatch = [itemsAlreadyInBatch](size_t j) {
        return itemsAlreadyInBatch != nullptr && j < itemsAlreadyInBatch->size() && (*itemsAlreadyInBatch)[j];
    };

    // The marks look at pull counts alone, not at availability or the batch. An excluded item can
    // therefore set anyStreak, which is one way to end with a total of 0 below.
    bool anyStreak = false;
    for (size_t j = 0; j < items.size(); ++j) {
        m_unpickedStreak[j] = m_pullsSinceLastPick[j] >= threshold;
        anyStreak = anyStreak || m_unpickedStreak[j];
    }
    // For other rarities the && skips SetUrgentItems, so the city is not queried and no random
    // value is used up.
    const bool anyUrgent = m_deliveryBucket->Rarity() == EntityRarity::Rarity0 && SetUrgentItems();

    // Filled before the draw weights are loaded, so that weightIn shows the stored weight and not
    // the overridden one.
    if (reportPullData != nullptr) {
        reportPullData->pullNumberBucket = m_bucketPullCount;
        reportPullData->pullNumberGlobal = DeliverySelector::TotalPullCount;
        reportPullData->rarity = m_deliveryBucket->Rarity();
        reportPullData->numItemsAvailable = available;
        reportPullData->unpickedStreakThreshold = threshold;
        reportPullData->bucketItems.resize(items.size());
        for (size_t j = 0; j < items.size(); ++j) {
            DeliveryReport::BucketItemData& data = reportPullData->bucketItems[j];
            data.entityType = items[j].Type;
            data.pullsSinceLastPick = m_pullsSinceLastPick[j];
            data.itemAlreadyInBatch = inBatch(j);
            data.available = items[j].IsAvailable(gameLevel);
            data.urgent = m_urgent[j];
            data.unpickedStreak = m_unpickedStreak[j];
            data.weightIn = m_weights.GetWeight(static_cast<int>(j));
        }
    }

    // 64 bits wide, so that adding many int weights cannot overflow.
    int64_t total = 0;
    for (size_t j = 0; j < items.size(); ++j) {
        const int weight = m_weights.GetWeight(static_cast<int>(j));
        m_savedWeights[j] = weight;
        int use = weight;
        // Exclusion beats everything, and an urgent item stays in the draw even when a streak
        // limits it. Take stored weights 10, 20 and 30 with item 2 overdue: the draw uses 0, 0 and
        // 30. If item 0 is also urgent and BoostWeight is 50, it uses 50, 0 and 30.
        if (inBatch(j) || !items[j].IsAvailable(gameLevel)) {
            use = 0;
        } else if (anyStreak) {
            if (anyUrgent && m_urgent[j]) {
                use = settings.BoostWeight;
            } else if (!m_unpickedStreak[j]) {
                use = 0;
            }
        } else if (anyUrgent && m_urgent[j]) {
            use = settings.BoostWeight;
        }
        m_drawWeights[j] = std::max(use, 0);
        total += m_drawWeights[j];
        if (reportPullData != nullptr) {
            reportPullData->bucketItems[j].weightUse = m_drawWeights[j];
        }
    }

    int picked = -1;
    // An empty result from Draw becomes -1 and lands in the same fallback as a total of 0.
    if (total > 0) {
        for (size_t j = 0; j < items.size(); ++j) {
            m_weights.SetWeight(static_cast<int>(j), m_drawWeights[j]);
        }
        picked = m_weights.Draw().value_or(-1);
    }
    if (picked < 0) {
        // Every weight is 0: a lone item whose weight cannot recover, or only excluded streak items. Draw
        // evenly among the items free for this batch, else among all available ones.
        std::vector<int> candidates;
        for (size_t j = 0; j < items.size(); ++j) {
            if (items[j].IsAvailable(gameLevel) && !inBatch(j)) {
                candidates.push_back(static_cast<int>(j));
            }
        }
        if (candidates.empty()) {
            platform::Log::Warning(
                Utils::Format("every available item of the {0} delivery bucket is already in "
                              "this pack: an item comes twice",
                              platform::EnumToString(m_deliveryBucket->Rarity())));
            // The draw below needs at least one candidate. This loop supplies it as long as
            // NumItemsAvailable, checked above 0 at the start, agrees with IsAvailable.
            for (size_t j = 0; j < items.size(); ++j) {
                if (items[j].IsAvailable(gameLevel)) {
                    candidates.push_back(static_cast<int>(j));
                }
            }
        }
        picked =
            candidates[static_cast<size_t>(m_weights.Source().Range(0, static_cast<int>(candidates.size())))];
    }

    if (sb != nullptr) {
        AppendPullLog(*sb, picked, anyStreak, itemsAlreadyInBatch, gameLevel);
    }

    // Rounded up so that an item at full weight reaches 0 after the permitted number of picks in a
    // row. With a default of 100 and 3 picks the decrease is 34, and the weight goes 100, 66, 32,
    // 0; rounding down to 33 would leave 1. The lower bound of 1 prevents a division by zero.
    const int decrease =
        static_cast<int>(std::ceil(static_cast<float>(settings.DefaultWeight) /
                                   static_cast<float>(std::max(settings.GetMaxPicksInARow(gameLevel), 1))));
    // The recovery is shared among the available items by integer division: a rate of 50 over 8
    // items gives each 6. A rate smaller than the number of items gives 0, and then no weight
    // recovers.
    const int gain = settings.WeightRecoverRate / available;
    // Starting from the saved weights discards the boosts and zeros used for the draw. An
    // unavailable item that was not picked keeps both its weight and its pull count, so it does
    // not become overdue while it cannot be drawn.
    for (size_t j = 0; j < items.size(); ++j) {
        int weight = m_savedWeights[j];
        if (static_cast<int>(j) == picked) {
            m_pullsSinceLastPick[j] = 0;
            weight = std::clamp(weight - decrease, 0, settings.DefaultWeight);
        } else if (items[j].IsAvailable(gameLevel)) {
            m_pullsSinceLastPick[j] = SaturatingAdd(m_pullsSinceLastPick[j], 1);
            weight = std::clamp(weight + gain, 0, settings.DefaultWeight);
        }
        m_weights.SetWeight(static_cast<int>(j), std::max(weight, 0));
        if (reportPullData != nullptr) {
            reportPullData->bucketItems[j].weightOut = m_weights.GetWeight(static_cast<int>(j));
        }
    }
    return picked;
}

// Writes one line per pull with a column per item, the picked one between colons, and shows the
// weights as they stood before the pull. It reads m_savedWeights and m_drawWeights, so
// GetNextIndex must have filled them for this pull.
void BucketSelector::AppendPullLog(std::string& sb, int picked, bool anyStreak,
                                   const std::vector<bool>* inBatch, int gameLevel) const {
    const DeliverySelectorSettings& settings = DeliveryDatabase::CurrentSettings();
    const std::vector<DeliveryItem>& items = m_deliveryBucket->Items;
    std::string digits;
    for (size_t j = 0; j < items.size(); ++j) {
        const bool isPicked = static_cast<int>(j) == picked;
        sb += isPicked ? " :" : "  ";
        digits.clear();
        AppendPadded(digits, m_savedWeights[j]);
        platform::Color colour;
        // The first matching state sets the colour: magenta for already in the batch, blue for
        // unavailable, yellow for urgent, green for overdue. The callers set the batch flag only
        // after the pull returns, so a magenta picked item is one that comes twice.
        if (inBatch != nullptr && j < inBatch->size() && (*inBatch)[j]) {
            colour = platform::Color(1.0f, 0.0f, 1.0f);
        } else if (!items[j].IsAvailable(gameLevel)) {
            colour = platform::Color(0.0f, 0.0f, 1.0f);
        } else if (m_urgent[j]) {
            colour = platform::Color(1.0f, 0.92f, 0.016f);
        } else if (m_unpickedStreak[j]) {
            colour = platform::Color(0.0f, 1.0f, 0.0f);
        } else {
            // Other items fade from white at full weight to red at 0: 50 of 100 gives a share of
            // 0.5 and the colour (1, 0.5, 0.5). A default weight of 0 would divide by zero and
            // counts as a share of 0.
            const float share = settings.DefaultWeight > 0
                                    ? std::clamp(static_cast<float>(m_savedWeights[j]) /
                                                     static_cast<float>(settings.DefaultWeight),
                                                 0.0f, 1.0f)
                                    : 0.0f;
            colour = platform::Color(1.0f, share, share);
        }
        sb += Utils::ConsoleRichTextColor(digits, colour);
        sb += isPicked ? ":  " : "   ";
    }
    sb += "    picked ";
    sb += std::to_string(picked);
    if (anyStreak) {
        sb += "    -> choice was limited to: ";
        bool first = true;
        for (size_t j = 0; j < items.size(); ++j) {
            // Lists the items that took part in the weighted draw. When all draw weights were 0
            // and the even draw decided, nothing follows the colon.
            if (m_drawWeights[j] > 0) {
                sb += first ? "" : ", ";
                sb += std::to_string(j);
                first = false;
            }
        }
    }
    sb += "\n";
}

// Overwrites the urgent mark of each item, so nothing carries over from an earlier pull; the
// bucket must not be null. A bay shortage counts only while the shop holds no card of that group:
// with population 40, 38 house bays and no house card, houses become urgent, and one house card in
// the shop ends that.
bool BucketSelector::SetUrgentItems(const DeliveryUrgencyInputs& inputs) {
    const DeliverySelectorSettings& settings = DeliveryDatabase::CurrentSettings();
    const bool lowHomes = inputs.HouseBays < inputs.Population && inputs.HouseCards == 0;
    const bool lowRecreation = inputs.PlayBays < inputs.Population && inputs.RecreationCards == 0;
    bool lowPower = inputs.PowerRatio < settings.m_lowPowerThreshold;
    bool lowFood = inputs.FoodRatio < settings.m_lowFoodThreshold;
    bool lowRoads = inputs.RoadsRatio < settings.m_lowRoadsThreshold;
    // With too few work bays but no resource short, one of the three workplace kinds is chosen at
    // random, each about a third of the time. A value of 0.5 fails the power test and passes the
    // food test, so food buildings are boosted. The value is drawn anew on each call, so the kind
    // can change from pull to pull.
    if (!lowPower && !lowFood && !lowRoads && inputs.WorkBays < inputs.Population &&
        inputs.WorkplaceCards == 0) {
        const float v = platform::Random::Value();
        lowPower = v < 0.3333f;
        lowFood = !lowPower && v < 0.6666f;
        lowRoads = !lowPower && !lowFood;
    }
    bool anyUrgent = false;
    for (size_t j = 0; j < m_deliveryBucket->Items.size(); ++j) {
        const EntityType type = m_deliveryBucket->Items[j].Type;
        const bool urgent =
            (inputs.Coins < settings.m_lowCoinsThreshold && type == EntityType::CurrencyCoins) ||
            (lowHomes && Entity::IsHouseBuilding(type)) ||
            (lowRecreation && Entity::IsRecreationBuilding(type)) ||
            (lowPower && Entity::IsWorkplacePowerBuilding(type)) ||
            (lowFood && Entity::IsWorkplaceFoodBuilding(type)) ||
            (lowRoads && Entity::IsWorkplaceRoadsBuilding(type));
        m_urgent[j] = urgent;
        anyUrgent = anyUrgent || urgent;
    }
    return anyUrgent;
}

// The urgent and overdue marks and the batch flags are left out: pulls work out the marks again,
// and the next main batch clears the flags.
BucketSelector::Snapshot BucketSelector::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.ItemWeights.reserve(static_cast<size_t>(m_numItems));
    for (int index = 0; index < m_numItems; ++index) {
        snapshot.ItemWeights.push_back(m_weights.GetWeight(index));
    }
    snapshot.PullsSinceLastPick = m_pullsSinceLastPick;
    snapshot.PullsFromThisBucket = m_bucketPullCount;
    return snapshot;
}

void BucketSelector::Restore(const Snapshot& data) {
    // A record without weights leaves the selector entirely as it was, pull count included.
    if (data.ItemWeights.empty()) {
        return;
    }
    const int defaultWeight = DeliveryDatabase::CurrentSettings().DefaultWeight;
    // The shortest array sets the limit: 5 items in the bucket with 7 saved weights and 6 saved
    // pull counts restore 5 entries. Items beyond the limit keep their present values.
    const size_t count =
        std::min({static_cast<size_t>(m_numItems), data.ItemWeights.size(), data.PullsSinceLastPick.size()});
    for (size_t index = 0; index < count; ++index) {
        m_weights.SetWeight(static_cast<int>(index),
                            std::clamp(data.ItemWeights[index], 0, std::max(defaultWeight, 0)));
        m_pullsSinceLastPick[index] = std::max(data.PullsSinceLastPick[index], 0);
    }
    m_bucketPullCount = std::max(data.PullsFromThisBucket, 0);
}

// These are real pulls: they change the weights, the pull counts and the global total. The bucket
// must not be null, since its rarity goes into the log.
void BucketSelector::TestCollectBatch(std::vector<int>& results) {
    // The level rises by one for each 15 pulls up to the maximum, so 47 pulls give level 3 if the
    // maximum allows it.
    const int level = std::min(m_bucketPullCount / 15, DeliveryBucket::kMaxGameLevel);
    const int count = platform::Random::Range(2, 6);
    // Growing the vector keeps the tallies already in it, so passing the same vector again adds up
    // the results over several batches.
    results.resize(static_cast<size_t>(m_numItems), 0);
    std::string text = Utils::Format("Pull {0} cards from {1} bucket (game level {2}):\n", count,
                                     platform::EnumToString(m_deliveryBucket->Rarity()), level);
    std::fill(m_pickedThisBatch.begin(), m_pickedThisBatch.end(), false);
    for (int k = 0; k < count; ++k) {
        const int picked = GetNextIndex(level, &m_pickedThisBatch, &text, nullptr);
        if (picked >= 0) {
            m_pickedThisBatch[static_cast<size_t>(picked)] = true;
            ++results[static_cast<size_t>(picked)];
        }
    }
    text += Utils::Format("\nResults after {0} pulls:\n", m_bucketPullCount);
    for (size_t j = 0; j < results.size(); ++j) {
        // The share is taken of all pulls from this bucket, not of this batch: 12 picks in 60
        // pulls give 20%. It adds up only if results has collected since the first pull.
        const double share = m_bucketPullCount > 0 ? results[j] * 100.0 / m_bucketPullCount : 0.0;
        text += Utils::Format("item[{0}] = {1} ({2:f2}%)\n", static_cast<int>(j), results[j], share);
    }
    platform::Log::Info(text);
}
