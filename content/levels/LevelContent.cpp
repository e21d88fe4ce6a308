#include "content/levels/LevelContent.h"

#include "platform/scene/GameObject.h"
#include "progression/GameLevel.h"

#include <array>
#include <string>

namespace {

struct LevelRow {
    int NumCars;
    const char* Name;
    bool ShowDialog;
};

// Each step asks for more citizens than the last, so that later levels take hours of arrivals and happiness
// work rather than minutes.
constexpr std::array<LevelRow, 7> kLevels = {{
    {0, "Hamlet", true},
    {5, "Village", true},
    {12, "Town", true},
    {22, "Large Town", true},
    {36, "City", true},
    {55, "Large City", true},
    {80, "Metropolis", true},
}};

} // namespace

void LevelContent::Install(platform::Transform* levelManager) {
    for (size_t i = 0; i < kLevels.size(); ++i) {
        auto* level =
            platform::GameObject::Create(std::to_string(i), levelManager)->AddComponent<GameLevel>();
        level->m_numCars = kLevels[i].NumCars;
        level->m_name = kLevels[i].Name;
        level->m_showDialog = kLevels[i].ShowDialog;
    }
}
