#pragma once

#include "buildings/Resource.h"

#include <string_view>

// The advisor and the deferred-alert scheduler as the economy's low-stock alerts reach them.
class ResourceAlertPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline ResourceAlertPort* Instance = nullptr;

    // The resource's low-stock tip sequence, the first time only.
    virtual void OnResourceDipped(Resource::AlertType alert) = 0;
    virtual void ClearAlert(Resource::AlertType alert) = 0;
    virtual void QueueAlertMessage(std::string_view message, bool warning, Resource::AlertType alert,
                                   float seconds) = 0;
    // An advisor-alert task of medium priority that calls Resource::AlertCallback once it fires; a second
    // registration while one waits is ignored.
    virtual void RegisterAlertCallback(float delay) = 0;
    virtual void RemoveAlertCallback() = 0;

protected:
    ~ResourceAlertPort() = default;
};
