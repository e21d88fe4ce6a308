#pragma once

#include "platform/scene/Component.h"

// Switches off, at run time, an object that serves only while the scene is being authored.
class DeactivateOnRun : public platform::Component {
protected:
    void Awake() override;
};
