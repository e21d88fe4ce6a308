#pragma once

#include "content/buildings/BuildingTable.h"

#include <vector>

// The object templates of the building models: one per look named by the table, built from the
// procedural shapes of its type and level, and the grey box that stands in for a missing look.
struct BuildingTemplates {
    static constexpr const char* kGreyboxName = "BuildingGreybox";
    static constexpr const char* kLayerName = "Building";
    static constexpr const char* kTag = "Building";
    // The render control's faded and no-effects layers.
    static constexpr const char* kLayerFadedName = "BuildingFaded";
    static constexpr const char* kLayerNoEffectsName = "NoEffects";

    // Names the "Building", "BuildingFaded" and "NoEffects" layers on free layers when they are missing.
    static void EnsureLayer();
    static void RegisterGreybox();
    static void Register(const std::vector<BuildingTable::TypeRow>& rows);
};
