/*
 * Scripts finger input for placement tests and runs the engine one frame at a time under it.
 * FingerOn writes a touch into the frame at the input playhead just before RunFrame plays it, so
 * each frame needs its own touch. The log's console stays off from construction to destruction.
 * SavedMap reads the outcome back from the save file.
 */
#include "PlacementScenario.h"

#include "game/Game.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "platform/render/Camera.h"
#include "platform/scene/Log.h"
#include "platform/storage/Files.h"

namespace placement_test {

PlacementScenario::PlacementScenario() {
    platform::Log::SetConsoleEnabled(false);
}

PlacementScenario::~PlacementScenario() {
    platform::Log::SetConsoleEnabled(true);
}

void PlacementScenario::FingerOn(Vector2i tile, int fingerId) {
    const platform::Camera* camera = Game::MainCamera();
    const platform::Vector3 screen = camera->WorldToScreenPoint(Map::Instance->TilePosToWorldPos(tile));
    Input().Frame(Input().Playhead()).AddTouch(fingerId, {screen.x, screen.y});
}

void PlacementScenario::Hold(Vector2i tile, int frames) {
    const int finger = m_nextFinger++;
    for (int i = 0; i < frames; ++i) {
        FingerOn(tile, finger);
        Engine().RunFrame();
    }
}

void PlacementScenario::Stroke(const std::vector<Vector2i>& tiles, int framesPerTile) {
    const int finger = m_nextFinger++;
    for (Vector2i tile : tiles) {
        for (int i = 0; i < framesPerTile; ++i) {
            FingerOn(tile, finger);
            Engine().RunFrame();
        }
    }
    Lift();
}

nlohmann::ordered_json SavedMap() {
    const auto text = platform::Files::ReadText(GameState::GetGameFile(GameSlot::User1));
    if (!text.IsOk()) {
        return nullptr;
    }
    const auto json = nlohmann::ordered_json::parse(text.Value(), nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // it gives null like a file without a map.
    return json.is_object() && json.contains("Map") ? json["Map"] : nlohmann::ordered_json();
}

} // namespace placement_test
