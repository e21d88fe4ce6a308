/*
 * Fills a variant's button and reports its press. Setup stores the index and the dialog and sets
 * picture and price; a press only hands the button to the dialog, and the highlight changes solely
 * through SetSelected.
 */
#include "dialogs/UIVariantButton.h"

#include "buildings/BuildingLevel.h"
#include "dialogs/DialogBuildingStatus.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

void UIVariantButton::Setup(const BuildingLevel& level, int index, DialogBuildingStatus* buildingStatus) {
    m_buildingStatus = buildingStatus;
    m_index = index;
    if (platform::Image* icon = m_buildingIcon.Get()) {
        // The sign is tested before the cast, which would turn -1 into a huge index. With 3 icons,
        // index 3 shows no picture.
        const bool known = index >= 0 && static_cast<size_t>(index) < m_variantIcons.size();
        icon->SetSprite(known ? m_variantIcons[static_cast<size_t>(index)] : nullptr);
    }
    const BuildingLevel::Variant* variant = level.GetVariant(index);
    ChangeCost(variant != nullptr ? variant->m_cost : 0);
}

// The cost is stored even when there is no text to show it.
void UIVariantButton::ChangeCost(int cost) {
    m_cost = cost;
    if (platform::Text* text = m_costText.Get()) {
        text->SetText(std::to_string(cost));
    }
}

void UIVariantButton::SetSelected(bool selected) {
    m_selected = selected;
    if (platform::Image* background = m_backgroundImage.Get()) {
        background->SetSprite(selected ? m_selectedSprite : m_defaultSprite);
    }
    if (platform::Image* costBackground = m_costBackground.Get()) {
        costBackground->SetColor(selected ? m_selectedColor : m_defaultColor);
    }
}

void UIVariantButton::OnSelect() {
    if (DialogBuildingStatus* dialog = m_buildingStatus.Get()) {
        dialog->ChangeVariant(this);
    }
}
