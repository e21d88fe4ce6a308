#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace platform {

class Text;

// Dark copies of a text, laid out behind it a little offset to each side: an outline that keeps a light text
// readable on any fill behind it. The copies take the text's words every frame.
class TextShadow : public Component {
public:
    Ref<Text> m_source;
    std::vector<Ref<Text>> m_copies;

protected:
    void LateUpdate() override;
};

} // namespace platform
