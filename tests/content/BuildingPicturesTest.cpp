/*
 * Tests the building pictures drawn from models, and the database that hands them out as icons.
 * Some tests call the drawing directly and compare raw pixels, while others go through GetIcon,
 * which draws on first request and stores the result in the level and its variants. The fixture
 * provides the database with the shipped table and the log that is searched for errors.
 */
#include "content/buildings/BuildingPictures.h"

#include "ShippedBuildingTable.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using BuildingPicturesTest = ShippedBuildingTable;

// Counts pixels with an alpha above 200 of 255, so faint edges do not count as model. Only the
// sprite's own rectangle is read, with its right and upper ends excluded, because a texture can be
// larger than the sprite.
int OpaqueSpritePixels(const platform::Sprite& sprite) {
    const platform::Rect rect = sprite.TextureRect();
    int opaque = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            opaque += sprite.Texture()->GetPixel32(x, y).a > 200 ? 1 : 0;
        }
    }
    return opaque;
}

// Counts the positions at which two pictures differ. The loop runs over the pixels of a, so b must
// have at least as many; the pictures compared here share one size.
int DifferentPixels(const platform::SpriteImage& a, const platform::SpriteImage& b) {
    int different = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        different += a.Pixels[i] == b.Pixels[i] ? 0 : 1;
    }
    return different;
}

// Names one look of one level, both for failure messages and as the key with which the drawing
// test compares its recorded calls.
std::string LookName(EntityType type, int level, int variant) {
    return std::string(platform::EnumToString(type)) + " level " + std::to_string(level) + " look " +
           std::to_string(variant);
}

TEST_F(BuildingPicturesTest, EveryLevelAndLookOfTheShippedTableGetsAPictureWithItsModelInTheMiddle) {
    const int area = BuildingPictures::kWidth * BuildingPictures::kHeight;
    for (EntityType type : Entity::BuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        for (const auto& [number, level] : data->BuildingLevels()) {
            // Variants are numbered from 0 without gaps, whereas the level number is the key of
            // the map.
            for (int variant = 0; variant < static_cast<int>(level->m_variants.size()); ++variant) {
                const platform::SpritePtr icon = m_database->GetIcon(*data, number, variant);
                ASSERT_NE(icon, nullptr) << LookName(type, number, variant);
                EXPECT_EQ(icon->Size(),
                          platform::Vector2(BuildingPictures::kWidth, BuildingPictures::kHeight));
                // At least an eighth of the picture has to be solid, which an empty or almost
                // empty drawing would miss.
                EXPECT_GT(OpaqueSpritePixels(*icon), area / 8) << LookName(type, number, variant);
                const platform::Rect rect = icon->TextureRect();
                // The corner pixel stands for the background: it must be fully transparent, so a
                // picture filled to its edges fails even though it passes the count above.
                EXPECT_EQ(icon->Texture()->GetPixel32(static_cast<int>(rect.x), static_cast<int>(rect.y)).a,
                          0)
                    << "the background stays clear: " << LookName(type, number, variant);
            }
        }
    }
    EXPECT_TRUE(m_log.Messages(platform::LogLevel::Error).empty());
}

// A coal plant, a bench and an airport each show their own building, not the one picture of their shop tab.
TEST_F(BuildingPicturesTest, NoTwoCardBuildingsShareAPicture) {
    std::vector<std::pair<EntityType, platform::SpriteImage>> pictures;
    for (EntityType type : Entity::CardBuildingTypes) {
        const BuildingData* data = m_database->GetBuildingData(type);
        ASSERT_NE(data, nullptr);
        // Level 1 and look 0 are drawn with the building's real tile size, so the footprint is
        // part of what tells two pictures apart.
        pictures.emplace_back(type, BuildingPictures::Draw(type, 1, 0, data->m_tileSizeX, data->m_tileSizeY));
    }
    // A fiftieth of the area, or 2 percent, so that a few stray pixels do not count as a different
    // picture.
    const int enough = BuildingPictures::kWidth * BuildingPictures::kHeight / 50;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a picture with itself.
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_GT(DifferentPixels(pictures[i].second, pictures[j].second), enough)
                << platform::EnumToString(pictures[i].first) << " and "
                << platform::EnumToString(pictures[j].first);
        }
    }
}

TEST_F(BuildingPicturesTest, LevelsAndLooksOfOneBuildingShowTheirOwnModels) {
    const BuildingData* data = m_database->GetBuildingData(EntityType::House1);
    ASSERT_NE(data, nullptr);
    // All three drawings use the same 1 by 1 footprint, so a difference can only come from the
    // look or the level.
    const platform::SpriteImage first = BuildingPictures::Draw(EntityType::House1, 1, 0, 1, 1);
    EXPECT_GT(DifferentPixels(first, BuildingPictures::Draw(EntityType::House1, 1, 1, 1, 1)), 100)
        << "the second look has its own colours";
    EXPECT_GT(DifferentPixels(first, BuildingPictures::Draw(EntityType::House1, 2, 0, 1, 1)), 100)
        << "the next level is a bigger house";
}

TEST_F(BuildingPicturesTest, EachIconIsDrawnOnceOnItsFirstUseAndKeptInTheLevel) {
    std::vector<std::string> drawn;
    // The database's own drawing function is copied and then wrapped: real icons still come out,
    // while each call leaves its name in the list. The wrapper refers to local variables, so it
    // may only be called while this test runs.
    auto draw = m_database->m_drawIcon;
    ASSERT_TRUE(draw);
    m_database->m_drawIcon = [&](const BuildingData& data, int level, int variant) {
        drawn.push_back(LookName(data.m_entityType, level, variant));
        return draw(data, level, variant);
    };
    const BuildingData& house = *m_database->GetBuildingData(EntityType::House1);
    BuildingLevel& level = *house.GetBuildingLevel(1);
    ASSERT_EQ(level.m_variants.size(), 2u);
    EXPECT_EQ(level.m_icon, nullptr) << "nothing is drawn before it is asked for";

    const platform::SpritePtr icon = m_database->GetIcon(house, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(level.m_icon, icon);
    EXPECT_EQ(level.m_variants[0].m_icon, icon) << "the first look shows the level's icon";
    const platform::SpritePtr second = m_database->GetIcon(house, 1, 1);
    EXPECT_NE(second, icon);
    EXPECT_EQ(level.m_variants[1].m_icon, second);
    // Look 7 is clamped to the last index, 1, and finds the icon already stored there. An unknown
    // level, in contrast, is not clamped and gives null.
    EXPECT_EQ(m_database->GetIcon(house, 1, 7), second) << "a look past the last is the last";
    EXPECT_EQ(m_database->GetIcon(house, 1), icon);
    EXPECT_EQ(m_database->GetIcon(house, 1, 1), second);
    EXPECT_EQ(m_database->GetIcon(house, 99), nullptr);
    // Six requests led to two drawings, one per look, in the order of their first use.
    EXPECT_EQ(drawn, (std::vector<std::string>{LookName(EntityType::House1, 1, 0),
                                               LookName(EntityType::House1, 1, 1)}));
}

TEST_F(BuildingPicturesTest, AnIconTheLevelAlreadyHasIsShownAsItIs) {
    const BuildingData& plant = *m_database->GetBuildingData(EntityType::WorkplacePower1);
    BuildingLevel& level = *plant.GetBuildingLevel(1);
    // A house picture is given to a power plant on purpose: if the database drew the plant anyway,
    // the result could not be this same sprite.
    const platform::SpritePtr authored =
        BuildingPictures::Sprite(*m_database->GetBuildingData(EntityType::House1), 1, 0);
    level.m_icon = authored;
    // Replaces the drawing with a function that fails the test when called. Its null result would
    // also break the comparison below.
    m_database->m_drawIcon = [](const BuildingData&, int, int) -> platform::SpritePtr {
        ADD_FAILURE() << "an icon that is there is not drawn again";
        return nullptr;
    };
    EXPECT_EQ(m_database->GetIcon(plant, 1), authored);
}

} // namespace
