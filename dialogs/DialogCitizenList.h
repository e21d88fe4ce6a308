#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

class UICitizenDetails;

namespace platform {
class RectTransform;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
} // namespace platform

// A scrolling list of every citizen living in the city, one self-refreshing row per commuting car; a row
// opens that citizen's thoughts. Opened by its element name.
class DialogCitizenList : public UIMenu {
public:
    // Set by the content (the editor's fields).
    std::string m_citizenDetailsPrefab;
    platform::Ref<platform::RectTransform> m_scrollviewContents;
    platform::Ref<platform::ScrollRect> m_scrollRect;
    platform::Ref<platform::VerticalLayoutGroup> m_verticalLayout;
    platform::Ref<platform::Text> m_titleText;

    void OnCloseButton();
    // Removes the rows of the last opening.
    void ClearElements();
    // The rows made, including those that removed themselves since.
    const std::vector<platform::Ref<UICitizenDetails>>& Rows() const { return m_detailList; }

protected:
    void OnShowUiElement() override;

private:
    void InitDialog();
    void SizeContent(int rows);

    std::vector<platform::Ref<UICitizenDetails>> m_detailList;
};
