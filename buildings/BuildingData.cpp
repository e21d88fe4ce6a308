/*
 * Turns the BuildingLevel children of a building record into a table keyed by level number. Init
 * drives everything: it gathers the children and takes each number from the child's name, checks
 * that the numbers form a run from 1, fills the table and the power flags, then logs content
 * faults. The steps share m_startLevel and m_endLevel, which GatherLevels sets and the later
 * checks read, so their order matters. The level lookups read the finished table and find nothing
 * before Init has run.
 */
#include "buildings/BuildingData.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsDigit(char c) {
    // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool SuppliesResource(const BuildingLevel& level) {
    const BuildingLevel::ResourceSupply& supply = level.m_resourceSupply;
    return supply.m_storageCapacity > 0 || supply.m_productionCapacity > 0 || supply.m_secondsToProduce > 0;
}

bool ConsumesPower(const BuildingLevel& level) {
    return level.m_resourceDemand.m_powerRequirement > 0 || level.m_resourceDemand.m_powerUsagePerSec > 0.0f;
}

} // namespace

int BuildingData::ParseLevelNumber(std::string_view name) {
    const auto first = std::find_if(name.begin(), name.end(), IsDigit);
    if (first == name.end()) {
        return -1;
    }
    const auto last = std::find_if_not(first, name.end(), IsDigit);
    const std::string digits(first, last);
    // A run too long for an int is no level anyone authored.
    if (digits.size() > 6) {
        return -1;
    }
    // At most six digits are left, so stoi can neither overflow nor throw. "Level 012b7" gives 12:
    // leading zeros drop out and the second run is ignored.
    return std::stoi(digits);
}

bool BuildingData::Init() {
    const std::vector<BuildingLevel*> levels = GatherLevels();
    const bool levelsRun = CheckLevelRun(levels.size());
    // Levels are added even after a failed check, so duplicates and content faults are logged in
    // the same pass.
    AddLevels(levels);
    ReportContentFaults();
    if (!levelsRun) {
        return false;
    }
    // Duplicates count towards the record total, so the run is checked again on the levels kept.
    const int kept = static_cast<int>(m_buildingLevels.size());
    // Levels 1, 1, 3 make three records with an end of 3, which looks complete by count, but only
    // two are kept, so the result is false. Levels 1, 2, 2 keep two with an end of 2 and pass.
    return m_startLevel == 1 && kept == m_endLevel;
}

std::vector<BuildingLevel*> BuildingData::GatherLevels() {
    // Starting values for the min and max below. Without a numbered child they stay as they are,
    // and CheckLevelRun fails.
    m_startLevel = 999;
    m_endLevel = -1;
    std::vector<BuildingLevel*> levels;
    for (BuildingLevel* level : GetComponentsInChildren<BuildingLevel>()) {
        const std::string& name = level->GetName();
        const int number = ParseLevelNumber(name);
        if (number < 0) {
            platform::Log::Error("no level number in building level name " + name);
            continue;
        }
        level->Init(number);
        m_startLevel = std::min(m_startLevel, number);
        m_endLevel = std::max(m_endLevel, number);
        levels.push_back(level);
    }
    // The stable sort keeps records with equal levels in child order, which decides the duplicate
    // AddLevels keeps.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const BuildingLevel* a, const BuildingLevel* b) { return a->Level < b->Level; });
    return levels;
}

bool BuildingData::CheckLevelRun(size_t recordCount) const {
    int start = 1;
    if (m_startLevel != 1) {
        platform::Log::Error("expect building level to start from 1");
        start = m_startLevel;
    }
    // Counting from the real start avoids a second message: 2, 3, 4 logs only the wrong start,
    // while 1, 2, 4 has three records where four are expected. A gap is only logged here; Init's
    // final count rejects it.
    if (static_cast<int>(recordCount) != m_endLevel - start + 1) {
        platform::Log::Error("gap in building levels");
    }
    return recordCount > 0 && m_startLevel == 1;
}

void BuildingData::AddLevels(const std::vector<BuildingLevel*>& levels) {
    // Init can run again through the database's Refresh, so everything derived from the levels is
    // reset first.
    m_buildingLevels.clear();
    m_levelStrings.clear();
    m_isPowerProducingBuilding = false;
    m_isPowerConsumingBuilding = false;
    for (BuildingLevel* level : levels) {
        m_levelStrings.push_back(std::to_string(level->Level));
        const auto found = m_buildingLevels.find(level->Level);
        if (found != m_buildingLevels.end()) {
            platform::Log::Error(platform::Format("duplicate building level {0} ({1} & {2})", level->Level,
                                                  level->GetName(), found->second->GetName()));
            continue;
        }
        m_buildingLevels.emplace(level->Level, level);
        // One matching level is enough to set either flag for the whole building. Producing power
        // also needs the record's resource type to be Power.
        m_isPowerProducingBuilding |= SuppliesResource(*level) && m_resourceType == ResourceType::Power;
        m_isPowerConsumingBuilding |= ConsumesPower(*level);
    }
}

// Faults the game survives (the rates read 0, the grey box shows no label) but that the author must fix.
void BuildingData::ReportContentFaults() const {
    if (m_title.empty()) {
        platform::Log::Error("BuildingData " + GetName() + " has no title");
    }
    for (const auto& [number, level] : m_buildingLevels) {
        if (level->m_coinSupply.m_productionCapacity > 0 && level->m_coinSupply.m_secondsToProduce <= 0) {
            platform::Log::Error(platform::Format(
                "BuildingData {0} level {1}: coins without seconds to produce", GetName(), number));
        }
        if (level->m_resourceSupply.m_productionCapacity > 0 &&
            level->m_resourceSupply.m_secondsToProduce <= 0) {
            platform::Log::Error(platform::Format(
                "BuildingData {0} level {1}: resources without seconds to produce", GetName(), number));
        }
    }
}

// Numbers outside the table give null, so the next level after the last and the one before level 1
// are null too.
BuildingLevel* BuildingData::GetBuildingLevel(int level) const {
    const auto found = m_buildingLevels.find(level);
    return found != m_buildingLevels.end() ? found->second : nullptr;
}
