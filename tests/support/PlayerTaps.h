#pragma once

#include "core/EntityType.h"
#include "core/Vector2i.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "support/Scenario.h"

#include <string_view>
#include <vector>

namespace platform {
class Component;
class GameObject;
} // namespace platform
class Building;
class Vehicle;

// A player's fingers on the real layout: every helper writes its gesture into the scripted touch input and
// runs the frames the UI event system and the world controls need to act on it. Each returns false, doing
// nothing, when what it would touch is not on screen.
namespace scenario {

// Frames a tap is given to land: down, held, lifted and handled.
inline constexpr int kTapFrames = 6;

bool IsShown(const platform::Component* component);
// The info widget of a building or vehicle shows its collect icon.
bool OffersCollect(const platform::Component* widget);
// The screen point at the centre of a UI object, on a screen-space or a world-space canvas.
platform::Vector2 UiCentre(const platform::Component& component);
platform::Vector2 ScreenOfWorld(platform::Vector3 world);
platform::Vector2 ScreenOfTile(Vector2i tile);

void TapScreen(Scenario& scenario, platform::Vector2 point);
bool TapUi(Scenario& scenario, const platform::Component* component);
// The active object of that name below the root, depth first; null when none.
platform::GameObject* FindShown(const platform::GameObject& root, std::string_view name);
// A button of the dialog on top of the dialog stack, found by its object's name.
bool TapTopDialogButton(Scenario& scenario, std::string_view name);
// The back key while the named dialog is on top of the stack.
bool BackOutOf(Scenario& scenario, std::string_view menuName);
// "Shop", "Road" or "Props" of the build buttons in the HUD's corner.
bool TapHudButton(Scenario& scenario, std::string_view name);
// The advisor's panel while it shows a tip.
bool TapAdvisor(Scenario& scenario);

// Opens the shop from the HUD, opens the card's tab and drags the card up out of the shop, where the
// placement tool takes the building in hand; false (the shop closed again) when the card cannot be placed.
bool DragCardOutOfShop(Scenario& scenario, EntityType type);
// Opens the shop from the HUD, opens the card's tab and drags the card out of the shop onto the tile; the
// building is left in the placement tool, waiting for its confirmation. False when the card is not there.
bool DragShopCardToTile(Scenario& scenario, EntityType type, Vector2i tile);
// A finger that moves less than the drag threshold only touches: with the camera far out (a city just
// entered), a building one tile off its site needs a drag that swings out and back.
enum class ShortDrag { AsIs, SwingOut };
// The building in the placement tool dragged from where it stands on screen to the tile.
void DragHeldBuilding(Scenario& scenario, const Building& building, Vector2i tile,
                      ShortDrag shortDrag = ShortDrag::AsIs);
// The placement tool's confirm button.
bool TapPlacementConfirm(Scenario& scenario);
// The placement tool's cancel button: a card goes back to the shop, a moved building to where it stood.
bool TapPlacementCancel(Scenario& scenario);
// A finger pressed on a landed building until the placement tool lifts it, then dragged to the tile.
bool LongPressAndDragBuilding(Scenario& scenario, const Building& building, Vector2i tile);
// One finger drawn over the tiles, each tile for two frames, then lifted.
void StrokeTiles(Scenario& scenario, const std::vector<Vector2i>& tiles);
// One finger dragged across open ground, moving the camera.
void PanCamera(Scenario& scenario, platform::Vector2 from, platform::Vector2 to);

// A short drag that stops the camera following a car or the saucer, if it follows one.
void StopFollowing(Scenario& scenario);
// A finger drag on the ground that brings the world point near the middle of the screen, unless it is.
void BringToMiddle(Scenario& scenario, platform::Vector3 world);
// The same with drags that start in the middle: for a point high over the ground (the saucer), which can
// stand beyond the screen's edge, where a drag would start on the HUD.
void BringToMiddleFromMiddle(Scenario& scenario, platform::Vector3 world);
// The collect icon over a building (brought to the middle first), a queued car or a parked truck.
bool TapBuildingBubble(Scenario& scenario, const Building& building);
bool TapVehicleCollect(Scenario& scenario, const Vehicle& vehicle);
// The front car at the gate, once it offers its citizen.
Vehicle* QueuedCarOffering();
// A reward, tutorial or automatic delivery truck standing in its bay with its icon up.
Vehicle* ParkedTruckOffering();

// One step of ordering a reward truck that waits in its slot: the HUD's deliveries panel, the slot's row,
// then the truck dialog's order button; once none waits, backs out of those dialogs. False with nothing
// to do.
bool OrderRewardTruck(Scenario& scenario);

// The interactions whose dialogs are still being built, each in one place: welcoming the front citizen at
// the gate, opening a delivery whose cards are revealed, and reading the task dialogs.
bool WelcomeFrontCitizen(Scenario& scenario);
bool OpenParkedDelivery(Scenario& scenario);
// One tap on the open card reveal: the flying card, or the first card of a choice. False when it is shut.
bool RevealNextCard(Scenario& scenario);
// Reads or closes whatever task dialog is on top; false when none is.
bool DismissTaskDialog(Scenario& scenario);

} // namespace scenario
