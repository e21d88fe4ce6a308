/*
 * Paints a small house picture from flat shapes and hands it out as a sprite. The entity type
 * picks the colours and a small size variation, and the level adds to the size. Shapes are stamped
 * from back to front in pixel coordinates whose y grows upwards from the ground, so the order of
 * the stamps decides what covers what.
 */
#include "content/shop/CardPictures.h"

#include "core/Entity.h"
#include "platform/math/Color32.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <string>

using platform::Color;
using platform::SpriteImage;

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;

struct Family {
    Color Wall;
    Color Roof;
    Color Accent;
};

// The first matching test wins. Power and food workplaces are tested before the general workplace
// test, so a type that passes both keeps its special colours; a type that passes none gets the
// purple set at the end.
Family FamilyOf(EntityType type) {
    if (Entity::IsHouseBuilding(type)) {
        return {Color(0.96f, 0.90f, 0.78f, 1.0f), Color(0.72f, 0.33f, 0.24f, 1.0f),
                Color(0.98f, 0.85f, 0.45f, 1.0f)};
    }
    if (Entity::IsWorkplacePowerBuilding(type)) {
        return {Color(0.97f, 0.85f, 0.35f, 1.0f), Color(0.55f, 0.45f, 0.20f, 1.0f),
                Color(0.45f, 0.75f, 0.95f, 1.0f)};
    }
    if (Entity::IsWorkplaceFoodBuilding(type)) {
        return {Color(0.98f, 0.70f, 0.35f, 1.0f), Color(0.62f, 0.36f, 0.18f, 1.0f),
                Color(0.95f, 0.93f, 0.80f, 1.0f)};
    }
    if (Entity::IsWorkplaceRoadsBuilding(type) || Entity::IsWorkplaceBuilding(type)) {
        return {Color(0.50f, 0.68f, 0.92f, 1.0f), Color(0.25f, 0.36f, 0.58f, 1.0f),
                Color(0.98f, 0.88f, 0.45f, 1.0f)};
    }
    if (Entity::IsRecreationBuilding(type) || Entity::IsDecorationBuilding(type)) {
        return {Color(0.55f, 0.82f, 0.52f, 1.0f), Color(0.28f, 0.52f, 0.30f, 1.0f),
                Color(0.96f, 0.92f, 0.70f, 1.0f)};
    }
    if (Entity::IsServiceBuilding(type)) {
        return {Color(0.95f, 0.93f, 0.90f, 1.0f), Color(0.82f, 0.27f, 0.25f, 1.0f),
                Color(0.45f, 0.70f, 0.95f, 1.0f)};
    }
    return {Color(0.72f, 0.56f, 0.88f, 1.0f), Color(0.42f, 0.28f, 0.58f, 1.0f),
            Color(0.98f, 0.85f, 0.45f, 1.0f)};
}

// A stable small variation per type so neighbouring cards do not look identical.
int Variant(EntityType type) {
    // The multiplication wraps at 32 bits and the shift keeps the top four, giving 0 to 15; a type
    // numbered 1 gives 9. Renumbering EntityType therefore changes the pictures.
    return static_cast<int>(static_cast<unsigned>(type) * 2654435761u >> 28);
}

// Fills the wall with 8-pixel windows, keeping a margin at each edge. A wall 60 wide and 38 high
// gets three columns, at 7, 22 and 37, and two rows, at 8 and 24.
void Windows(SpriteImage& image, int left, int bottom, int width, int height, Color color) {
    const int size = 8;
    for (int y = bottom + 8; y + size <= bottom + height - 4; y += 16) {
        for (int x = left + 7; x + size <= left + width - 5; x += 15) {
            image.Stamp(SpriteImage::Rectangle(size, size, color), x, y);
        }
    }
}

void Tree(SpriteImage& image, int x, Color leaves) {
    image.Stamp(SpriteImage::Rectangle(4, 10, Color(0.50f, 0.36f, 0.24f, 1.0f)), x - 2, 14);
    image.Stamp(SpriteImage::Circle(18, leaves), x - 9, 20);
}

} // namespace

SpriteImage CardPictures::Draw(EntityType type, int level) {
    const Family family = FamilyOf(type);
    SpriteImage image = SpriteImage::LinearGradient(kWidth, kHeight, Color(0.80f, 0.90f, 0.96f, 1.0f),
                                                    Color(0.96f, 0.94f, 0.88f, 1.0f), true);
    image.Stamp(SpriteImage::Rectangle(kWidth, 16, Color(0.62f, 0.78f, 0.48f, 1.0f)), 0, 0);
    const int variant = Variant(type);
    // Level 1 and below add nothing, and growth stops at level 5.
    const int grow = std::clamp(level - 1, 0, 4);
    // With variant 9 at level 1 the wall is 54 + 6 = 60 wide and 28 + 10 = 38 high.
    const int width = 54 + (variant % 4) * 6 + grow * 6;
    const int height = 28 + (variant / 4) * 5 + grow * 7;
    const int left = (kWidth - width) / 2;
    const int bottom = 12;
    // The trees go in before the wall, which then hides the inner half of each crown.
    if (Entity::IsRecreationBuilding(type) || Entity::IsDecorationBuilding(type)) {
        Tree(image, left - 2, family.Roof);
        Tree(image, left + width + 2, family.Roof);
    }
    image.Stamp(SpriteImage::Rectangle(width, height, family.Wall), left, bottom);
    const int roofHeight = 16 + (variant % 3) * 4;
    image.Stamp(SpriteImage::Triangle(width + 12, roofHeight, family.Roof), left - 6, bottom + height);
    Windows(image, left, bottom, width, height, family.Accent);
    // The door comes after the windows so that it covers those behind it.
    image.Stamp(SpriteImage::Rectangle(10, 16, family.Roof), left + width / 2 - 5, bottom);
    return image;
}

platform::SpritePtr CardPictures::Sprite(EntityType type, int level) {
    // The name holds both type and level, because it is the key under which the atlas finds the
    // picture again.
    const std::string name =
        "card_picture_" + std::string(platform::EnumToString(type)) + "_" + std::to_string(level);
    return platform::SpriteAtlas::Current().FindOrAdd(name, [&] { return Draw(type, level); });
}
