#pragma once

// Whether the tutorial's first task is still introducing the city; the camera rig holds the player's
// zoom then. The goal manager implements it.
class TutorialIntroPort {
public:
    // Set while the implementing scene singleton lives; null reads as no tutorial intro.
    static inline TutorialIntroPort* Instance = nullptr;

    virtual bool IsTutorialIntro() const = 0;

protected:
    ~TutorialIntroPort() = default;
};
