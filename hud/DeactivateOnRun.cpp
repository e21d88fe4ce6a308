/*
 * Switches its own object off as soon as it wakes.
 */
#include "hud/DeactivateOnRun.h"

#include "platform/scene/GameObject.h"

void DeactivateOnRun::Awake() {
    GetGameObject()->SetActive(false);
}
