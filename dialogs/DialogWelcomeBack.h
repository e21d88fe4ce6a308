#pragma once

#include "dialogs/WelcomeBackItem.h"
#include "dialogs/WelcomeBackRecord.h"
#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string>
#include <vector>

namespace platform {
class TweenAnimation;
}

// The summary shown when the player returns to a city: trucks and citizens that arrived while away, how
// close the next level is, and up to three lines in all with hints on unhappy citizens, empty buildings and
// the next arrival. The counts at the last save are its baseline, saved with the city. A scene singleton.
class DialogWelcomeBack : public platform::SceneSingleton<DialogWelcomeBack, UIMenu> {
public:
    using Snapshot = WelcomeBackRecord;
    using WelcomeBackType = ::WelcomeBackType;
    static constexpr size_t kMaxLines = 3;

    // Set by the content (the editor's fields).
    std::vector<platform::Ref<WelcomeBackItem>> m_welcomeBackItems;
    // The next-citizen line appears only when the next arrival is nearer than this.
    float m_nextCitizenThresholdHrs = 0.0f;
    platform::Ref<platform::TweenAnimation> m_xAxisTween;
    platform::Ref<platform::TweenAnimation> m_yAxisTween;
    platform::Ref<platform::TweenAnimation> m_rotationTween;
    platform::Ref<platform::TweenAnimation> m_entryTween;

    // The baseline: trucks waiting and citizens queued at the last save.
    int m_lastTrucks = 0;
    int m_lastCitizens = 0;

    // Nothing on the title screen, in the intro or during the tutorial; otherwise opens with the lines that
    // apply, when any do.
    void CheckUpdates();
    // The types listed by the last CheckUpdates, in order.
    const std::vector<WelcomeBackType>& Lines() const { return m_lines; }
    // The first item of that type; null (with an error) when the layout has none.
    WelcomeBackItem* GetItem(WelcomeBackType itemType) const;
    // Automatic trucks standing in their bays plus one when a reward truck stands in the city.
    static int GetTrucksWaiting();

    Snapshot TakeSnapshot() const;
    // Without a record (an older save) the baseline starts from nothing, as for a new city.
    void Restore(const Snapshot* data);
    void ResetForNewGame();

    // Bound to the end of the entry animation: starts the idle motion.
    void OnEnterComplete();
    void ButtonClose();

protected:
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    // Lists the line when the layout has its item and returns the item for its texts; null when missing.
    WelcomeBackItem* List(WelcomeBackType type);
    void ListArrivals();
    void ListLevelLine();
    void ListHints();
    bool HasRoom() const { return m_lines.size() < kMaxLines; }

    std::vector<WelcomeBackType> m_lines;
};
