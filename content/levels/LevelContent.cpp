/*
 * Turns each row of the level table into a GameLevel object under the given parent, in table
 * order. Validate runs before the first object is created.
 */
#include "content/levels/LevelContent.h"

#include "content/levels/LevelTable.h"
#include "platform/scene/GameObject.h"
#include "progression/GameLevel.h"

#include <string>

void LevelContent::Install(platform::Transform* levelManager) {
    LevelTable table = LevelTable::Read(LevelTable::DefaultPath());
    table.Validate();
    for (size_t i = 0; i < table.Levels.size(); ++i) {
        const LevelTable::Row& row = table.Levels[i];
        // The object is named after its zero-based row index, so the first level is "0".
        auto* level =
            platform::GameObject::Create(std::to_string(i), levelManager)->AddComponent<GameLevel>();
        level->m_numCars = row.NumCars;
        level->m_name = row.Name;
        level->m_showDialog = row.ShowDialog;
    }
}
