#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Text;
class Transform;
} // namespace platform

// The rows of the delivery report viewer: references into one built row, set by the row's template.

// The automatic truck's gem item.
class DialogDeliveryReportGems : public platform::Component {
public:
    platform::Ref<platform::Text> m_title;
    platform::Ref<platform::Text> m_quantity;
};

// One pull from a rarity bucket; its candidate items are built under m_listRoot.
class DialogDeliveryReportPull : public platform::Component {
public:
    platform::Ref<platform::Text> m_title;
    platform::Ref<platform::Transform> m_listRoot;
};

// One candidate item of a pull, with its weights before, during and after the pull.
class DialogDeliveryReportItem : public platform::Component {
public:
    platform::Ref<platform::Text> m_indexInBucket;
    platform::Ref<platform::Text> m_itemType;
    platform::Ref<platform::Text> m_pullsSinceLastPicked;
    platform::Ref<platform::Text> m_incommingWeight;
    platform::Ref<platform::Text> m_pullWeight;
    platform::Ref<platform::Text> m_nextWeight;
    platform::Ref<platform::Text> m_comment;
    platform::Ref<platform::Image> m_incommingWeightFill;
    platform::Ref<platform::Image> m_pullWeightFill;
    platform::Ref<platform::Image> m_nextWeightFill;
    platform::Ref<platform::Image> m_select;
};
