/*
 * Ties an expansion zone's icon to its tap target and opens the unlock dialog. Init moves the icon
 * under the shared label root, so it no longer sits below this object and its life has to be ended
 * in OnDestroy.
 */
#include "map/ExpansionUnlock.h"

#include "map/ExpansionUnlockDialogPort.h"
#include "map/WorldLabelsPort.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

void ExpansionUnlock::Init() {
    platform::Image* icon = m_icon.Get();
    platform::Transform* labels = WorldLabelsPort::Get().LabelRoot();
    if (icon == nullptr || labels == nullptr) {
        return;
    }
    icon->GetTransform()->SetParent(labels, true);
}

void ExpansionUnlock::OnSelected() {
    if (m_unlocks.empty()) {
        platform::Log::Warning("expansion unlock without cards: " + GetName());
        return;
    }
    ExpansionUnlockDialogPort::Get().Show(m_unlocks.front());
}

void ExpansionUnlock::RemapReferences(const platform::ObjectRemap& remap) {
    // An icon the copy did not take along stays with the original.
    platform::Image* mapped = remap.Map(m_icon.Get());
    m_icon = mapped != m_icon.Get() ? mapped : nullptr;
}

void ExpansionUnlock::OnDestroy() {
    platform::Image* icon = m_icon.Get();
    // An icon already being destroyed is left alone, so it is not destroyed twice.
    if (icon != nullptr && !icon->GetGameObject()->IsDestroying()) {
        platform::Destroy(icon->GetGameObject());
    }
}
