#pragma once

// What the vehicle managers read of the running city, safe to ask before its clock exists.
class CitySession {
public:
    // The city's age in seconds; 0 while there is no game clock.
    static double LifeTimeNow();
    // A city is on screen and played: neither the title screen nor the intro.
    static bool IsPlayable();
};
