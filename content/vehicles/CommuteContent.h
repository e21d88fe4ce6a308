#pragma once

class CommuteManager;

// The citizens' life in the city: the commute, leave-city and advert-watch behaviours, the commute table
// on the commute manager and the vehicle template, the status icons and the link to the scheduler, HUD and
// dialogs.
namespace CommuteContent {

void Install(CommuteManager& manager);

} // namespace CommuteContent
