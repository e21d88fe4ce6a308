#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"

// The place of an advert-reward truck. This game sends none: every request is refused. A scene singleton.
class SpawnerAdWatchDeliveries
    : public platform::SceneSingleton<SpawnerAdWatchDeliveries, platform::Component> {
public:
    int m_startAtGameLevel = 3;

    bool Request() { return false; }
};
