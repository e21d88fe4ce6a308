/*
 * Answers from global state on each call, keeping nothing; the session must exist for IsPlayable.
 */
#include "vehicles/CitySession.h"

#include "core/Session.h"
#include "services/GameTime.h"

double CitySession::LifeTimeNow() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
}

bool CitySession::IsPlayable() {
    return !Session::Current().IsTitleScreen() && !Session::Current().IsGameIntro();
}
