#pragma once

#include "hud/ScreenOrientation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

// Watches the screen's aspect and announces every turn between portrait and landscape. State is class-wide
// for the whole run; one controller in the main scene drives it.
class OrientationController : public platform::Component {
public:
    static inline ScreenOrientation m_currentOrientation = ScreenOrientation::Portrait;
    static inline platform::Event<ScreenOrientation> OnOrientationChanged;

    // From the screen now: wider than high is LandscapeLeft, anything else Portrait.
    static ScreenOrientation GetOrientation();
    // Landscape either way round.
    static bool IsLandscape();

protected:
    void Awake() override;
    void Update() override;
};
