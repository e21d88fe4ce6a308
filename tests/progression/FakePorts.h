/*
 * Stands in for the HUD in tests: while a FakeHud lives it is the registered HudPort instance, and
 * each currency notice makes it store the balance that Currency holds at that moment.
 */
#pragma once

#include "progression/Currency.h"
#include "progression/HudPort.h"
#include "support/FakeFlyIn.h"

namespace progression_test {

// The HUD counters as they read the currency on its last change notices.
class FakeHud : public HudPort {
public:
    FakeHud() { Instance = this; }
    ~FakeHud() { Instance = nullptr; }
    FakeHud(const FakeHud&) = delete;
    FakeHud& operator=(const FakeHud&) = delete;

    void CurrencyChanged(CurrencyType currency, bool instant) override {
        const int balance = Currency::Instance != nullptr ? Currency::Instance->Balance(currency) : -1;
        if (currency == CurrencyType::Coins) {
            Coins = balance;
            CoinsInstant = instant;
        } else if (currency == CurrencyType::Gems) {
            Gems = balance;
            GemsInstant = instant;
        }
    }

    // -1 means no notice has come yet, or that one came while no Currency instance existed.
    int Coins = -1;
    int Gems = -1;
    bool CoinsInstant = false;
    bool GemsInstant = false;
};

using FakeFlyIn = support::FakeFlyIn;

} // namespace progression_test
