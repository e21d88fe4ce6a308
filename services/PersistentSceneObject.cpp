/*
 * Marks the object as surviving scene loads when it awakes.
 */
#include "services/PersistentSceneObject.h"

#include "platform/scene/GameObject.h"

void PersistentSceneObject::Awake() {
    platform::DontDestroyOnLoad(GetGameObject());
}
