/*
 * Connects a component to its object, and through it to the world's delayed calls and the engine's
 * routine scheduler. Everything is reached through m_gameObject, which can be null, so methods
 * test it and fall back to null, an empty name, false or no action. Whether a component is active
 * is worked out on demand from its own flag, its lifetime and its object's activity.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace platform {

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return m_gameObject != nullptr ? m_gameObject->GetTransform() : nullptr;
}

const std::string& Component::GetName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kNoName;
    return m_gameObject != nullptr ? m_gameObject->GetName() : kNoName;
}

bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject != nullptr && m_gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // The order matters: the flag is stored first, then the hook updates caches that depend on it,
    // and only then does the world react. Without an object, the flag and hook are all that
    // happens.
    m_enabled = enabled;
    OnEffectiveStateChanged();
    if (m_gameObject != nullptr) {
        m_gameObject->OwningWorld().Refresh(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && IsAlive() && m_gameObject != nullptr && m_gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Comes before the activity test, which dereferences m_gameObject. The enabled flag is not
    // tested, so a disabled component on an active object can still start routines.
    if (m_gameObject == nullptr || !IsAlive()) {
        Log::Error("routine could not be started because its component is destroyed");
        return {};
    }
    if (!m_gameObject->ActiveInHierarchy()) {
        Log::Error("routine could not be started because the object '" + GetName() + "' is inactive");
        return {};
    }
    return m_gameObject->OwningWorld().GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle.IsValid()) {
        return;
    }
    // The search covers only this component's routines, so a handle from another component, or one
    // no longer listed, does nothing.
    auto it = std::find_if(m_routines.begin(), m_routines.end(),
                           [&](const detail::RoutineState* state) { return state->Id == handle.Id; });
    if (it != m_routines.end()) {
        (*it)->Scheduler->Stop(**it);
    }
}

void Component::StopAllRoutines() {
    if (m_gameObject != nullptr && !m_routines.empty()) {
        m_gameObject->OwningWorld().GetEngine().Routines().StopAll(*this);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle.IsValid() &&
           std::any_of(m_routines.begin(), m_routines.end(),
                       [&](const detail::RoutineState* state) { return state->Id == handle.Id; });
}

// A rate of 0 is what Invoke passes for a single call; repeating calls come through
// ScheduleRepeatingInvoke, which insists on a positive rate.
void Component::ScheduleInvoke(const detail::MethodKey& key, detail::InvokeThunk thunk, float delay,
                               float rate) {
    if (m_gameObject != nullptr) {
        m_gameObject->OwningWorld().ScheduleInvoke(*this, key, thunk, delay, rate);
    }
}

void Component::ScheduleRepeatingInvoke(const detail::MethodKey& key, detail::InvokeThunk thunk, float delay,
                                        float rate) {
    // Written as a negated comparison so that NaN is rejected along with 0 and negative rates.
    if (!(rate > 0.0f)) {
        Log::Error("InvokeRepeating on '" + GetName() + "' needs a repeat rate above 0");
        return;
    }
    ScheduleInvoke(key, thunk, delay, rate);
}

void Component::CancelInvokeKey(const detail::MethodKey& key) {
    if (m_gameObject != nullptr) {
        m_gameObject->OwningWorld().CancelInvoke(*this, key);
    }
}

bool Component::IsInvokingKey(const detail::MethodKey& key) const {
    return m_gameObject != nullptr && m_gameObject->OwningWorld().IsInvoking(*this, key);
}

// Drops this component's delayed calls whatever their method, where CancelInvokeKey drops those of
// one method.
void Component::CancelInvoke() {
    if (m_gameObject != nullptr) {
        m_gameObject->OwningWorld().CancelAllInvokes(*this);
    }
}

} // namespace platform
