/*
 * Fills the dialog anew on each showing: the old rows are destroyed, the map is asked for its
 * commuting vehicles, and a row prefab per vehicle is instantiated under the scroll content and
 * handed its car. m_detailList keeps references to the rows, both for tearing them down at the
 * next showing and for measuring a row's height. Sizing the content and resetting the scroll come
 * last, since they depend on the rows.
 */
#include "dialogs/DialogCitizenList.h"

#include "dialogs/CityLevelsPort.h"
#include "dialogs/UICitizenDetails.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progression/GameLevel.h"
#include "services/Analytics.h"

void DialogCitizenList::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("citizen_list");
    }
    // Every showing lists the city afresh, also on the way back from a citizen's thoughts.
    ClearElements();
    InitDialog();
}

void DialogCitizenList::OnCloseButton() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}

// A row that has removed itself leaves an empty reference, so each one is resolved before use.
// Emptying the list keeps SizeContent from later measuring a row that is about to be destroyed.
void DialogCitizenList::ClearElements() {
    for (const platform::Ref<UICitizenDetails>& row : m_detailList) {
        if (UICitizenDetails* details = row.Get()) {
            // Inactive at once, so the layout no longer places it before the deferred destroy.
            details->GetGameObject()->SetActive(false);
            platform::Destroy(details->GetGameObject());
        }
    }
    m_detailList.clear();
}

void DialogCitizenList::InitDialog() {
    const std::vector<Vehicle*> cars =
        Map::Instance != nullptr ? Map::Instance->GetAllCommuteVehicles() : std::vector<Vehicle*>();
    if (m_titleText) {
        const GameLevel* level = CityLevelsPort::Get().GetCurrentLevel();
        m_titleText->SetText((level != nullptr ? level->m_name : std::string()) + ": <color=#FFD706FF>" +
                             std::to_string(cars.size()) + "</color>");
    }
    platform::RectTransform* contents = m_scrollviewContents.Get();
    for (Vehicle* car : cars) {
        platform::GameObject* object = platform::Instantiate(
            m_citizenDetailsPrefab, contents != nullptr ? contents->GetTransform() : nullptr);
        UICitizenDetails* row = object != nullptr ? object->GetComponent<UICitizenDetails>() : nullptr;
        if (row == nullptr) {
            continue;
        }
        row->Setup(car);
        m_detailList.emplace_back(row);
    }
    SizeContent(static_cast<int>(cars.size()));
    if (platform::ScrollRect* scroll = m_scrollRect.Get()) {
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

// One row stands for all, as they come from the same prefab: the first one still alive gives the
// height. With 10 cars, rows 80 high and a spacing of 5, the content becomes 10 * 85 = 850 high;
// with no cars it becomes 0. The width is kept as it was.
void DialogCitizenList::SizeContent(int rows) {
    platform::RectTransform* contents = m_scrollviewContents.Get();
    if (contents == nullptr) {
        return;
    }
    float rowHeight = 0.0f;
    for (const platform::Ref<UICitizenDetails>& row : m_detailList) {
        if (const auto* rect = row ? row->GetComponent<platform::RectTransform>() : nullptr) {
            rowHeight = rect->Height();
            break;
        }
    }
    const float spacing = m_verticalLayout ? m_verticalLayout->Spacing() : 0.0f;
    const float height = static_cast<float>(rows) * (rowHeight + spacing);
    contents->SetSizeDelta(platform::Vector2(contents->SizeDelta().x, height));
}
