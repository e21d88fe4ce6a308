#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <array>
#include <functional>
#include <string>

struct DeliveryReport;

namespace platform {
class Component;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace platform

// The developer's view of how the delivery selector drew past deliveries: for one stored report the rarity
// chances and draws of each item, the running totals, and every pull from a bucket with each candidate's
// weights. Reports are kept only with test features on. A scene singleton.
class DialogDeliveryReport : public platform::SceneSingleton<DialogDeliveryReport, UIMenu> {
public:
    struct RarityColumn {
        platform::Ref<platform::Text> m_itemHeading;
        std::array<platform::Ref<platform::Text>, 4> m_rarityWeight;
        std::array<platform::Ref<platform::Image>, 4> m_raritySelect;
    };

    struct TotalsColumn {
        std::array<platform::Ref<platform::Text>, 4> m_rarity;
        platform::Ref<platform::Text> m_gems;
        platform::Ref<platform::Text> m_gemsAmount;
    };

    static constexpr float kRowStep = -25.0f;
    static constexpr float kGemRowHeight = -80.0f;
    static constexpr float kPullGap = 100.0f;
    static constexpr float kScrollStep = 100.0f;

    // Template names of the three rows.
    std::string m_prefabGems;
    std::string m_prefabPull;
    std::string m_prefabItem;
    platform::Ref<platform::RectTransform> m_infoPanel;
    platform::Ref<platform::Text> m_deliveryTitle;
    platform::Ref<platform::Text> m_deliveryType;
    platform::Ref<platform::Text> m_gameLevel;
    platform::Ref<platform::Text> m_localTime;
    std::vector<RarityColumn> m_raritycolumns;
    platform::Ref<platform::Image> m_1stItemGemsSelect;
    platform::Ref<platform::Text> m_autoGemSequence;
    TotalsColumn m_totalsColumn;
    platform::Ref<platform::Text> m_itemOrder;
    platform::Ref<platform::Transform> m_listRoot;

    // Shows the newest report. With no report nothing opens and the callback runs at once.
    void Open(std::function<void()> onCloseCallback);
    // The close button: closes, then runs the kept callback once.
    void Close();
    // Closes at once when in use and destroys the rows; the kept callback runs, so whoever waits on the
    // viewer goes on.
    void Reset();
    void PrevReport();
    void NextReport();
    void MoveDown();
    void MoveUp();
    static void ApplyYOffset(platform::Component& component, float y);
    int ShownReport() const { return m_reportIndex; }
    void InitDialog(const DeliveryReport& report);

    // "dddd, dd MMMM yyyy  HH:mm:ss" of a stored binary local time; empty when it does not read.
    static std::string LocalTimeText(int64_t binary);

private:
    void ShowReport(int index);
    void FillHeader(const DeliveryReport& report);
    void FillRarityColumns(const DeliveryReport& report);
    void FillTotals(const DeliveryReport& report);
    void BuildRows(const DeliveryReport& report);
    void BuildPull(const DeliveryReport& report, size_t pull, float offset);
    void ClearRows();
    void RunCloseCallback();

    std::function<void()> m_onCloseCallback;
    int m_reportIndex = -1;
};
