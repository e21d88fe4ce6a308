/*
 * Fills and pages a viewer over the stored delivery reports. Opening picks the newest report by
 * index, and the paging methods move that index by one; both then take the same path, which
 * scrolls the panel back to its start, drops the old rows and rebuilds the header, rarity columns,
 * totals and pull rows from that one report. Rows are instantiated from named templates and placed
 * by adding offsets to their position. The state kept between calls is the report index, -1 after
 * a reset, and the close callback, stored on opening and released on closing. Widgets that are not
 * set are skipped.
 */
#include "dialogs/DialogDeliveryReport.h"

#include "dialogs/DialogDeliveryReportRows.h"
#include "hud/UIController.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/DeliveryHistory.h"
#include "progression/DeliveryReport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Color;

constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Indexed by DayOfWeek(), so Sunday has to stay at entry 0.
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void SetTextColor(const platform::Ref<platform::Text>& text, Color color) {
    if (text) {
        text->SetColor(color);
    }
}

void SetImage(const platform::Ref<platform::Image>& image, bool enabled, Color color) {
    if (image) {
        image->SetEnabled(enabled);
        image->SetColor(color);
    }
}

// Scales a bar against the largest weight of the same kind in the pull: 30 of 120 gives 0.25, and
// the heaviest item gets a full bar. Without the casts the integer division would give 0 for every
// weight below the largest.
void SetFill(const platform::Ref<platform::Image>& image, int weight, int largest) {
    if (image) {
        // A pull whose weights of this kind are all 0 shows empty bars.
        image->SetFillAmount(largest > 0 ? static_cast<float>(weight) / static_cast<float>(largest) : 0.0f);
    }
}

// Rarity 3 is the default branch, so a value outside 0 to 2 also reads Rarity3. The caller's loop
// passes 0 to 3.
int RarityChance(const RarityMix& mix, int rarity) {
    switch (rarity) {
    case 0:
        return mix.Rarity0;
    case 1:
        return mix.Rarity1;
    case 2:
        return mix.Rarity2;
    default:
        return mix.Rarity3;
    }
}

// A gem item is recorded as None in the first chosen rarity. The empty check must come first,
// since front() on an empty vector is undefined.
bool FirstIsGems(const DeliveryReport& report) {
    return !report.rarityChosen.empty() && report.rarityChosen.front() == EntityRarity::None;
}

// Returns null both when nothing was instantiated and when the object lacks the component, so
// callers check before use. The row belongs to the scene and goes when ClearRows destroys it.
template <typename T>
T* Built(const std::string& templateName, platform::Transform* parent) {
    platform::GameObject* object = platform::Instantiate(templateName, parent);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The position in itemCountPerRarity is the rarity itself. Counts of 2, 0 and 1 after a gem item
// give "1x Gems, 2x A, 1x C", with A and C standing for the names of rarities 0 and 2.
std::string ItemOrder(const DeliveryReport& report) {
    std::string text = FirstIsGems(report) ? "1x Gems" : "";
    for (size_t r = 0; r < report.itemCountPerRarity.size(); ++r) {
        const int count = report.itemCountPerRarity[r];
        if (count <= 0) {
            continue;
        }
        // Testing the text instead of the index keeps the comma right when the leading counts are
        // 0 and skipped.
        if (!text.empty()) {
            text += ", ";
        }
        text += platform::Format("{0}x {1}", count, platform::EnumToString(static_cast<EntityRarity>(r)));
    }
    return text;
}

} // namespace

std::string DialogDeliveryReport::LocalTimeText(int64_t binary) {
    const std::optional<platform::DateTime> read = platform::DateTime::FromBinary(binary);
    if (!read) {
        return {};
    }
    // Only a value marked as local is converted; other kinds are printed with the fields they were
    // stored with.
    const platform::DateTime time =
        read->Kind() == platform::DateTimeKind::Local ? read->ToLocalTime() : *read;
    return platform::Format("{0}, {1:00} {2} {3}  {4:00}:{5:00}:{6:00}", kDays[time.DayOfWeek()], time.Day(),
                            kMonths[time.Month() - 1], time.Year(), time.Hour(), time.Minute(),
                            time.Second());
}

// A missing history counts as no reports. In that case the callback runs without being stored, so
// a later Reset cannot run it again.
void DialogDeliveryReport::Open(std::function<void()> onCloseCallback) {
    const int count = DeliveryHistory::Instance != nullptr ? DeliveryHistory::Instance->ReportCount() : 0;
    if (count == 0) {
        if (onCloseCallback) {
            onCloseCallback();
        }
        return;
    }
    m_onCloseCallback = std::move(onCloseCallback);
    // Reports are shown newest first: with 5 stored, index 4 is filled in before the dialog is
    // opened.
    ShowReport(count - 1);
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), true);
    }
}

void DialogDeliveryReport::Close() {
    Reset();
}

void DialogDeliveryReport::Reset() {
    if (IsInUse() && UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), true);
    }
    ClearRows();
    m_reportIndex = -1;
    // Runs last, when the rows are gone and the index is -1, so a callback that opens the viewer
    // again does not have its new state wiped.
    RunCloseCallback();
}

// The callback is moved out and the member emptied before the call. A callback that closes the
// viewer again therefore finds nothing to run, and one that calls Open keeps the callback it
// stores there.
void DialogDeliveryReport::RunCloseCallback() {
    std::function<void()> callback = std::move(m_onCloseCallback);
    m_onCloseCallback = nullptr;
    if (callback) {
        callback();
    }
}

void DialogDeliveryReport::PrevReport() {
    if (m_reportIndex > 0) {
        ShowReport(m_reportIndex - 1);
    }
}

void DialogDeliveryReport::NextReport() {
    const int count = DeliveryHistory::Instance != nullptr ? DeliveryHistory::Instance->ReportCount() : 0;
    // The first test matters after a reset: from -1 the next index would be 0, which passes the
    // second test and would fill a closed viewer.
    if (m_reportIndex >= 0 && m_reportIndex + 1 < count) {
        ShowReport(m_reportIndex + 1);
    }
}

void DialogDeliveryReport::MoveDown() {
    if (m_infoPanel) {
        ApplyYOffset(*m_infoPanel, kScrollStep);
    }
}

// Stops at 0, the position InitDialog starts from: at 60, a step of 100 gives 0 and not -40.
void DialogDeliveryReport::MoveUp() {
    if (m_infoPanel) {
        const platform::Vector2 at = m_infoPanel->AnchoredPosition();
        m_infoPanel->SetAnchoredPosition({at.x, std::max(at.y - kScrollStep, 0.0f)});
    }
}

// Adds to the current position instead of replacing it, so a row keeps the placement its template
// gave it. Calling it twice moves the component twice.
void DialogDeliveryReport::ApplyYOffset(platform::Component& component, float y) {
    if (auto* rect = component.GetComponent<platform::RectTransform>()) {
        const platform::Vector2 at = rect->AnchoredPosition();
        rect->SetAnchoredPosition({at.x, at.y + y});
    }
}

// The history must exist and the index must lie within it; neither is tested here.
void DialogDeliveryReport::ShowReport(int index) {
    m_reportIndex = index;
    InitDialog(DeliveryHistory::Instance->GetReport(index));
}

// Draws any report without touching the report index, so paging still starts from the last one set
// by ShowReport.
void DialogDeliveryReport::InitDialog(const DeliveryReport& report) {
    if (m_infoPanel) {
        m_infoPanel->SetAnchoredPosition({0.0f, 0.0f});
    }
    ClearRows();
    FillHeader(report);
    FillRarityColumns(report);
    FillTotals(report);
    BuildRows(report);
}

void DialogDeliveryReport::FillHeader(const DeliveryReport& report) {
    SetText(m_deliveryTitle, "Delivery #" + std::to_string(report.deliveryNumber));
    SetText(m_deliveryType, platform::EnumToString(report.deliveryType));
    SetText(m_gameLevel, "Game Level " + std::to_string(report.gameLevel));
    SetText(m_localTime, LocalTimeText(report.localTime));
}

// The columns are fixed by the scene and the items come from the report. With 3 items and 5
// columns the last 2 are greyed and blanked; items beyond the last column are not drawn.
void DialogDeliveryReport::FillRarityColumns(const DeliveryReport& report) {
    const size_t items = report.rarityMixes.size();
    for (size_t i = 0; i < m_raritycolumns.size(); ++i) {
        RarityColumn& column = m_raritycolumns[i];
        const bool used = i < items;
        SetTextColor(column.m_itemHeading, used ? kYellow : kGrey);
        for (int r = 0; r < 4; ++r) {
            const auto slot = static_cast<size_t>(r);
            if (!used) {
                SetText(column.m_rarityWeight[slot], "");
                if (column.m_raritySelect[slot]) {
                    column.m_raritySelect[slot]->SetEnabled(false);
                }
                continue;
            }
            SetText(column.m_rarityWeight[slot],
                    std::to_string(RarityChance(report.rarityMixes[i], r)) + "%");
            // The size test covers a report with fewer chosen rarities than mixes; such an item
            // gets no yellow box.
            const bool chosen =
                i < report.rarityChosen.size() && static_cast<int>(report.rarityChosen[i]) == r;
            // Enabled again each time, because an earlier report with fewer items may have
            // switched this image off.
            SetImage(column.m_raritySelect[slot], true, chosen ? kYellow : kGrey);
        }
    }
    if (m_1stItemGemsSelect) {
        m_1stItemGemsSelect->SetColor(FirstIsGems(report) ? kYellow : kGrey);
    }
    SetText(m_autoGemSequence, report.autoGemIndex < 1
                                   ? std::string("Auto Gem Sequence: n/a")
                                   : "Auto Gem Sequence: " + std::to_string(report.autoGemIndex));
}

void DialogDeliveryReport::FillTotals(const DeliveryReport& report) {
    // Ordered by rarity, to match the m_rarity texts filled by the loop.
    const int pulls[4] = {report.totalPullsRarity0, report.totalPullsRarity1, report.totalPullsRarity2,
                          report.totalPullsRarity3};
    for (size_t r = 0; r < 4; ++r) {
        SetText(m_totalsColumn.m_rarity[r], std::to_string(pulls[r]));
    }
    SetText(m_totalsColumn.m_gems, std::to_string(report.totalPullsAutoGems));
    SetText(m_totalsColumn.m_gemsAmount, "Total Gems Qty: " + std::to_string(report.totalAutoGemsQty));
    SetText(m_itemOrder, ItemOrder(report));
}

// Walks down the list with a running offset, starting at 0, or at -80 below a gem row.
void DialogDeliveryReport::BuildRows(const DeliveryReport& report) {
    if (!m_listRoot) {
        return;
    }
    const size_t items = report.rarityMixes.size();
    float offset = 0.0f;
    size_t first = 0;
    if (FirstIsGems(report)) {
        if (auto* gems = Built<DialogDeliveryReportGems>(m_prefabGems, m_listRoot.Get())) {
            SetText(gems->m_title, "Item 1 of " + std::to_string(items) + " ---- Gems");
            SetText(gems->m_quantity, "Qty: " + std::to_string(report.autoGemQty));
        }
        offset = kGemRowHeight;
        // The gem row stands for item 1, so entry 0 of pullData is passed over and the numbering
        // goes on at 2.
        first = 1;
    }
    for (size_t j = first; j < report.pullData.size(); ++j) {
        BuildPull(report, j, offset);
        // kRowStep is negative, so its negation gives a height: 4 candidates take 4 * 25 + 100 =
        // 200, and a pull at -80 is followed by one at -280.
        offset -= static_cast<float>(report.pullData[j].bucketItems.size()) * -kRowStep + kPullGap;
    }
}

void DialogDeliveryReport::BuildPull(const DeliveryReport& report, size_t pullIndex, float offset) {
    const DeliveryReport::PullData& pull = report.pullData[pullIndex];
    auto* row = Built<DialogDeliveryReportPull>(m_prefabPull, m_listRoot.Get());
    if (row == nullptr) {
        return;
    }
    ApplyYOffset(*row, offset);
    const size_t items = report.rarityMixes.size();
    // A pull past the item count is an alternate and is titled with the last item's number: with 3
    // items, index 3 reads "Item 3 of 3 (ALTERNATE)".
    const char* form = pullIndex < items ? "Item {0} of {1} ---- {2} bucket ---- Pull #{3}"
                                         : "Item {1} of {1} (ALTERNATE) ---- {2} bucket ---- Pull #{3}";
    SetText(row->m_title, platform::Format(form, pullIndex + 1, items, platform::EnumToString(pull.rarity),
                                           pull.pullNumberGlobal));
    // One maximum for each kind of weight, taken before any row is built, as every bar is drawn
    // relative to it.
    int largest[3] = {0, 0, 0};
    for (const DeliveryReport::BucketItemData& item : pull.bucketItems) {
        largest[0] = std::max(largest[0], item.weightIn);
        largest[1] = std::max(largest[1], item.weightUse);
        largest[2] = std::max(largest[2], item.weightOut);
    }
    // Without a list of its own, the pull row itself becomes the parent.
    platform::Transform* parent = row->m_listRoot ? row->m_listRoot.Get() : row->GetTransform();
    for (size_t k = 0; k < pull.bucketItems.size(); ++k) {
        const DeliveryReport::BucketItemData& data = pull.bucketItems[k];
        auto* item = Built<DialogDeliveryReportItem>(m_prefabItem, parent);
        if (item == nullptr) {
            continue;
        }
        // Placed by k, so a candidate whose row could not be built leaves a gap and the others
        // keep their places.
        ApplyYOffset(*item, static_cast<float>(k) * kRowStep);
        const bool chosen = static_cast<int>(k) == pull.chosenIndex;
        SetText(item->m_indexInBucket, std::to_string(k));
        SetText(item->m_itemType, platform::EnumToString(data.entityType));
        // Grey wins over red: an urgent item that is unavailable or already in the batch still
        // shows grey.
        SetTextColor(item->m_itemType, !data.available || data.itemAlreadyInBatch ? kGrey
                                       : data.urgent                              ? kRed
                                                                                  : kWhite);
        SetText(item->m_pullsSinceLastPicked, std::to_string(data.pullsSinceLastPick));
        SetTextColor(item->m_pullsSinceLastPicked, data.unpickedStreak ? kRed : kWhite);
        SetText(item->m_incommingWeight, std::to_string(data.weightIn));
        SetText(item->m_pullWeight, std::to_string(data.weightUse));
        SetText(item->m_nextWeight, std::to_string(data.weightOut));
        SetFill(item->m_incommingWeightFill, data.weightIn, largest[0]);
        SetFill(item->m_pullWeightFill, data.weightUse, largest[1]);
        SetFill(item->m_nextWeightFill, data.weightOut, largest[2]);
        if (item->m_select) {
            item->m_select->SetEnabled(chosen);
        }
        std::string comment;
        // The first match wins, so a chosen item shows its quantity even if one of the other
        // reasons holds too.
        if (chosen) {
            comment = "SELECTED,  Qty=" + std::to_string(pull.chosenQty);
        } else if (!data.available) {
            comment = "Not available at Game Level " + std::to_string(report.gameLevel);
        } else if (data.itemAlreadyInBatch) {
            comment = "Item already in this delivery";
        }
        SetText(item->m_comment, comment);
    }
}

void DialogDeliveryReport::ClearRows() {
    if (!m_listRoot) {
        return;
    }
    // Detached first, so a rebuild in the same frame finds only its own rows.
    while (m_listRoot->ChildCount() > 0) {
        platform::Transform* child = m_listRoot->GetChild(m_listRoot->ChildCount() - 1);
        child->SetParent(nullptr, false);
        platform::Destroy(child->GetGameObject());
    }
}
