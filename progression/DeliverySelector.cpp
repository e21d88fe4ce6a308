/*
 * Draws a delivery in two stages: each card first gets a rarity rolled from the truck type's
 * mixes, then the bucket selector of that rarity picks the items. Init must come first, because
 * drawing indexes the bucket selectors by rarity and Restore only fills selectors that already
 * exist. The weights, the gem position and the totals carry over from one draw to the next, and
 * TakeSnapshot and Restore move them to and from a save.
 */
#include "progression/DeliverySelector.h"

#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/math/Color.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "progression/DeliveryBucket.h"
#include "progression/DeliveryDatabase.h"
#include "progression/SaturatingAdd.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// 0001-01-01 to 1970-01-01 in 100-ns ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;

// The local time in 64-bit binary date form: ticks in the low 62 bits, the top bit marks local time.
int64_t LocalTimeBinary() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
    // Nanoseconds divided by 100 give ticks. The zone offset is in seconds, so one hour east of
    // UTC adds 36,000,000,000 ticks.
    const int64_t ticks =
        sinceEpoch.count() / 100 + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond + kUnixEpochTicks;
    // Both top bits are cleared before the local mark is set, so the signed result is negative.
    return static_cast<int64_t>((static_cast<uint64_t>(ticks) & ~(uint64_t{3} << 62)) | kLocalKindBit);
}

// Compares the roll with running sums of the shares. With shares 60, 30 and 8 the limits are 60,
// 90 and 98: a roll of 59 gives Rarity0, 60 gives Rarity1, 95 gives Rarity2 and 98 gives Rarity3,
// which takes whatever the others leave.
EntityRarity RollRarity(const RarityMix& mix, int roll) {
    if (roll < mix.Rarity0) {
        return EntityRarity::Rarity0;
    }
    if (roll < mix.Rarity0 + mix.Rarity1) {
        return EntityRarity::Rarity1;
    }
    if (roll < mix.Rarity0 + mix.Rarity1 + mix.Rarity2) {
        return EntityRarity::Rarity2;
    }
    return EntityRarity::Rarity3;
}

// The % operator keeps the sign of the value, so the length is added once more: -1 with length 4
// becomes 3. A length of zero gives 0 instead of a division by zero.
int PositiveModulo(int value, int length) {
    return length > 0 ? ((value % length) + length) % length : 0;
}

} // namespace

// Starts the bucket selectors and the gem sequence afresh but leaves the delivery and pull totals
// as they are.
void DeliverySelector::Init(std::span<const DeliveryBucket* const> deliveryBucketsByRarity,
                            std::span<const int> autoGemSequence) {
    m_bucketSelector.clear();
    m_bucketSelector.reserve(Entity::Rarities.size());
    // Creates a selector for each rarity even when fewer buckets are passed, so a rarity can index
    // the vector directly.
    for (size_t rarity = 0; rarity < Entity::Rarities.size(); ++rarity) {
        m_bucketSelector.emplace_back(
            rarity < deliveryBucketsByRarity.size() ? deliveryBucketsByRarity[rarity] : nullptr);
    }
    m_itemCountThisDelivery = {};
    m_autoGemSequence.assign(autoGemSequence.begin(), autoGemSequence.end());
    m_autoGemIndex = 0;
    // Both sources are replaced here, so a run that must be reproducible has to set them after
    // Init.
    m_random1 = platform::RandomSource::FromShared();
    m_random2 = platform::RandomSource::FromShared();
}

// Works in a fixed order: roll, check stock, then advance counters and pull. A failed draw leaves
// the counters, weights and gem position alone, though the rolls have already used the random
// sources.
std::optional<Delivered> DeliverySelector::GetNextDelivery(int gameLevel, EntityType deliveryType) {
    DeliveryDatabase* database = DeliveryDatabase::Instance;
    if (database == nullptr) {
        platform::Log::Error("no DeliveryDatabase: no delivery drawn");
        return std::nullopt;
    }
    const DeliverySelectorSettings& settings = database->m_deliverySelectorSettings;
    const std::vector<RarityMix>& mixes = database->GetRarityMixes(deliveryType);
    const int n = static_cast<int>(mixes.size());

    bool hasAlternate = false;
    // Below the starting level no chance is rolled, so m_random1 does not move.
    if (gameLevel >= settings.CardChoicesStartGmLvl) {
        hasAlternate = m_random1.Range(0, 100) < database->GetChanceOfLastItemChoice(deliveryType);
    }
    const bool isAuto = deliveryType == EntityType::DeliveryTruckAuto;
    const int gems = isAuto && !m_autoGemSequence.empty()
                         ? m_autoGemSequence[static_cast<size_t>(
                               PositiveModulo(m_autoGemIndex, static_cast<int>(m_autoGemSequence.size())))]
                         : 0;
    // Gems take the place of the first card, so the rolls begin at slot 1. A zero in the sequence
    // means no gems this time, and every card comes from the buckets.
    const int start = gems >= 1 && n >= 1 ? 1 : 0;

    std::vector<EntityRarity> rarityChosen(static_cast<size_t>(n), EntityRarity::None);
    std::array<int, 4> counts{};
    for (int i = start; i < n; ++i) {
        const EntityRarity rarity = RollRarity(mixes[static_cast<size_t>(i)], m_random2.Range(0, 100));
        rarityChosen[static_cast<size_t>(i)] = rarity;
        ++counts[static_cast<size_t>(rarity)];
    }
    const std::array<EntityRarity, 4> order = Entity::GetRaritiesInRandomOrder();
    // The last rarity in the pull order also supplies the alternate. If the pack contains that
    // rarity, its last card and the alternate therefore share it.
    const EntityRarity alternateRarity = order[3];

    // Check before anything advances, so a failed draw leaves the selector as it was.
    for (size_t rarity = 0; rarity < counts.size(); ++rarity) {
        if (counts[rarity] > 0 && m_bucketSelector[rarity].Bucket() != nullptr &&
            m_bucketSelector[rarity].Bucket()->NumItemsAvailable(gameLevel) > 0) {
            continue;
        }
        if (counts[rarity] > 0) {
            platform::Log::Error(
                Utils::Format("no {0} delivery item is available at game level {1}: {2} brings no "
                              "delivery",
                              platform::EnumToString(Entity::Rarities[rarity]), gameLevel,
                              platform::EnumToString(deliveryType)));
            return std::nullopt;
        }
    }
    const BucketSelector& alternateBucket = m_bucketSelector[static_cast<size_t>(alternateRarity)];
    if (hasAlternate && (alternateBucket.Bucket() == nullptr ||
                         alternateBucket.Bucket()->NumItemsAvailable(gameLevel) <= 0)) {
        platform::Log::Warning(Utils::Format("no {0} delivery item is available at game level {1}: the pack "
                                             "offers no alternate card",
                                             platform::EnumToString(alternateRarity), gameLevel));
        // A missing alternate only removes the choice, whereas a missing rolled rarity cancels the
        // whole delivery.
        hasAlternate = false;
    }

    m_totalDeliveryCount = SaturatingAdd(m_totalDeliveryCount, 1);
    m_log.clear();
    platform::FormatTo(m_log, "{0} -> pull {1} cards (game level {2})\n",
                       platform::EnumToString(deliveryType), n, gameLevel);

    Delivered delivered;
    delivered.Items.resize(static_cast<size_t>(n));
    delivered.LastItemAlternates.resize(hasAlternate ? 1 : 0);
    DeliveryReport& report = delivered.Report.emplace();
    report.localTime = LocalTimeBinary();
    report.deliveryNumber = m_totalDeliveryCount;
    report.deliveryType = deliveryType;
    report.gameLevel = gameLevel;
    report.rarityMixes = mixes;
    // Recorded before the index moves on below, so the report names the entry that was used.
    report.autoGemIndex = isAuto ? m_autoGemIndex : -1;
    report.pullData.resize(static_cast<size_t>(hasAlternate ? n + 1 : n));

    if (isAuto) {
        if (start == 1) {
            m_log += "1x Gems (not from buckets)\n";
            delivered.Items[0] = DeliveredItem(EntityType::CurrencyGems, gems);
            report.autoGemQty = gems;
            m_totalPullCountAutoGems = SaturatingAdd(m_totalPullCountAutoGems, 1);
            m_totalAutoGemsQuantity = SaturatingAdd(m_totalAutoGemsQuantity, gems);
        }
        // The position advances on each automatic delivery, with or without gems. With the
        // sequence 0, 5 the first delivery brings none, the second brings 5 and the third starts
        // over.
        m_autoGemIndex = PositiveModulo(m_autoGemIndex + 1, static_cast<int>(m_autoGemSequence.size()));
    }

    // These counts cover rolled cards only; the gem slot and the alternate are not in them.
    m_itemCountThisDelivery = counts;
    for (size_t rarity = 0; rarity < counts.size(); ++rarity) {
        m_totalPullCountRarity[rarity] = SaturatingAdd(m_totalPullCountRarity[rarity], counts[rarity]);
    }
    report.rarityChosen = rarityChosen;
    report.itemCountPerRarity = counts;
    report.totalPullsRarity0 = m_totalPullCountRarity[0];
    report.totalPullsRarity1 = m_totalPullCountRarity[1];
    report.totalPullsRarity2 = m_totalPullCountRarity[2];
    report.totalPullsRarity3 = m_totalPullCountRarity[3];
    report.totalPullsAutoGems = m_totalPullCountAutoGems;
    report.totalAutoGemsQty = m_totalAutoGemsQuantity;

    std::vector<int> drawn = database->GetQuantitiesInRandomOrder(deliveryType);
    std::deque<int> quantities(drawn.begin(), drawn.end());
    // The gem slot uses up one quantity: from 4, 2, 7 the bucket cards are left with 2, 7.
    if (start == 1 && !quantities.empty()) {
        quantities.pop_front();
    }
    // Read before the queue goes to the bucket pulls. With 4, 2, 7 the alternate gets 7, the
    // quantity at the end of the queue.
    const bool hasAlternateQuantity = !quantities.empty();
    const int alternateQuantity = hasAlternateQuantity ? quantities.back() : 0;

    // Each rarity fills a consecutive run of slots. With three Rarity0 cards, one Rarity2 card and
    // Rarity2 first in the order, Rarity2 takes slot 0 and Rarity0 takes slots 1 to 3.
    int position = start;
    for (EntityRarity rarity : order) {
        const int count = counts[static_cast<size_t>(rarity)];
        if (count <= 0) {
            continue;
        }
        platform::FormatTo(m_log, "{0}x {1}:\n", count, platform::EnumToString(rarity));
        m_bucketSelector[static_cast<size_t>(rarity)].GetNextItems(gameLevel, delivered, position, count,
                                                                   false, quantities, &m_log);
        position += count;
    }
    if (hasAlternate) {
        platform::FormatTo(m_log, "{0}x {1} (alternate item{2} for last card):\n", 1,
                           platform::EnumToString(alternateRarity), "");
        // Without a batch of its rarity in this pack, the flags left from an older pack would pile up over
        // alternates until every item was excluded.
        if (counts[static_cast<size_t>(alternateRarity)] == 0) {
            m_bucketSelector[static_cast<size_t>(alternateRarity)].ClearPickedThisBatch();
        }
        quantities.clear();
        if (hasAlternateQuantity) {
            quantities.push_back(alternateQuantity);
        }
        // Position n is one past the last card and matches the extra pullData entry reserved
        // above.
        m_bucketSelector[static_cast<size_t>(alternateRarity)].GetNextItems(gameLevel, delivered, n, 1, true,
                                                                            quantities, &m_log);
    }
    platform::Log::Info(m_log);
    return delivered;
}

// Returns null for a rarity out of range. The pointer is valid only until the next Init, which
// rebuilds the vector.
const DeliverySelector::BucketSelector* DeliverySelector::GetBucketSelector(int rarity) const {
    if (rarity < 0 || rarity >= static_cast<int>(m_bucketSelector.size())) {
        return nullptr;
    }
    return &m_bucketSelector[static_cast<size_t>(rarity)];
}

DeliverySelector::BucketSelector* DeliverySelector::GetBucketSelector(int rarity) {
    if (rarity < 0 || rarity >= static_cast<int>(m_bucketSelector.size())) {
        return nullptr;
    }
    return &m_bucketSelector[static_cast<size_t>(rarity)];
}

// Bucket records are stored in rarity order, which Restore relies on. The random sources are not
// saved, so a restored selector does not repeat the same rolls.
DeliverySelector::Snapshot DeliverySelector::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.BucketSelectors.emplace();
    for (const BucketSelector& bucket : m_bucketSelector) {
        snapshot.BucketSelectors->push_back(bucket.TakeSnapshot());
    }
    snapshot.AutoGemIndex = m_autoGemIndex;
    snapshot.TotalDeliveries = m_totalDeliveryCount;
    snapshot.TotalPulls = TotalPullCount;
    snapshot.TotalPullsRarity0 = m_totalPullCountRarity[0];
    snapshot.TotalPullsRarity1 = m_totalPullCountRarity[1];
    snapshot.TotalPullsRarity2 = m_totalPullCountRarity[2];
    snapshot.TotalPullsRarity3 = m_totalPullCountRarity[3];
    snapshot.TotalPullsAutoGems = m_totalPullCountAutoGems;
    snapshot.TotalAutoGemsQty = m_totalAutoGemsQuantity;
    return snapshot;
}

void DeliverySelector::Restore(const Snapshot* data) {
    if (data == nullptr || !data->BucketSelectors) {
        return;
    }
    DebugPrint(*data, "Restoring");
    // Pairs records with selectors by position. Surplus records are ignored, and selectors without
    // a record keep their current state.
    const size_t buckets = std::min(data->BucketSelectors->size(), m_bucketSelector.size());
    for (size_t index = 0; index < buckets; ++index) {
        m_bucketSelector[index].Restore((*data->BucketSelectors)[index]);
    }
    // The saved position may lie beyond the current sequence: 7 in a sequence of five entries
    // becomes 2, and an empty sequence gives 0.
    m_autoGemIndex = PositiveModulo(data->AutoGemIndex, static_cast<int>(m_autoGemSequence.size()));
    m_totalDeliveryCount = data->TotalDeliveries;
    // This counter is static, so restoring one selector changes it for the whole program.
    TotalPullCount = data->TotalPulls;
    m_totalPullCountRarity = {data->TotalPullsRarity0, data->TotalPullsRarity1, data->TotalPullsRarity2,
                              data->TotalPullsRarity3};
    m_totalPullCountAutoGems = data->TotalPullsAutoGems;
    m_totalAutoGemsQuantity = data->TotalAutoGemsQty;
}

void DeliverySelector::DebugPrint(const Snapshot& data, std::string_view prefix) {
    if (!data.BucketSelectors) {
        return;
    }
    const int defaultWeight = DeliveryDatabase::CurrentSettings().DefaultWeight;
    for (size_t rarity = 0; rarity < data.BucketSelectors->size(); ++rarity) {
        std::string line(prefix);
        line += " Rarity";
        line += std::to_string(rarity);
        for (int weight : (*data.BucketSelectors)[rarity].ItemWeights) {
            // Colours each weight by its share of the default: at or above the default it is
            // white, and it turns redder as it falls. With a default of 100, a weight of 25 gives
            // green and blue 0.25.
            const float share =
                defaultWeight > 0
                    ? std::clamp(static_cast<float>(weight) / static_cast<float>(defaultWeight), 0.0f, 1.0f)
                    : 0.0f;
            line += "  ";
            line += Utils::ConsoleRichTextColor(Utils::Format("{0:000}", weight),
                                                platform::Color(1.0f, share, share));
        }
        platform::Log::Info(line);
    }
}

// Exercises the Rarity0 bucket only, and does nothing before Init or when that bucket is missing.
void DeliverySelector::TestCollectBatch() {
    if (m_bucketSelector.empty() || m_bucketSelector[0].Bucket() == nullptr) {
        return;
    }
    m_bucketSelector[0].TestCollectBatch(m_results);
}

void DeliverySelector::RunTests() {
    // The batches run back to back on the same selector, with no reset between them here.
    for (int batch = 0; batch < 50; ++batch) {
        TestCollectBatch();
    }
}
