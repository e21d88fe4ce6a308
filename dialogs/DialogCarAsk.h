#pragma once

class Vehicle;

// The citizen waiting at the gate. Until the entry dialog with its reveal is built, a tap on the front car
// accepts the citizen at once when the city can take them: the advisor may refuse, the price is paid in
// coins, and the car drives into the city to commute.
class DialogCarAsk {
public:
    enum class Answer { Accepted, Refused, TooDear, NotACitizen };

    static Answer Show(Vehicle& car);
};
