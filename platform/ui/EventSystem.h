#pragma once

#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/PointerEvents.h"

#include <map>
#include <optional>

namespace platform {

class Engine;

// Routes every finger of the engine's input to the UI: the topmost graphic that accepts hits decides
// which handlers (on it or its parents) get pointer down, up and click, and the drag events once the
// finger has moved past the drag threshold. Runs right after input sampling, before any Update.
class EventSystem {
public:
    // 10 pixels at 160 dots per inch.
    static constexpr float kDefaultDragThresholdMillimetres = 1.5875f;

    explicit EventSystem(Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Created on first use; processes input in the engine's input phase.
    static EventSystem& Of(Engine& engine);
    static EventSystem& Current();

    bool IsEnabled() const { return m_enabled; }
    // A disabled system ends running presses and drags and routes nothing.
    void SetEnabled(bool enabled);

    float DragThresholdMillimetres() const { return m_dragThresholdMm; }
    void SetDragThresholdMillimetres(float millimetres) { m_dragThresholdMm = millimetres; }
    // From the screen's DPI; at least one pixel.
    float DragThresholdPixels() const;

    // Whether the finger (down now, or lifted this frame) is over a graphic that accepts hits, or went
    // down on one that has gone since.
    bool IsPointerOverUI(int fingerId) const;
    // Any finger.
    bool IsPointerOverUI() const;
    // Whether the finger went down over the UI.
    bool TouchStartedOverUI(int fingerId) const;
    bool IsScreenPointOverUI(Vector2 screenPoint) const;
    // The pointer of a finger that is down (or lifted this frame), or null.
    const PointerEventData* Pointer(int fingerId) const;

    // Reads this frame's touches and dispatches their events.
    void Process();

    // The first enabled component implementing H on `start` or its parents (active objects only).
    template <class H>
    static H* FindHandler(GameObject* start);
    template <class H>
    static GameObject* HandlerObject(GameObject* start);

private:
    struct PointerState {
        PointerEventData Data;
        bool Ended = false;
        // The element the finger went down on went away (its handler hid its panel): the touch stays
        // its and over the UI until lifted, and reaches nothing that was beneath.
        bool Spent = false;
        Ref<GameObject> DownOn;
    };

    void Begin(const Touch& touch);
    void Move(PointerState& state, const Touch& touch);
    void End(PointerState& state, const Touch& touch, bool canceled);
    void Raycast(PointerState& state) const;
    void CancelAll();

    Engine& m_engine;
    std::map<int, PointerState> m_pointers;
    float m_dragThresholdMm = kDefaultDragThresholdMillimetres;
    bool m_enabled = true;
};

template <class H>
H* EventSystem::FindHandler(GameObject* start) {
    for (Transform* node = start != nullptr ? start->GetTransform() : nullptr; node != nullptr;
         node = node->Parent()) {
        GameObject* object = node->GetGameObject();
        if (!object->IsAlive() || !object->ActiveInHierarchy()) {
            continue;
        }
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->GetComponentAt(i);
            if (!component->IsAlive() || !component->IsEnabled()) {
                continue;
            }
            if (auto* handler = ComponentCast<H>(component)) {
                return handler;
            }
        }
    }
    return nullptr;
}

template <class H>
GameObject* EventSystem::HandlerObject(GameObject* start) {
    H* handler = FindHandler<H>(start);
    return handler != nullptr ? dynamic_cast<Component*>(handler)->GetGameObject() : nullptr;
}

} // namespace platform
