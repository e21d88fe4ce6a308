#include "content/hud/HUDResourceBar.h"

#include "buildings/Resource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void HUDResourceBar::Awake() {
    m_number.AddUIImage(m_fill.Get());
    m_number.AddUIText(m_text.Get());
}

void HUDResourceBar::Update() {
    if (const Resource* resource = Resource::Instance) {
        const double capacity = resource->GetCapacity(m_type);
        if (capacity != m_number.Max()) {
            m_number.MaxSet(capacity);
        }
        const double level = resource->GetLevel(m_type);
        if (level != m_number.Target()) {
            m_number.ChangeTo(level, false);
        }
    }
    m_number.Update();
}
