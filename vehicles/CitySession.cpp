#include "vehicles/CitySession.h"

#include "core/Game.h"
#include "core/GameTime.h"

double CitySession::LifeTimeNow() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
}

bool CitySession::IsPlayable() {
    return !Game::State.IsTitleScreen() && !Game::State.IsGameIntro();
}
