#pragma once

namespace platform {
class Transform;
} // namespace platform

// The city levels "0" to "6" of content/data/levels.json under the level manager's object: population
// thresholds, titles and the dialog switches. Reaching the last level finishes the game.
namespace LevelContent {

void Install(platform::Transform* levelManager);

} // namespace LevelContent
