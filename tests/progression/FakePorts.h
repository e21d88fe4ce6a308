#pragma once

#include "buildings/ResourcesGainedPort.h"
#include "progression/HudPort.h"

#include <vector>

namespace progression_test {

// The HUD counters as the currency last set them.
class FakeHud : public HudPort {
public:
    FakeHud() { Instance = this; }
    ~FakeHud() { Instance = nullptr; }
    FakeHud(const FakeHud&) = delete;
    FakeHud& operator=(const FakeHud&) = delete;

    void SetHUDMode(int, bool) override {}
    void SetCoins(int amount, bool instant) override {
        Coins = amount;
        CoinsInstant = instant;
    }
    void SetGems(int amount, bool instant) override {
        Gems = amount;
        GemsInstant = instant;
    }
    void EnableGoalButton(bool) override {}

    int Coins = -1;
    int Gems = -1;
    bool CoinsInstant = false;
    bool GemsInstant = false;
};

// A fly-in whose icons land only when the test says so.
class FakeFlyIn : public ResourcesGainedPort {
public:
    struct Flight {
        CurrencyType Currency = CurrencyType::None;
        int Amount = 0;
        platform::Transform* Target = nullptr;
        bool Animate = false;
    };
    struct CardFlight {
        EntityType Type = EntityType::None;
        int Count = 0;
    };

    FakeFlyIn() { Instance = this; }
    ~FakeFlyIn() { Instance = nullptr; }
    FakeFlyIn(const FakeFlyIn&) = delete;
    FakeFlyIn& operator=(const FakeFlyIn&) = delete;

    void Deploy(ResourceType, int, platform::Vector3, platform::Transform*, bool) override {}
    void Deploy(CurrencyType currency, int amount, platform::Vector3, platform::Transform* hudElement,
                const std::vector<platform::SpritePtr>&, bool animate) override {
        Flights.push_back({currency, amount, hudElement, animate});
    }
    void DeployCards(EntityType cardType, int count, platform::Vector3) override {
        Cards.push_back({cardType, count});
    }
    int GetRemainingResource(ResourceType) const override { return 0; }
    int GetRemainingCurrency(CurrencyType currencyType) const override {
        int total = 0;
        for (const Flight& flight : Flights) {
            total += flight.Currency == currencyType ? flight.Amount : 0;
        }
        return total;
    }
    EntityType GetRemainingTruck(int) const override { return EntityType::None; }
    void Reset() override { Flights.clear(); }

    std::vector<Flight> Flights;
    std::vector<CardFlight> Cards;
};

} // namespace progression_test
