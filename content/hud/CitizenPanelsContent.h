#pragma once

namespace platform {
class Image;
class RectTransform;
} // namespace platform
class HUDCitizenLeaving;
class HUDHappinessAlert;
class HUDNextCitizen;
struct HUDSprites;

// The insides of the citizen panels of the HUD. Each call fills a panel whose object is still inactive, so
// that its component wakes with every reference set.
struct CitizenPanelsContent {
    // Countdown, bar and icon of the next-citizen panel; a tap opens the population dialog.
    static void DressNextCitizen(HUDNextCitizen& panel, platform::RectTransform& rect,
                                 const HUDSprites& sprites);
    // Citizen, countdown, needs and flashing frame of the leaving panel; a tap opens the citizen's thoughts.
    static void DressCitizenLeaving(HUDCitizenLeaving& panel, platform::RectTransform& rect,
                                    const HUDSprites& sprites);
    // The blinking alert beside the happiness meter, which also sizes the meter's fill.
    static HUDHappinessAlert* AddHappinessAlert(platform::RectTransform& meter, platform::Image& fill);
};
