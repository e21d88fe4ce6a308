#pragma once

#include <string>

class CitizenData;
class Vehicle;

namespace platform {
class Image;
}

// What the citizen dialogs read alike from a citizen's car.
namespace CitizenView {

// The citizen of the car's type, or null for a car that carries none.
const CitizenData* CitizenOf(const Vehicle& vehicle);
// The title of the citizen's favourite building type; `none` when it has no favourite or no such building.
std::string FavouriteTitle(const Vehicle& vehicle, const std::string& none);
// Favourite buildings counted over those required; 0 when none are required.
float LikesFraction(const Vehicle& vehicle);

// How a bar's width follows its value when its image is not a filled one.
enum class WidthRule { Unclamped, Clamped };
// A filled image takes the value as its fill amount; any other keeps its height and is value × fullWidth
// wide.
void SetFill(platform::Image* image, float value, float fullWidth, WidthRule rule = WidthRule::Unclamped);

} // namespace CitizenView
