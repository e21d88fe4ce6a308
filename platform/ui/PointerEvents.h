#pragma once

#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiSystem.h"

namespace platform {

class GameObject;

// One finger as the UI sees it, handed to every pointer handler.
struct PointerEventData {
    int PointerId = 0;
    TouchType Type = TouchType::Direct;
    // Screen pixels, origin bottom-left.
    Vector2 Position;
    // Movement since the previous frame.
    Vector2 Delta;
    Vector2 PressPosition;
    // What the finger is over now, and what it went down on.
    UiRaycastHit CurrentRaycast;
    UiRaycastHit PressRaycast;
    Ref<GameObject> PointerCurrent;
    // The object that took the press (a down or click handler), and the one that takes drags.
    Ref<GameObject> PointerPress;
    Ref<GameObject> PointerDrag;
    bool Dragging = false;
    // Cleared when a drag starts on an object other than the pressed one.
    bool EligibleForClick = false;
    bool StartedOverUi = false;
};

// Components receive pointer events by implementing these.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

// Sent to the drag handler when a finger goes down on it, before any drag.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

} // namespace platform
