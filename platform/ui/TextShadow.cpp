/*
 * Each late update hands the source's string to the live copies that differ; without a live source
 * they keep their words.
 */
#include "platform/ui/TextShadow.h"

#include "platform/ui/Text.h"

namespace platform {

void TextShadow::LateUpdate() {
    const Text* source = m_source.Get();
    if (source == nullptr) {
        return;
    }
    for (const Ref<Text>& copy : m_copies) {
        if (Text* text = copy.Get(); text != nullptr && text->GetText() != source->GetText()) {
            text->SetText(source->GetText());
        }
    }
}

} // namespace platform
