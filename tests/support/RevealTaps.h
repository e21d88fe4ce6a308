#pragma once

#include "dialogs/DialogRevealCards.h"
#include "support/Scenario.h"

namespace scenario {

// Frames between two taps: past the reveal's 0.2 s debounce.
constexpr int kRevealTapGap = 15;

// A player's tap on the open card reveal: it lands the flying card, or sends out the next one, or closes
// the dialog after the last. Ignored while the truck drives in, the choice panel is up, or within 0.2 s of
// the last accepted tap.
inline void TapReveal(Scenario& scenario) {
    scenario.RunFrameCalling([] { DialogRevealCards::Instance->OnCardClicked(); });
    scenario.RunFrames(kRevealTapGap - 1);
}

// Deals the open delivery to its end as a player does, one tap every kRevealTapGap frames and, when the last
// card offers a choice, picking `choice` (0 the last item, 1 its alternative). True once the delivery has
// been credited and the dialog closes.
inline bool TakeWholeDelivery(Scenario& scenario, int choice = 0) {
    DialogRevealCards& reveal = *DialogRevealCards::Instance;
    for (int tap = 0; tap < 200 && reveal.IsOwed(); ++tap) {
        if (reveal.IsChoiceOpen()) {
            scenario.RunFrameCalling([&reveal, choice] { reveal.OnCardSelected(choice); });
            scenario.RunFrames(kRevealTapGap - 1);
        } else {
            TapReveal(scenario);
        }
    }
    return !reveal.IsOwed();
}

} // namespace scenario
