/*
 * Passes six menu and HUD singletons through one shared check, each paired with the warning text
 * expected for a second copy.
 */
#include "dialogs/PermissionDenied.h"
#include "game/UITitleScreen.h"
#include "hud/HUDQualitySetting.h"
#include "hud/UIBackground.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/scene/Log.h"
#include "support/SingletonCases.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using test_support::Case;

TEST(MenuSingletonTest, SecondCopyWarnsAndDestroysItselfAndDestructionClearsInstance) {
    // Another singleton joins the check with one more line here. The text spells out the class
    // name itself, so renaming a class means changing both halves of its entry.
    const std::vector<test_support::SingletonCase> cases = {
        Case<UIController>("attempted to create more than one UIController instance"),
        Case<UIBackground>("attempted to create more than one UIBackground instance"),
        Case<UIMessage>("attempted to create more than one UIMessage instance"),
        Case<PermissionDenied>("attempted to create more than one PermissionDenied instance"),
        Case<UITitleScreen>("attempted to create more than one UITitleScreen instance"),
        Case<HUDQualitySetting>("attempted to create more than one HUDQualitySetting instance"),
    };
    for (const test_support::SingletonCase& c : cases) {
        test_support::ExpectOneInstance(c);
    }
}

} // namespace
