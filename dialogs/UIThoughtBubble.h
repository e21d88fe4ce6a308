#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
}

// One of the citizen's needs in the thoughts dialog: a tick while it is met, a cross while it is not.
class UIThoughtBubble : public platform::Component {
public:
    platform::Ref<platform::Image> m_tickIcon;
    platform::Ref<platform::Image> m_crossIcon;

    void Show(bool met);
    // Whether the tick is the icon shown.
    bool ShowsTick() const;
};
