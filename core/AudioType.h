/*
 * Names the kinds of one-shot sound and lists them for conversion between value and text.
 */
#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// Kinds of one-shot sound; each plays a random clip of its kind.
enum class AudioType : int32_t {
    ClickButton = 0,
    // Has the same value as ClickButton, so the two are one key in a map and cannot both be cases
    // of a switch. An AudioPair left at its default kind counts as ClickButton.
    None = 0,
    ClickExit = 1,
    CoinSpawn = 2,
    CoinArrive = 3,
    NextCard = 4,
    PopupText = 5,
    SpawnBuilding = 6,
    MoveBuilding = 7,
    DropBuilding = 8,
    Fanfare1 = 9,
    OpenNewCitizen = 10,
    CollectResources = 11,
    RequestTruck = 12,
    SuperCharge = 13,
    QuickMovement = 14,
    HoldBuilding = 15,
    LiftBuilding = 16,
    AdvisorTalking = 17,
    Fireworks = 18,
    CarIdle = 19,
    Cheering = 20,
};

PLATFORM_ENUM_MEMBERS(AudioType, ClickButton, None, ClickExit, CoinSpawn, CoinArrive, NextCard, PopupText,
                      SpawnBuilding, MoveBuilding, DropBuilding, Fanfare1, OpenNewCitizen, CollectResources,
                      RequestTruck, SuperCharge, QuickMovement, HoldBuilding, LiftBuilding, AdvisorTalking,
                      Fireworks, CarIdle, Cheering);
