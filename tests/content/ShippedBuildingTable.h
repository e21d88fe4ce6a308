#pragma once

#include "buildings/BuildingDatabase.h"
#include "content/buildings/BuildingTable.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

// The building database as the game installs it from the shipped table, with the log of that install.
class ShippedBuildingTable : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        m_database = BuildingTable::Install();
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    BuildingDatabase* m_database = nullptr;
};
