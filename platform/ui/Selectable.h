#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace platform {

// A control the player presses. It is interactable only while its own flag and every canvas group above
// it allow it; a non-interactable control still takes the hit, so taps do not fall through it.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

protected:
    void OnDisable() override { m_pressed = false; }

private:
    Ref<Graphic> m_targetGraphic;
    bool m_interactable = true;
    bool m_pressed = false;
};

class Toggle;

class Button : public Selectable, public PointerClickHandler {
public:
    Event<>& OnClick() { return m_onClick; }
    // A click from code: runs the listeners when interactable.
    void Press();
    void OnPointerClick(PointerEventData& event) override;

private:
    Event<> m_onClick;
};

// At most one toggle of the group is on; with AllowSwitchOff false, the one that is on cannot be turned off
// by the player.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Ref<Toggle>>& Toggles() const { return m_toggles; }

private:
    friend class Toggle;

    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    // Turns the others off after `toggle` turned on.
    void NotifyOn(Toggle& toggle, bool notify);

    std::vector<Ref<Toggle>> m_toggles;
    bool m_allowSwitchOff = false;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool IsOn() const { return m_isOn; }
    // Runs the value-changed listeners when the value changes (and tells the group).
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);
    Event<bool>& OnValueChanged() { return m_onValueChanged; }

    ToggleGroup* Group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);
    // Shown (enabled) while the toggle is on.
    Graphic* Checkmark() const { return m_checkmark.Get(); }
    void SetCheckmark(Graphic* graphic);

    void OnPointerClick(PointerEventData& event) override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;

    void Set(bool isOn, bool notify);
    void RefreshCheckmark();

    Ref<Graphic> m_checkmark;
    Ref<ToggleGroup> m_group;
    Event<bool> m_onValueChanged;
    bool m_isOn = false;
};

} // namespace platform
