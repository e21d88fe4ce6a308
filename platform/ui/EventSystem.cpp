/*
 * Turns sampled touches into pointer events for UI objects. Process matches each touch to a stored
 * pointer by finger id and calls Begin, Move or End, which hit-test the UI first and then dispatch
 * to handlers. Begin chooses the press and drag receivers, and later events go to those objects
 * even when the finger is over something else. A lifted pointer stays in the map until the next
 * Process, so queries can still see it for the rest of the frame.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The handler of type H on exactly this object: events go to the object a handler lookup chose.
template <class H, class Call>
void Dispatch(GameObject* object, Call call) {
    if (object == nullptr || !object->IsAlive() || !object->ActiveInHierarchy()) {
        return;
    }
    // Only the first live, enabled handler of the type is called. Returning right after the call
    // also means the component list is not read again once the handler may have changed it.
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        if (!component->IsAlive() || !component->IsEnabled()) {
            continue;
        }
        if (auto* handler = ComponentCast<H>(component)) {
            call(*handler);
            return;
        }
    }
}

} // namespace

EventSystem::EventSystem(Engine& engine) : m_engine(engine) {}

EventSystem& EventSystem::Of(Engine& engine) {
    // Reusing the stored system keeps the frame hook from being added twice, which would process
    // every touch twice a frame.
    if (auto* existing = engine.Services().Get<EventSystem>()) {
        return *existing;
    }
    // Input must be sampled before this system reads it, so its hook goes first.
    InputSystem::Of(engine);
    EventSystem& system = engine.Services().Emplace<EventSystem>(engine);
    engine.AddFrameHook(FramePhase::SampleInput, [&system] { system.Process(); });
    return system;
}

EventSystem& EventSystem::Current() {
    return Of(Engine::Require());
}

void EventSystem::SetEnabled(bool enabled) {
    // Open presses and drags are closed here because Process does nothing but drop ended pointers
    // while disabled, so their handlers would otherwise get no up or end-drag event.
    if (m_enabled && !enabled) {
        CancelAll();
    }
    m_enabled = enabled;
}

float EventSystem::DragThresholdPixels() const {
    // Millimetres become pixels through 25.4 mm per inch: 5 mm at 254 dpi is 50 pixels. The floor
    // of 1 matters when the result would be 0, since a finger that has not moved would then
    // already count as dragging.
    return std::max(1.0f, m_dragThresholdMm * Screen::Dpi() / 25.4f);
}

const PointerEventData* EventSystem::Pointer(int fingerId) const {
    const auto it = m_pointers.find(fingerId);
    return it == m_pointers.end() ? nullptr : &it->second.Data;
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
    const auto it = m_pointers.find(fingerId);
    // A spent touch hits nothing but still counts as over the UI, so losing the pressed object
    // does not hand the finger to whatever lies behind it.
    return it != m_pointers.end() && (it->second.Spent || it->second.Data.PointerCurrent.Get() != nullptr);
}

bool EventSystem::IsPointerOverUI() const {
    return std::any_of(m_pointers.begin(), m_pointers.end(), [](const auto& entry) {
        return entry.second.Spent || entry.second.Data.PointerCurrent.Get() != nullptr;
    });
}

bool EventSystem::TouchStartedOverUI(int fingerId) const {
    const PointerEventData* data = Pointer(fingerId);
    return data != nullptr && data->StartedOverUi;
}

bool EventSystem::IsScreenPointOverUI(Vector2 screenPoint) const {
    return UiSystem::Of(m_engine).Raycast(screenPoint).has_value();
}

void EventSystem::Raycast(PointerState& state) const {
    PointerEventData& data = state.Data;
    // Once the object under the initial touch is destroyed or inactive, the touch is spent until
    // it ends, so it cannot hit what appears in that place. During Begin's own hit test
    // StartedOverUi is still false, which keeps the unset DownOn from spending a new touch.
    if (!state.Spent && data.StartedOverUi) {
        const GameObject* downOn = state.DownOn.Get();
        state.Spent = downOn == nullptr || !downOn->ActiveInHierarchy();
    }
    if (state.Spent) {
        data.CurrentRaycast = UiRaycastHit{};
        data.PointerCurrent = nullptr;
        return;
    }
    const auto hit = UiSystem::Of(m_engine).Raycast(data.Position);
    data.CurrentRaycast = hit.value_or(UiRaycastHit{});
    data.PointerCurrent = hit ? hit->Target->GetGameObject() : nullptr;
}

void EventSystem::Process() {
    std::erase_if(m_pointers, [](const auto& entry) { return entry.second.Ended; });
    if (!m_enabled) {
        return;
    }
    // Hit tests read the layout of the last render phase's canvas update.
    const InputSystem& input = InputSystem::Of(m_engine);
    std::vector<int> seen;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        seen.push_back(touch.FingerId);
        auto it = m_pointers.find(touch.FingerId);
        const bool ending = touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
        if (it == m_pointers.end()) {
            // An unknown finger that is already ending has no press to close. Any other phase
            // starts one, so a finger held while the system is enabled again begins a new press.
            if (!ending) {
                Begin(touch);
            }
            continue;
        }
        if (touch.Phase == TouchPhase::Began) {
            // The finger id was reused without a reported lift, so the old press is cancelled,
            // without a click, before the new one starts.
            End(it->second, touch, true);
            m_pointers.erase(it);
            Begin(touch);
        } else if (ending) {
            End(it->second, touch, touch.Phase == TouchPhase::Canceled);
        } else {
            Move(it->second, touch);
        }
    }
    // A finger the input no longer reports was lost without a lift.
    for (auto& [fingerId, state] : m_pointers) {
        if (!state.Ended && std::find(seen.begin(), seen.end(), fingerId) == seen.end()) {
            Touch lost;
            lost.FingerId = fingerId;
            lost.Position = state.Data.Position;
            lost.Phase = TouchPhase::Canceled;
            End(state, lost, true);
        }
    }
}

void EventSystem::Begin(const Touch& touch) {
    PointerState& state = m_pointers[touch.FingerId];
    state = PointerState{};
    PointerEventData& data = state.Data;
    data.PointerId = touch.FingerId;
    data.Type = touch.Type;
    data.Position = touch.Position;
    data.PressPosition = touch.Position;
    Raycast(state);
    // These copies keep what the finger landed on; the current hit is replaced on each later move.
    data.PressRaycast = data.CurrentRaycast;
    data.StartedOverUi = data.PointerCurrent.Get() != nullptr;
    state.DownOn = data.PointerCurrent;
    data.EligibleForClick = true;

    GameObject* over = data.PointerCurrent.Get();
    GameObject* down = HandlerObject<PointerDownHandler>(over);
    // An object that handles only clicks still becomes the press target, so it can be clicked
    // without a down handler.
    data.PointerPress = down != nullptr ? down : HandlerObject<PointerClickHandler>(over);
    data.PointerDrag = HandlerObject<DragHandler>(over);
    Dispatch<PointerDownHandler>(down, [&](PointerDownHandler& handler) { handler.OnPointerDown(data); });
    Dispatch<InitializePotentialDragHandler>(
        data.PointerDrag.Get(),
        [&](InitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerState& state, const Touch& touch) {
    PointerEventData& data = state.Data;
    data.Delta = touch.Position - data.Position;
    data.Position = touch.Position;
    Raycast(state);
    GameObject* drag = data.PointerDrag.Get();
    if (drag == nullptr) {
        return;
    }
    // Distance is measured from the press position, not the last one, so a slow drag of many small
    // steps still crosses the threshold.
    if (!data.Dragging && Vector2::Distance(data.Position, data.PressPosition) >= DragThresholdPixels()) {
        data.Dragging = true;
        Dispatch<BeginDragHandler>(drag, [&](BeginDragHandler& handler) { handler.OnBeginDrag(data); });
    }
    if (!data.Dragging) {
        return;
    }
    // When the drag belongs to another object, such as a list around a button, the pressed one
    // gets its up event now and loses its click. If both are the same object the press survives,
    // and a click can still follow the drag.
    if (GameObject* press = data.PointerPress.Get(); press != nullptr && press != drag) {
        Dispatch<PointerUpHandler>(press, [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
        data.EligibleForClick = false;
        data.PointerPress = nullptr;
    }
    if (data.Delta.SqrMagnitude() > 0.0f) {
        // The receiver is read again because the handlers called above may have destroyed it.
        Dispatch<DragHandler>(data.PointerDrag.Get(), [&](DragHandler& handler) { handler.OnDrag(data); });
    }
}

void EventSystem::End(PointerState& state, const Touch& touch, bool canceled) {
    PointerEventData& data = state.Data;
    data.Delta = touch.Position - data.Position;
    data.Position = touch.Position;
    Raycast(state);
    state.Ended = true;
    GameObject* press = data.PointerPress.Get();
    Dispatch<PointerUpHandler>(press, [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
    // A click needs the lift to resolve to the pressed object. Sliding off and lifting elsewhere
    // gives none, while sliding back before the lift does. Up comes first, then click, then end of
    // drag.
    if (!canceled && data.EligibleForClick && press != nullptr &&
        HandlerObject<PointerClickHandler>(data.PointerCurrent.Get()) == press) {
        Dispatch<PointerClickHandler>(press,
                                      [&](PointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    if (data.Dragging) {
        Dispatch<EndDragHandler>(data.PointerDrag.Get(),
                                 [&](EndDragHandler& handler) { handler.OnEndDrag(data); });
    }
    // The pointer remains visible until the next Process, so its press and drag are cleared to
    // keep queries from reporting them as still active.
    data.Dragging = false;
    data.EligibleForClick = false;
    data.PointerPress = nullptr;
    data.PointerDrag = nullptr;
}

void EventSystem::CancelAll() {
    for (auto& [fingerId, state] : m_pointers) {
        if (!state.Ended) {
            Touch touch;
            touch.FingerId = fingerId;
            touch.Position = state.Data.Position;
            touch.Phase = TouchPhase::Canceled;
            End(state, touch, true);
        }
    }
    // Cleared after the loop because End only marks pointers and leaves the map's entries in place
    // while it is being walked.
    m_pointers.clear();
}

} // namespace platform
