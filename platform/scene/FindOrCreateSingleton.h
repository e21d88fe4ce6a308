#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"

#include <string>
#include <string_view>

namespace platform {

// The lazy lookup of a scene singleton that may be asked for before any scene holds it: the object of that
// name, else a fresh instance of the template of that name, else a new empty object; then its T, added
// when missing. The object keeps the name, so the next lookup finds it again.
template <typename T>
T& FindOrCreateSingleton(std::string_view objectName) {
    GameObject* object = GameObject::Find(objectName);
    if (object == nullptr && TemplateLibrary::Has(objectName)) {
        object = Instantiate(objectName, Vector3::Zero(), Quaternion::Identity());
    }
    if (object == nullptr) {
        object = GameObject::Create(std::string(objectName));
    }
    object->SetName(std::string(objectName));
    T* component = object->GetComponent<T>();
    if (component == nullptr) {
        component = object->AddComponent<T>();
    }
    return *component;
}

} // namespace platform
