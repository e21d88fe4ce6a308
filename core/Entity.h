/*
 * Sorts entity types into categories at compile time and tells which categories a type belongs to.
 * Fixed arrays are built from runs of consecutive enum values, joined into larger ones and then
 * published by the struct under category names. Each category test searches one published table,
 * so a table and its test cannot disagree, and one type can belong to several categories.
 * Everything rests on the numbering of EntityType: after members are inserted or renumbered there,
 * the run lengths here must be checked.
 */
#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace EntityTables {

// N consecutive members starting at `first`: the tables are written as runs such as House1-6.
template <size_t N>
constexpr std::array<EntityType, N> Run(EntityType first) {
    std::array<EntityType, N> run{};
    for (size_t i = 0; i < N; ++i) {
        // The cast does not check that the number names a member. Run<3> from Service1 gives that
        // member's number plus 0, 1 and 2, so N must equal the length of an unbroken run in the
        // enum.
        run[i] = static_cast<EntityType>(static_cast<int32_t>(first) + static_cast<int32_t>(i));
    }
    return run;
}

// Joins the arrays in argument order without sorting them or removing duplicates, so a type
// present in two parts would appear twice. At least one part is required, because a fold over +
// has no value for an empty pack.
template <size_t... Sizes>
constexpr std::array<EntityType, (Sizes + ...)> Concat(const std::array<EntityType, Sizes>&... parts) {
    std::array<EntityType, (Sizes + ...)> table{};
    // The comma fold works from left to right and moves next on after each copy, so every part
    // begins where the one before it ended. For the three workplace runs of four, the copies start
    // at 0, 4 and 8.
    size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), table.begin() + next), next += parts.size()), ...);
    return table;
}

// A linear search, so the table needs no particular order and can keep the one its readers iterate
// in. The cost grows with the table, up to 130 comparisons for VehicleTypes.
constexpr bool Contains(std::span<const EntityType> table, EntityType type) {
    return std::find(table.begin(), table.end(), type) != table.end();
}

// The run lengths are written by hand. One that is too small leaves the last members out of every
// table and test built on the run, and one that is too large takes in the numbers that follow.
// Neither is reported when compiling.
inline constexpr auto kHouses = Run<6>(EntityType::House1);
inline constexpr auto kWorkplacePower = Run<4>(EntityType::WorkplacePower1);
inline constexpr auto kWorkplaceFood = Run<4>(EntityType::WorkplaceFood1);
inline constexpr auto kWorkplaceRoad = Run<4>(EntityType::WorkplaceRoad1);
inline constexpr auto kRecreation = Run<6>(EntityType::Recreation1);
inline constexpr auto kServices = Run<3>(EntityType::Service1);
inline constexpr auto kDecorations = Run<11>(EntityType::Decoration1);
inline constexpr auto kAttractions = Run<6>(EntityType::Attraction1);
inline constexpr auto kFarms = Run<18>(EntityType::FarmA);
inline constexpr std::array<EntityType, 2> kParking = {EntityType::AutoDeliveryParkingPlusLand,
                                                       EntityType::RewardDeliveryParking};
// An array even for a single type, because Concat accepts only arrays.
inline constexpr std::array<EntityType, 1> kGapTile = {EntityType::GapTile};
inline constexpr auto kWorkplaces = Concat(kWorkplacePower, kWorkplaceFood, kWorkplaceRoad);
// One run for each rarity band. GetCarRarityType finds a car's band by the run that holds it, so
// these lengths also set the rarities.
inline constexpr auto kCarsR0 = Run<85>(EntityType::Citizen0_1);
inline constexpr auto kCarsR1 = Run<20>(EntityType::Citizen1_1);
inline constexpr auto kCarsR2 = Run<10>(EntityType::Citizen2_1);
inline constexpr auto kCarsR3 = Run<5>(EntityType::Citizen3_1);
// Joined in band order: indexes 0 to 84 hold R0, 85 to 104 R1, 105 to 114 R2 and 115 to 119 R3.
inline constexpr auto kCars = Concat(kCarsR0, kCarsR1, kCarsR2, kCarsR3);
inline constexpr auto kRewardTrucks = Run<5>(EntityType::DeliveryTruckReward1);
inline constexpr auto kTutorialTrucks = Run<3>(EntityType::DeliveryTruckTutorial1);
inline constexpr std::array<EntityType, 2> kAutoAndAdWatchTrucks = {EntityType::DeliveryTruckAuto,
                                                                    EntityType::DeliveryTruckAdWatch};
// The automatic and ad-watch trucks stand between the reward and tutorial trucks, so
// RewardDeliveryTruckTypes is no single slice of this table and is joined separately.
inline constexpr auto kDeliveryTrucks = Concat(kRewardTrucks, kAutoAndAdWatchTrucks, kTutorialTrucks);

} // namespace EntityTables

// The fixed category tables of entity types. Other systems iterate some tables, so each keeps its order.
struct Entity {
    // These 65 types are the 44 of CardBuildingTypes followed by the 21 of SpecialBuildingTypes. A
    // new building group has to be added here as well as to one of those two to keep that split.
    static constexpr auto BuildingTypes =
        EntityTables::Concat(EntityTables::kHouses, EntityTables::kWorkplaces, EntityTables::kRecreation,
                             EntityTables::kServices, EntityTables::kDecorations, EntityTables::kAttractions,
                             EntityTables::kFarms, EntityTables::kGapTile, EntityTables::kParking);
    static constexpr auto RoadTypes = EntityTables::Run<8>(EntityType::RoadStraight);
    // Workplaces come first here, while BuildingTypes starts with houses, so an index into one
    // table means nothing in the other.
    static constexpr auto CommuteBuildingTypes =
        EntityTables::Concat(EntityTables::kWorkplaces, EntityTables::kHouses, EntityTables::kRecreation);
    // The six attractions are added at the end, so the first 24 entries match
    // CommuteBuildingTypes.
    static constexpr auto ProductionBuildingTypes =
        EntityTables::Concat(EntityTables::kWorkplaces, EntityTables::kHouses, EntityTables::kRecreation,
                             EntityTables::kAttractions);
    static constexpr auto CardBuildingTypes =
        EntityTables::Concat(EntityTables::kHouses, EntityTables::kWorkplaces, EntityTables::kRecreation,
                             EntityTables::kServices, EntityTables::kDecorations, EntityTables::kAttractions);
    static constexpr auto HouseBuildingTypes = EntityTables::kHouses;
    static constexpr auto WorkplaceBuildingTypes = EntityTables::kWorkplaces;
    static constexpr auto WorkplacePowerBuildingTypes = EntityTables::kWorkplacePower;
    static constexpr auto WorkplaceFoodBuildingTypes = EntityTables::kWorkplaceFood;
    static constexpr auto WorkplaceRoadsBuildingTypes = EntityTables::kWorkplaceRoad;
    static constexpr auto RecreationBuildingTypes = EntityTables::kRecreation;
    static constexpr auto DecorationBuildingTypes = EntityTables::kDecorations;
    static constexpr auto AttractionBuildingTypes = EntityTables::kAttractions;
    static constexpr auto ServiceBuildingTypes = EntityTables::kServices;
    static constexpr auto SpecialBuildingTypes =
        EntityTables::Concat(EntityTables::kFarms, EntityTables::kGapTile, EntityTables::kParking);
    static constexpr auto ExpansionTypes = EntityTables::kFarms;
    static constexpr auto ParkingBuildingTypes = EntityTables::kParking;
    // The 120 cars come first and the 10 delivery trucks after them.
    static constexpr auto VehicleTypes =
        EntityTables::Concat(EntityTables::kCars, EntityTables::kDeliveryTrucks);
    static constexpr auto CarTypes = EntityTables::kCars;
    static constexpr auto CarTypesR0 = EntityTables::kCarsR0;
    static constexpr auto CarTypesR1 = EntityTables::kCarsR1;
    static constexpr auto CarTypesR2 = EntityTables::kCarsR2;
    static constexpr auto CarTypesR3 = EntityTables::kCarsR3;
    static constexpr auto DeliveryTruckTypes = EntityTables::kDeliveryTrucks;
    // Holds eight of the ten delivery trucks; DeliveryTruckAuto and DeliveryTruckAdWatch are left
    // out, so IsRewardDeliveryTruck is false for them.
    static constexpr auto RewardDeliveryTruckTypes =
        EntityTables::Concat(EntityTables::kRewardTrucks, EntityTables::kTutorialTrucks);
    static constexpr auto GizmoTypes = EntityTables::Run<6>(EntityType::Gizmo1);
    static constexpr std::array<EntityType, 3> CurrencyTypes = {
        EntityType::CurrencyCoins, EntityType::CurrencyGems, EntityType::CurrencyExpansionCards};

    // None is left out, so iterating this table visits real bands only. GetRaritiesInRandomOrder
    // starts from a copy of it.
    static constexpr std::array<EntityRarity, 4> Rarities = {EntityRarity::Rarity0, EntityRarity::Rarity1,
                                                             EntityRarity::Rarity2, EntityRarity::Rarity3};

    // The value GetEntityType returns for a text that names no member; it is no member itself.
    static constexpr EntityType kBadEntityType = static_cast<EntityType>(-999);

    // A type outside the table just gives false, as in the other category tests, so the
    // kBadEntityType result of a failed parse can be passed without a check beforehand.
    static constexpr bool IsBuilding(EntityType type) { return EntityTables::Contains(BuildingTypes, type); }
    static constexpr bool IsRoad(EntityType type) { return EntityTables::Contains(RoadTypes, type); }
    static constexpr bool IsCommuteBuilding(EntityType type) {
        return EntityTables::Contains(CommuteBuildingTypes, type);
    }
    static constexpr bool IsProductionBuilding(EntityType type) {
        return EntityTables::Contains(ProductionBuildingTypes, type);
    }
    static constexpr bool IsCardBuilding(EntityType type) {
        return EntityTables::Contains(CardBuildingTypes, type);
    }
    static constexpr bool IsHouseBuilding(EntityType type) {
        return EntityTables::Contains(HouseBuildingTypes, type);
    }
    static constexpr bool IsWorkplaceBuilding(EntityType type) {
        return EntityTables::Contains(WorkplaceBuildingTypes, type);
    }
    static constexpr bool IsWorkplacePowerBuilding(EntityType type) {
        return EntityTables::Contains(WorkplacePowerBuildingTypes, type);
    }
    static constexpr bool IsWorkplaceFoodBuilding(EntityType type) {
        return EntityTables::Contains(WorkplaceFoodBuildingTypes, type);
    }
    static constexpr bool IsWorkplaceRoadsBuilding(EntityType type) {
        return EntityTables::Contains(WorkplaceRoadsBuildingTypes, type);
    }
    static constexpr bool IsRecreationBuilding(EntityType type) {
        return EntityTables::Contains(RecreationBuildingTypes, type);
    }
    static constexpr bool IsDecorationBuilding(EntityType type) {
        return EntityTables::Contains(DecorationBuildingTypes, type);
    }
    static constexpr bool IsAttractionBuilding(EntityType type) {
        return EntityTables::Contains(AttractionBuildingTypes, type);
    }
    static constexpr bool IsServiceBuilding(EntityType type) {
        return EntityTables::Contains(ServiceBuildingTypes, type);
    }
    // True for farms, the gap tile and the parking types. They pass IsBuilding too, but not
    // IsCardBuilding.
    static constexpr bool IsSpecialBuilding(EntityType type) {
        return EntityTables::Contains(SpecialBuildingTypes, type);
    }
    static constexpr bool IsExpansionZone(EntityType type) {
        return EntityTables::Contains(ExpansionTypes, type);
    }
    static constexpr bool IsParkingBuilding(EntityType type) {
        return EntityTables::Contains(ParkingBuildingTypes, type);
    }
    static constexpr bool IsVehicle(EntityType type) { return EntityTables::Contains(VehicleTypes, type); }
    static constexpr bool IsCar(EntityType type) { return EntityTables::Contains(CarTypes, type); }
    static constexpr bool IsCarR0(EntityType type) { return EntityTables::Contains(CarTypesR0, type); }
    static constexpr bool IsCarR1(EntityType type) { return EntityTables::Contains(CarTypesR1, type); }
    static constexpr bool IsCarR2(EntityType type) { return EntityTables::Contains(CarTypesR2, type); }
    static constexpr bool IsCarR3(EntityType type) { return EntityTables::Contains(CarTypesR3, type); }
    static constexpr bool IsDeliveryTruck(EntityType type) {
        return EntityTables::Contains(DeliveryTruckTypes, type);
    }
    static constexpr bool IsRewardDeliveryTruck(EntityType type) {
        return EntityTables::Contains(RewardDeliveryTruckTypes, type);
    }
    static constexpr bool IsGizmo(EntityType type) { return EntityTables::Contains(GizmoTypes, type); }
    static constexpr bool IsCurrency(EntityType type) { return EntityTables::Contains(CurrencyTypes, type); }

    // Tries the bands from R0 upwards; the runs share no type, so the order affects only the
    // number of comparisons. Citizen2_1, for example, fails the first two tests and returns
    // Rarity2.
    static constexpr EntityRarity GetCarRarityType(EntityType type) {
        if (IsCarR0(type)) {
            return EntityRarity::Rarity0;
        }
        if (IsCarR1(type)) {
            return EntityRarity::Rarity1;
        }
        if (IsCarR2(type)) {
            return EntityRarity::Rarity2;
        }
        if (IsCarR3(type)) {
            return EntityRarity::Rarity3;
        }
        // Reached by everything that is not a car, delivery trucks included, although IsVehicle is
        // true for those. None is -1, so callers must test for it before using the result as an
        // index.
        return EntityRarity::None;
    }

    // True for the 213 members, None included.
    static bool IsDefined(EntityType type);

    // The member named by `text` (a member name, case-sensitive, or a member's decimal number; surrounding
    // white space ignored). Anything else logs "bad EntityType: <text>" and yields kBadEntityType.
    static EntityType GetEntityType(std::string_view text);

    // The four rarity bands in a random order drawn from the global generator (four draws per call).
    static std::array<EntityRarity, 4> GetRaritiesInRandomOrder();
};
