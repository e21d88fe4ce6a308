/*
 * Checks as a table when the collect icon over a vehicle is visible. Each row starts from a state
 * in which the icon shows, changes what the row is about and passes the result to
 * CollectComponent::IsIconVisible, which needs no scene or vehicle.
 */
#include "vehicles/CollectComponent.h"

#include <gtest/gtest.h>

namespace {

using Kind = CollectComponent::VehicleKind;
using Gate = CollectComponent::FirstGoalGate;
using State = CollectComponent::IconState;

// Fields not set here keep their defaults, and those defaults must leave the icon visible for the
// rows to mean anything.
State Ready(Kind kind) {
    State state;
    state.Kind = kind;
    state.ReadyToCollect = true;
    state.Parked = true;
    return state;
}

// Returns a changed copy of the ready state, so rows cannot affect each other.
template <typename Change>
State With(Kind kind, Change change) {
    State state = Ready(kind);
    change(state);
    return state;
}

TEST(CollectIconTest, TheIconShowsOnlyWhereATapMakesSense) {
    struct Case {
        const char* Name;
        State Input;
        bool Visible;
    };
    // Most rows change one field, so a hidden icon can be put down to that field. The same field
    // can count for one kind and not for another: Parked = false hides a delivery truck but not an
    // advert truck, and the acceptance dialog hides a queued car but not a truck.
    const Case cases[] = {
        {"front car at the gate", Ready(Kind::QueuedCar), true},
        {"car behind the front", With(Kind::QueuedCar, [](State& s) { s.QueuePosition = 1; }), false},
        {"sent away or accepted", With(Kind::QueuedCar, [](State& s) { s.ReadyToCollect = false; }), false},
        {"car still on the highway", With(Kind::QueuedCar, [](State& s) { s.OnHighway = true; }), false},
        {"a building being edited", With(Kind::QueuedCar, [](State& s) { s.EditingBuilding = true; }), false},
        {"acceptance dialog open", With(Kind::QueuedCar, [](State& s) { s.CarAskOnScreen = true; }), false},
        {"first goal starting", With(Kind::QueuedCar, [](State& s) { s.Gate = Gate::Starting; }), false},
        {"first goal in progress", With(Kind::QueuedCar, [](State& s) { s.Gate = Gate::InProgress; }), true},
        {"first goal described",
         With(Kind::QueuedCar,
              [](State& s) {
                  // The description hides the icon only while the goal is in progress; the next
                  // row sets the same flag with the goal complete and the icon stays.
                  s.Gate = Gate::InProgress;
                  s.GoalDescriptionOnScreen = true;
              }),
         false},
        {"first goal complete",
         With(Kind::QueuedCar,
              [](State& s) {
                  s.Gate = Gate::Complete;
                  s.GoalDescriptionOnScreen = true;
              }),
         true},
        {"truck parked in its bay", Ready(Kind::DeliveryTruck), true},
        {"truck still driving in", With(Kind::DeliveryTruck, [](State& s) { s.Parked = false; }), false},
        {"reveal dialog open", With(Kind::DeliveryTruck, [](State& s) { s.TruckDialogOnScreen = true; }),
         false},
        {"truck on the highway", With(Kind::DeliveryTruck, [](State& s) { s.OnHighway = true; }), false},
        {"advert truck wandering", With(Kind::AdWatchTruck, [](State& s) { s.Parked = false; }), true},
        {"advert truck, dialog open",
         With(Kind::AdWatchTruck, [](State& s) { s.TruckDialogOnScreen = true; }), false},
        {"truck ignores the acceptance dialog",
         With(Kind::DeliveryTruck, [](State& s) { s.CarAskOnScreen = true; }), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectComponent::IsIconVisible(c.Input), c.Visible) << c.Name;
    }
}

} // namespace
