/*
 * Claims the scheduler's singleton slot on waking and releases it on destruction.
 */
#include "core/Scheduler.h"

#include "platform/scene/SingletonGuard.h"

void Scheduler::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "Scheduler");
}

void Scheduler::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}
