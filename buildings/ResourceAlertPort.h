#pragma once

#include "buildings/Resource.h"
#include "platform/scene/Port.h"

#include <string_view>

// The advisor and the deferred-alert scheduler as the economy's low-stock alerts reach them.
class ResourceAlertPort : public platform::Port<ResourceAlertPort> {
public:
    // The resource's low-stock tip sequence, the first time only.
    virtual void OnResourceDipped(Resource::AlertType /*alert*/) {}
    virtual void ClearAlert(Resource::AlertType /*alert*/) {}
    virtual void QueueAlertMessage(std::string_view /*message*/, bool /*warning*/,
                                   Resource::AlertType /*alert*/, float /*seconds*/) {}
    // An advisor-alert task of medium priority that calls Resource::AlertCallback once it fires; a second
    // registration while one waits is ignored.
    virtual void RegisterAlertCallback(float /*delay*/) {}
    virtual void RemoveAlertCallback() {}

protected:
    ~ResourceAlertPort() = default;
};
