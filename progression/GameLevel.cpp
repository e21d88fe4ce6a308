/*
 * Reads a level's number from its object name and uses that number to fetch the level's cards.
 */
#include "progression/GameLevel.h"

#include "progression/DeliveryDatabase.h"

#include <charconv>

int GameLevel::Number() const {
    const std::string& name = GetName();
    int number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must parse: "12" gives 12, while "12a", an empty name or a number too large
    // for an int gives -1.
    if (error != std::errc() || end != name.data() + name.size())
        return -1;
    return number;
}

void GameLevel::Init() {
    m_levelCards.clear();
    if (DeliveryDatabase::Instance == nullptr)
        return;
    if (const std::vector<EntityType>* cards = DeliveryDatabase::Instance->GetLevelCards(Number()))
        m_levelCards = *cards;
}
