/*
 * Turns text into an entity type, first by exact name and then by a looser parse, and draws random
 * orders of the rarity bands.
 */
#include "core/Entity.h"

#include "platform/math/Random.h"
#include "platform/scene/Log.h"

#include <string>

bool Entity::IsDefined(EntityType type) {
    return platform::EnumIsDefined(type);
}

EntityType Entity::GetEntityType(std::string_view text) {
    if (auto exact = platform::EnumFromName<EntityType>(text)) {
        return *exact;
    }
    // Stray spaces or a number: the type is clear, but the text was not written by the game.
    if (auto type = platform::EnumParse<EntityType>(text)) {
        // The type is still accepted; the warning only reports that the text was not an exact
        // member name.
        platform::Log::Warning(std::string("EntityType \"")
                                   .append(text)
                                   .append("\" read as ")
                                   .append(platform::EnumToString(*type)));
        return *type;
    }
    platform::Log::Error(std::string("bad EntityType: ").append(text));
    return kBadEntityType;
}

std::array<EntityRarity, 4> Entity::GetRaritiesInRandomOrder() {
    std::array<EntityRarity, 4> remaining = Rarities;
    std::array<EntityRarity, 4> result{};
    int remainingCount = static_cast<int>(remaining.size());
    for (EntityRarity& slot : result) {
        const int index = platform::Random::Range(0, remainingCount);
        slot = remaining[index];
        // Closing the gap keeps the bands not yet drawn at the front. If index 1 is drawn from 0,
        // 1, 2, 3, the array becomes 0, 2, 3, 3 and the count 3, so no band repeats.
        std::copy(remaining.begin() + index + 1, remaining.begin() + remainingCount,
                  remaining.begin() + index);
        --remainingCount;
    }
    return result;
}
