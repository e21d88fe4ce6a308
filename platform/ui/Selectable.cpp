/*
 * Tracks presses for controls, raises clicks for buttons and keeps toggles exclusive through a
 * shared group. Clicks pass through IsInteractable before they have an effect, while a release
 * clears the press unconditionally. Each change of a toggle's value runs through Toggle::Set,
 * which stores the value before telling the group; the group then turns the others off through the
 * same Set, with switching off allowed for the duration.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace platform {

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) {
        m_pressed = false;
    }
}

bool Selectable::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() && ResolveCanvasGroups(*GetTransform()).Interactable;
}

void Selectable::OnPointerDown(PointerEventData& /*event*/) {
    m_pressed = IsInteractable();
}

void Selectable::OnPointerUp(PointerEventData& /*event*/) {
    m_pressed = false;
}

void Button::Press() {
    if (IsInteractable()) {
        m_onClick.Raise();
    }
}

void Button::OnPointerClick(PointerEventData& /*event*/) {
    Press();
}

void Toggle::SetIsOn(bool isOn) {
    Set(isOn, true);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Set(isOn, false);
}

void Toggle::Set(bool isOn, bool notify) {
    ToggleGroup* group = m_group.Get();
    // Applies to calls from code as well as clicks: the request is dropped with no event when this
    // is the group's sole active toggle. An inactive or disabled toggle may still go off.
    if (!isOn && m_isOn && group != nullptr && !group->AllowSwitchOff() && IsActiveAndEnabled()) {
        // The group keeps one toggle on.
        const auto active = group->ActiveToggles();
        if (active.size() == 1 && active.front() == this) {
            return;
        }
    }
    if (m_isOn == isOn) {
        return;
    }
    // Stored before NotifyOn, so listeners of the toggles being turned off already see this one
    // on. Their events come before this toggle's own.
    m_isOn = isOn;
    RefreshCheckmark();
    if (isOn && group != nullptr) {
        group->NotifyOn(*this, notify);
    }
    if (notify) {
        m_onValueChanged.Raise(m_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) {
        old->Remove(*this);
    }
    m_group = group;
    if (group != nullptr) {
        group->Add(*this);
        if (m_isOn) {
            // A toggle that joins while on wins over the one already on, which goes off without
            // raising its event.
            group->NotifyOn(*this, false);
        }
    }
}

void Toggle::SetCheckmark(Graphic* graphic) {
    m_checkmark = graphic;
    RefreshCheckmark();
}

void Toggle::RefreshCheckmark() {
    if (Graphic* checkmark = m_checkmark.Get()) {
        checkmark->SetEnabled(m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*event*/) {
    if (IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = m_group.Get()) {
        group->Remove(*this);
    }
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) {
        m_toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Also drops references whose toggle no longer exists, so the list shrinks as toggles leave.
    std::erase_if(m_toggles,
                  [&](const Ref<Toggle>& ref) { return ref.Get() == &toggle || ref.Get() == nullptr; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> active;
    for (const Ref<Toggle>& ref : m_toggles) {
        if (Toggle* toggle = ref.Get(); toggle != nullptr && toggle->IsOn()) {
            active.push_back(toggle);
        }
    }
    return active;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = m_allowSwitchOff;
    // Without this the last toggle would refuse: with two on, the first goes off, then Set finds
    // the second alone and returns early.
    m_allowSwitchOff = true;
    for (Toggle* toggle : ActiveToggles()) {
        toggle->Set(false, notify);
    }
    m_allowSwitchOff = allow;
}

void ToggleGroup::NotifyOn(Toggle& toggle, bool notify) {
    const bool allow = m_allowSwitchOff;
    m_allowSwitchOff = true;
    // ActiveToggles returns a separate vector, and Set(false) does not itself call NotifyOn, so
    // this pass does not recurse.
    for (Toggle* other : ActiveToggles()) {
        if (other != &toggle) {
            other->Set(false, notify);
        }
    }
    m_allowSwitchOff = allow;
}

} // namespace platform
