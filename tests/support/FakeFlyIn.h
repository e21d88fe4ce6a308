/*
 * Stands in for the fly-in port by queuing what it is handed instead of animating it. The Deploy
 * overloads and DeployCards append to one shared list, which the totals and LastCard read while
 * the flights are still pending. LandAll empties that list and passes the amounts on to the model
 * singletons, so check pending flights before calling it.
 */
#pragma once

#include "buildings/Resource.h"
#include "buildings/ResourcesGainedPort.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"

#include <vector>

namespace support {

// A fly-in whose icons land only when the test says so; registered as the port while it lives.
class FakeFlyIn : public ResourcesGainedPort {
public:
    // Exactly one of the three kinds is set.
    struct Flight {
        ResourceType Resource = ResourceType::None;
        CurrencyType Currency = CurrencyType::None;
        EntityType Card = EntityType::None;
        int Amount = 0;
        // Kept only for tests to compare; null for cards, which have no HUD target.
        platform::Transform* Target = nullptr;
        bool Animate = false;
    };

    FakeFlyIn() { Instance = this; }
    ~FakeFlyIn() {
        // A fake built later may have taken over the port, and destroying this one must not
        // unregister it.
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    FakeFlyIn(const FakeFlyIn&) = delete;
    FakeFlyIn& operator=(const FakeFlyIn&) = delete;

    bool Deploy(ResourceType resource, int amount, platform::Vector3, platform::Transform* hudElement,
                bool) override {
        Flights.push_back({resource, CurrencyType::None, EntityType::None, amount, hudElement, false});
        return true;
    }
    bool Deploy(CurrencyType currency, int amount, platform::Vector3, platform::Transform* hudElement,
                const std::vector<platform::SpritePtr>&, bool animate) override {
        Flights.push_back({ResourceType::None, currency, EntityType::None, amount, hudElement, animate});
        return true;
    }
    bool DeployCards(EntityType cardType, int count, platform::Vector3) override {
        Flights.push_back({ResourceType::None, CurrencyType::None, cardType, count, nullptr, false});
        return true;
    }
    // Pending flights are dropped without landing, so their amounts never reach the model.
    void Reset() override { Flights.clear(); }

    // Sums pending flights only: 5 and 3 of one currency plus 2 cards gives 8. Passing None would
    // add up the resource and card flights instead.
    int Total(CurrencyType currency) const {
        int total = 0;
        for (const Flight& flight : Flights) {
            total += flight.Currency == currency ? flight.Amount : 0;
        }
        return total;
    }
    int TotalCards() const {
        int total = 0;
        for (const Flight& flight : Flights) {
            total += flight.Card != EntityType::None ? flight.Amount : 0;
        }
        return total;
    }
    EntityType LastCard() const {
        for (auto it = Flights.rbegin(); it != Flights.rend(); ++it) {
            if (it->Card != EntityType::None) {
                return it->Card;
            }
        }
        return EntityType::None;
    }

    // Lands every flight in hand-in order, reporting each to the model as the real fly-in does.
    void LandAll() {
        // Moved to a local first, so a Deploy triggered by an arrival joins the next landing
        // rather than changing the list being looped over.
        const std::vector<Flight> landing = std::move(Flights);
        Flights.clear();
        for (const Flight& flight : landing) {
            // A flight whose singleton is null matches no branch and is lost, as the list is
            // already emptied.
            if (flight.Resource != ResourceType::None && Resource::Instance != nullptr) {
                Resource::Instance->Arrive(flight.Resource, flight.Amount);
            } else if (flight.Currency != CurrencyType::None && Currency::Instance != nullptr) {
                Currency::Instance->Arrive(flight.Amount, flight.Currency);
            } else if (flight.Card != EntityType::None && CardManager::Instance != nullptr) {
                CardManager::Instance->CardsArrived(flight.Card, flight.Amount);
            }
        }
    }

    std::vector<Flight> Flights;
};

} // namespace support
