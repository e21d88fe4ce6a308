#pragma once

class DisasterManager;
class Ufo;
struct DisasterTable;

namespace platform {
class Transform;
}

// The disasters of the main scene: the manager with its fires, the flying saucer (inactive until an attack)
// and the link to the scheduler and advisor, tuned from content/data/disasters.json; and the airport's plane.
namespace DisasterContent {

inline constexpr const char* kBeamContentTemplate = "UfoBeamContent";

DisasterManager* Install();
// The saucer's object tree, inactive, below the parent.
Ufo* CreateUfo(const DisasterTable& table, platform::Transform* parent);
// The plane template: its model in a bank container, a trail and the table's flight tuning.
void RegisterAirplaneTemplate(const char* name);

} // namespace DisasterContent
