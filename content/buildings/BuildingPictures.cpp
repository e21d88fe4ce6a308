/*
 * Connects the building database to the procedural shapes so that a building without a drawn icon
 * still gets a card picture. Install stores Sprite as the database's icon callback, Sprite looks
 * the look up by name in the sprite atlas, and Draw renders the shapes to an image for a name that
 * has to be added.
 */
#include "content/buildings/BuildingPictures.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "content/buildings/BuildingShapes.h"
#include "platform/render/Mesh.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/MeshPicture.h"
#include "platform/ui/SpriteAtlas.h"

#include <memory>
#include <string>
#include <vector>

platform::SpriteImage BuildingPictures::Draw(EntityType type, int level, int variant, int tileSizeX,
                                             int tileSizeY) {
    const BuildingShapes::Parts shapes = BuildingShapes::Build(type, level, variant, tileSizeX, tileSizeY);
    std::vector<std::shared_ptr<platform::Mesh>> meshes{shapes.Main.Build("Picture"),
                                                        shapes.Ground.Build("PictureGround")};
    // Parts hold raw pointers, so meshes must stay alive until the picture is drawn. Growing that
    // vector moves the shared pointers but not the meshes they own.
    std::vector<platform::MeshPicture::Part> parts{{meshes[0].get()}, {meshes[1].get()}};
    for (const BuildingShapes::Extra& extra : shapes.Extras) {
        meshes.push_back(extra.Mesh.Build("Picture" + extra.Name));
        parts.push_back({meshes.back().get(), platform::Matrix4x4::Translate(extra.Pivot)});
    }
    platform::MeshPicture::View view;
    view.Width = kWidth;
    view.Height = kHeight;
    return platform::MeshPicture::Draw(parts, view);
}

platform::SpritePtr BuildingPictures::Sprite(const BuildingData& data, int level, int variant) {
    // Whatever changes the picture within one type must be in this key, or two looks would share
    // one sprite.
    const std::string name = "building_picture_" + std::string(platform::EnumToString(data.m_entityType)) +
                             "_" + std::to_string(level) + "_" + std::to_string(variant);
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [&] { return Draw(data.m_entityType, level, variant, data.m_tileSizeX, data.m_tileSizeY); });
}

void BuildingPictures::Install(BuildingDatabase& database) {
    database.m_drawIcon = &BuildingPictures::Sprite;
}
