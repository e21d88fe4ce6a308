/*
 * Draws vehicle and citizen models into sprites and keeps them in the current atlas under the
 * caller's name. Portrait, Figure and TruckIcon choose the mesh parts and share OnBackdrop, which
 * stamps them on a rounded tile; TruckSide draws straight to an image with its own camera. The
 * name alone identifies a picture, so two pictures that differ in model or colour need different
 * names, or the second caller gets the first one's sprite.
 */
#include "content/vehicles/VehiclePictures.h"

#include "content/vehicles/VehicleMeshes.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/MeshPicture.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "vehicles/CitizenData.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/VehicleData.h"

#include <memory>
#include <span>

namespace {

using platform::MeshPicture;

// Mixes the colour with white: a channel of 0 becomes 0.55, 0.2 becomes 0.64 and 1 stays 1, so no
// input in 0..1 leaves that range.
platform::Color Paler(platform::Color color) {
    return {0.55f + color.r * 0.45f, 0.55f + color.g * 0.45f, 0.55f + color.b * 0.45f, 1.0f};
}

// Small pictures take fewer samples: their edges need less smoothing and they are drawn by the hundred.
platform::SpritePtr OnBackdrop(const std::string& name, platform::Color body,
                               std::span<const MeshPicture::Part> parts) {
    // The lambda holds the parts by reference, and they point to meshes owned by the caller, so
    // both must last until this call returns.
    return platform::SpriteAtlas::Current().FindOrAdd(name, [&] {
        constexpr int size = VehiclePictures::kIconSize;
        platform::SpriteImage image = platform::SpriteImage::RoundedRectangle(size, size, 12.0f, Paler(body));
        MeshPicture::View view;
        view.Width = size;
        view.Height = size;
        view.Margin = 6;
        view.Samples = 2;
        image.Stamp(MeshPicture::Draw(parts, view), 0, 0);
        return image;
    });
}

} // namespace

const DeliveryData* VehiclePictures::FindTruck(EntityType type) {
    for (const VehicleData* vehicle : platform::FindObjectsOfType<VehicleData>(true)) {
        const DeliveryData* data =
            vehicle->m_entityType == type ? vehicle->GetComponent<DeliveryData>() : nullptr;
        // A record of the right type but without a model does not end the search; a later one may
        // still match.
        if (data != nullptr && data->m_vehicleMesh) {
            return data;
        }
    }
    return nullptr;
}

platform::SpritePtr VehiclePictures::Portrait(const std::string& name, platform::Color body,
                                              const CitizenData& citizen) {
    // The car stays at the origin and the citizen is shifted sideways and forwards. At scale 1 the
    // 0.45 clears even the widest car, whose half width is 0.22.
    const MeshPicture::Part parts[] = {
        {citizen.m_vehicleMesh.get(),
         platform::Matrix4x4::Scale(platform::Vector3::One() * citizen.m_vehicleScale)},
        {citizen.m_citizenMesh.get(),
         platform::Matrix4x4::TRS({-0.45f, 0.0f, 0.3f}, platform::Quaternion::Identity(),
                                  platform::Vector3::One() * citizen.m_citizenScale)}};
    return OnBackdrop(name, body, parts);
}

platform::SpritePtr VehiclePictures::Figure(const std::string& name, platform::Color shirt) {
    // Looking first saves building a citizen mesh that would be thrown away when the sprite
    // already exists.
    if (platform::SpritePtr existing = platform::SpriteAtlas::Current().Find(name)) {
        return existing;
    }
    const std::shared_ptr<platform::Mesh> citizen = VehicleMeshes::Citizen(shirt);
    const MeshPicture::Part parts[] = {{citizen.get()}};
    return OnBackdrop(name, shirt, parts);
}

platform::SpritePtr VehiclePictures::TruckIcon(const std::string& name, platform::Color body,
                                               const DeliveryData& truck) {
    // The lights mesh is null for a truck whose table row has no lights, so the second part can
    // carry a null pointer.
    const MeshPicture::Part parts[] = {{truck.m_vehicleMesh.get()}, {truck.m_lightsMesh.get()}};
    return OnBackdrop(name, body, parts);
}

platform::SpritePtr VehiclePictures::TruckSide(const std::string& name, const DeliveryData& truck) {
    return platform::SpriteAtlas::Current().FindOrAdd(name, [&] {
        const MeshPicture::Part parts[] = {{truck.m_vehicleMesh.get()}, {truck.m_lightsMesh.get()}};
        MeshPicture::View view;
        view.Width = kSideWidth;
        view.Height = kSideHeight;
        // The camera turns to face the truck's left side, so its front (+Z) points right; a little from
        // above.
        view.Yaw = -90.0f;
        view.Pitch = 12.0f;
        view.Light = {-0.6f, 0.8f, 0.2f};
        return MeshPicture::Draw(parts, view);
    });
}
