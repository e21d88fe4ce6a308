/*
 * Checks that ten manager types each allow one instance at a time. Each type is paired with the
 * warning expected when a second one is created, and one shared helper runs the same check on
 * every pair.
 */
#include "buildings/Resource.h"
#include "dialogs/UIShop.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "platform/scene/Log.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "progression/ShopDatabase.h"
#include "services/Analytics.h"
#include "support/SingletonCases.h"
#include "vehicles/CommuteManager.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using test_support::Case;

TEST(SingletonGuardTest, ASecondManagerWarnsDestroysItselfAndTheFirstClearsInstanceOnDestruction) {
    // The warnings are provoked on purpose, so the console stays quiet during the loop and is
    // switched back on at the end for the tests that follow.
    platform::Log::SetConsoleEnabled(false);
    // CardManager's text starts with a bracketed name and the others do not, so the wording cannot
    // be derived from the type alone.
    const std::vector<test_support::SingletonCase> cases = {
        Case<Currency>("attempted to create more than one Currency instance"),
        Case<GoalManager>("attempted to create more than one GoalManager instance"),
        Case<CardManager>("[CardManager] attempted to create more than one CardManager instance"),
        Case<UIShop>("attempted to create more than one UIShop instance"),
        Case<HUDAssistant>("attempted to create more than one HUDAssistant instance"),
        Case<UIController>("attempted to create more than one UIController instance"),
        Case<Resource>("attempted to create more than one Resource instance"),
        Case<CommuteManager>("attempted to create more than one CommuteManager instance"),
        Case<Analytics>("attempted to create more than one Analytics instance"),
        Case<ShopDatabase>("attempted to create more than one ShopDatabase instance"),
    };
    for (const test_support::SingletonCase& c : cases) {
        test_support::ExpectOneInstance(c);
    }
    platform::Log::SetConsoleEnabled(true);
}

} // namespace
