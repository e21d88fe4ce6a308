#pragma once

#include "platform/scene/Port.h"

// Whether the tutorial's first task is still introducing the city; the camera rig holds the player's
// zoom then. The goal manager implements it.
class TutorialIntroPort : public platform::Port<TutorialIntroPort> {
public:
    virtual bool IsTutorialIntro() const { return false; }

protected:
    ~TutorialIntroPort() = default;
};
