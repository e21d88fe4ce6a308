#pragma once

#include "platform/scene/Component.h"
#include "services/IVPAnalyticsService.h"

#include <string_view>

// A service as a scene component: it registers itself with the dispatcher when created. When destroyed it
// withdraws its registration, so the dispatcher never calls into a component that is gone.
class AbstractVPAnalyticsService : public platform::Component, public IVPAnalyticsService {
public:
    static constexpr std::string_view SERVICE_ID = "AbstractInterface";

protected:
    void Awake() override;
    void OnDestroy() override;
};
