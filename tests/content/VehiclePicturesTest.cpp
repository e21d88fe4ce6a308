/*
 * Checks the pictures drawn for vehicles by reading their pixels back, not by comparing them with
 * stored images. The fixture installs the vehicle table into a database, and the first test takes
 * each vehicle's icon from it, counts what stands out from the backdrop and compares the icons
 * pairwise. Two icons have to be equal exactly when the meshes behind them are equal. The second
 * test draws a truck's side view and measures the box around its visible pixels. Both tests turn
 * positions into indices of one flat pixel list, so they depend on its row order.
 */
#include "content/vehicles/VehiclePictures.h"

#include "content/vehicles/VehicleTable.h"
#include "core/Entity.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Engine.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Sprite.h"
#include "vehicles/CitizenData.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Walks the sprite's own rectangle of its texture, row by row with x running fastest, so pixel (x,
// y) of the sprite lands at index y * width + x. The tests below do their index arithmetic on that
// order.
std::vector<platform::Color32> PixelsOf(const platform::Sprite& sprite) {
    const platform::Rect rect = sprite.TextureRect();
    std::vector<platform::Color32> pixels;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            pixels.push_back(sprite.Texture()->GetPixel32(x, y));
        }
    }
    return pixels;
}

// Pixels that differ from the backdrop's middle colour: what the model covers.
int ModelPixels(const std::vector<platform::Color32>& pixels, platform::Color32 backdrop) {
    int model = 0;
    for (const platform::Color32& pixel : pixels) {
        // Partly transparent pixels are left out, so the softened edge of a round corner does not
        // count as model.
        model += pixel.a == 255 && !(pixel == backdrop) ? 1 : 0;
    }
    return model;
}

class VehiclePicturesTest : public testing::Test {
protected:
    void SetUp() override { m_database = VehicleTable::Install(); }

    // Compares vertices and colours by content, so two separate mesh objects built alike count as
    // the same. If either pointer is null, the result is true only when both are.
    static bool SameMesh(const platform::Mesh* a, const platform::Mesh* b) {
        return a == nullptr || b == nullptr
                   ? a == b
                   : a->Vertices() == b->Vertices() && a->Colors32() == b->Colors32();
    }

    // Dereferences both look-ups without a check, so call it only with types known to be in the
    // database. A citizen and a truck never count as alike: the mixed case falls through to false.
    bool SameModels(EntityType first, EntityType second) const {
        const VehicleData* a = m_database->FindVehicleData(first);
        const VehicleData* b = m_database->FindVehicleData(second);
        if (a->GetCitizenData() != nullptr && b->GetCitizenData() != nullptr) {
            return SameMesh(a->GetCitizenData()->m_vehicleMesh.get(),
                            b->GetCitizenData()->m_vehicleMesh.get()) &&
                   SameMesh(a->GetCitizenData()->m_citizenMesh.get(),
                            b->GetCitizenData()->m_citizenMesh.get());
        }
        if (a->GetDeliveryData() != nullptr && b->GetDeliveryData() != nullptr) {
            return SameMesh(a->GetDeliveryData()->m_vehicleMesh.get(),
                            b->GetDeliveryData()->m_vehicleMesh.get()) &&
                   SameMesh(a->GetDeliveryData()->m_lightsMesh.get(),
                            b->GetDeliveryData()->m_lightsMesh.get());
        }
        return false;
    }

    platform::Engine m_engine;
    VehicleDatabase* m_database = nullptr;
};

TEST_F(VehiclePicturesTest, EveryCitizenAndTruckShowsItsOwnModelOnItsBackdrop) {
    const int size = VehiclePictures::kIconSize;
    std::vector<std::pair<EntityType, std::vector<platform::Color32>>> pictures;
    for (EntityType type : Entity::VehicleTypes) {
        const VehicleData* data = m_database->FindVehicleData(type);
        ASSERT_NE(data, nullptr);
        const CitizenData* citizen = data->GetCitizenData();
        // A vehicle without citizen data is taken to be a truck, so its delivery data is read
        // without a check.
        const platform::SpritePtr icon =
            citizen != nullptr ? citizen->m_icon : data->GetDeliveryData()->m_icon;
        ASSERT_NE(icon, nullptr) << platform::EnumToString(type);
        ASSERT_EQ(icon->Size(), platform::Vector2(size, size));
        std::vector<platform::Color32> pixels = PixelsOf(*icon);
        EXPECT_EQ(pixels.front().a, 0)
            << "the backdrop's corners are round: " << platform::EnumToString(type);
        // Row 2, middle column: far enough in to miss the round corners and close enough to the
        // edge to hit backdrop instead of the model.
        const platform::Color32 backdrop = pixels[static_cast<size_t>(size * 2 + size / 2)];
        // The model has to cover more than an eighth of the icon's area; an icon 64 pixels wide
        // would need over 512 model pixels.
        EXPECT_GT(ModelPixels(pixels, backdrop), size * size / 8) << platform::EnumToString(type);
        pictures.emplace_back(type, std::move(pixels));
    }
    // Only vehicles built alike (the three welcome trucks) share a picture.
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const bool samePicture = pictures[i].second == pictures[j].second;
            // The equality works both ways: different models with one picture fail, and so do
            // equal models whose pictures differ in a single pixel.
            EXPECT_EQ(samePicture, SameModels(pictures[i].first, pictures[j].first))
                << platform::EnumToString(pictures[i].first) << " and "
                << platform::EnumToString(pictures[j].first);
        }
    }
}

TEST_F(VehiclePicturesTest, ATruckDrivingAcrossADialogIsSeenFromItsSideOnAClearBackground) {
    const DeliveryData* truck =
        m_database->FindVehicleData(EntityType::DeliveryTruckReward1)->GetDeliveryData();
    ASSERT_NE(truck, nullptr);
    const platform::SpritePtr side = VehiclePictures::TruckSide("side_test", *truck);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(VehiclePictures::TruckSide("side_test", *truck), side) << "drawn once";
    const std::vector<platform::Color32> pixels = PixelsOf(*side);
    const int width = VehiclePictures::kSideWidth;
    // The box starts inside out, so the first visible pixel sets all four sides. If nothing was
    // drawn, right stays at -1 and left at the full width, and the ASSERT_GT below fails.
    int left = width;
    int right = -1;
    int bottom = VehiclePictures::kSideHeight;
    int top = -1;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i].a > 0) {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    EXPECT_EQ(pixels.front().a, 0);
    ASSERT_GT(right, left);
    // Asks for a width above 1.5 times the height without rounding: 90 by 50 passes with 180 >
    // 150, while 90 by 60 fails because 180 is not above 180.
    EXPECT_GT(2 * (right - left), 3 * (top - bottom)) << "a long truck, seen side on";
}

} // namespace
