#pragma once

#include "core/EntityType.h"
#include "core/Vector2i.h"
#include "support/Scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Building;
enum class WRPType : int32_t;
enum class ResourceType : int32_t;

namespace scenario {

// A patient player of a city past its tutorial. Each look at the city does the most useful thing the screen
// offers, through the player's gestures only: answers a dialog, welcomes the citizen at the gate, collects a
// bubble or a delivery, orders a reward truck, keeps power, food and road supplies up, makes room for the
// next citizen (a new building, an upgrade or an expansion zone, whichever is cheapest for a driveway),
// fights off the saucer, buys land with coins to spare, and otherwise waits.
class CityPlayer {
public:
    explicit CityPlayer(Scenario& scenario) : m_scenario(scenario) {}

    // One look and the gestures it leads to; what was done ("" when there was nothing to do).
    std::string Act();
    // The game-finished dialog is up.
    static bool GameFinished();

private:
    struct Step {
        // A building to upgrade, else a card type to place, else an expansion zone to buy.
        Building* upgrade = nullptr;
        EntityType place = EntityType::None;
        Building* zone = nullptr;
        // Coins per driveway gained, what the choice is weighed by; and the whole price in coins.
        int coins = 0;
        int price = 0;
    };

    std::string AnswerDialogs();
    std::string CloseTopDialog();
    void CloseShopAfterCancel();
    std::string FightSaucer();
    bool WelcomeCitizen();
    bool CollectOne();
    std::string Reconnect();
    bool TakeDelivery();
    std::string KeepSuppliesUp();
    std::string MakeRoom();
    std::string BuyLand();
    std::string Take(const Step& step, const std::string& why);

    std::optional<Step> CheapestUpgrade(WRPType role, ResourceType resource) const;
    std::optional<Step> CheapestNew(WRPType role, ResourceType resource) const;
    std::optional<Step> CheapestZone() const;
    bool Place(EntityType type);
    bool Upgrade(Building& building);
    bool Expand(Building& zone);
    std::optional<Vector2i> SiteFor(const Building& building) const;
    bool PutDown(Vector2i site);

    Scenario& m_scenario;
    // Card types that found no site, skipped until the city next grows.
    std::vector<EntityType> m_noSite;
    int m_noSiteAtPopulation = -1;
    bool m_landShort = false;
    // Buildings seen cut off from the city at the last look, and the sites where a building of a type was
    // left cut off, not offered again.
    std::vector<int64_t> m_cutOff;
    std::vector<std::pair<EntityType, Vector2i>> m_badSites;
    // Bubbles and trucks whose tap took nothing (under a panel the camera cannot clear), passed over for a
    // while so that one of them does not hold up the rest.
    std::vector<const void*> m_missed;
    int m_looks = 0;
    bool m_saucerMissed = false;
};

} // namespace scenario
