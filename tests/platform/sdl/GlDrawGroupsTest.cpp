/*
 * Feeds draws into GlDrawGroups and compares the groups, and the order they are handed out in,
 * with lists worked out by hand. Add sorts each draw into a group, Groups returns them by first
 * draw, and InDrawOrder returns pointers to the same groups rearranged for drawing. The tests need
 * no window, since they look only at the grouping. Because a group keeps no label, the tests
 * recognise draws by the x of their placement and groups by the alpha of their tint.
 */
#include "platform/sdl/GlDrawGroups.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// The x doubles as the draw's label: it comes back out of the fourth column of the matrix, so a
// test can tell which draws ended up in a group.
Matrix4x4 At(float x) {
    return Matrix4x4::TRS({x, 0.0f, 0.0f}, Quaternion::Identity(), Vector3::One());
}

// Alpha is the only value that varies, so two draws of the same mesh share a group or not purely
// by the number passed here.
SurfaceValues Tinted(float alpha) {
    SurfaceValues values;
    values.Tint = {1.0f, 0.0f, 0.0f, alpha};
    return values;
}

TEST(GlDrawGroupsTest, GathersDrawsOfOneKindInTheOrderOfTheirFirstDraw) {
    const auto road = Mesh::Create("Road");
    const auto house = Mesh::Create("House");
    GlDrawGroups groups;
    groups.Add(*road, 0, 2000, true, Tinted(0.0f), At(1));
    groups.Add(*house, 0, 2000, true, Tinted(0.0f), At(2));
    groups.Add(*road, 0, 2000, true, Tinted(0.0f), At(3));
    // Each of these differs from the first road in one thing only.
    groups.Add(*road, 0, 2000, true, Tinted(0.5f), At(4));
    groups.Add(*road, 1, 2000, true, Tinted(0.0f), At(5));
    groups.Add(*road, 0, 2001, true, Tinted(0.0f), At(6));
    groups.Add(*road, 0, 2000, false, Tinted(0.0f), At(7));
    groups.Add(*house, 0, 2000, true, Tinted(0.0f), At(8));

    const auto all = groups.Groups();
    ASSERT_EQ(all.size(), 6u);
    // Reads the labels back in stored order, so the comparisons below check both which placements
    // a group holds and that they keep the order they were added in.
    const auto xs = [](const GlDrawGroups::Group& group) {
        std::vector<float> out;
        for (const Matrix4x4& placement : group.Placements) {
            out.push_back(placement.GetColumn(3).x);
        }
        return out;
    };
    // The draw at 3 joins the group opened at 1 although a house came between them, and the house
    // at 8 joins the one opened at 2. The other four each open a group, which makes six.
    EXPECT_EQ(xs(all[0]), (std::vector<float>{1, 3}));
    EXPECT_EQ(xs(all[1]), (std::vector<float>{2, 8}));
    EXPECT_EQ(xs(all[2]), (std::vector<float>{4}));
    EXPECT_EQ(xs(all[3]), (std::vector<float>{5}));
    EXPECT_EQ(xs(all[4]), (std::vector<float>{6}));
    EXPECT_EQ(xs(all[5]), (std::vector<float>{7}));
    EXPECT_EQ(all[2].Values.Tint.a, 0.5f);
    EXPECT_EQ(all[3].SubMesh, 1);
    EXPECT_EQ(all[4].Queue, 2001);
    EXPECT_FALSE(all[5].CullBackFaces);

    groups.Clear();
    EXPECT_TRUE(groups.Empty());
    groups.Add(*house, 0, 2000, true, Tinted(0.0f), At(9));
    ASSERT_EQ(groups.Groups().size(), 1u);
    EXPECT_EQ(groups.Groups()[0].Geometry, house.get());
    EXPECT_EQ(xs(groups.Groups()[0]), (std::vector<float>{9})) << "nothing left from before the clear";
}

TEST(GlDrawGroupsTest, AWideSinglePlacementDrawsAfterTheRestWhateverItsPlaceInTheList) {
    // A unit plane: wide only as placed.
    const auto plane = MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, Color32(255, 255, 255, 255), "Ground");
    const auto house = MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, Color32(255, 255, 255, 255), "House");
    // The quarter turn swaps the ground axes, so a plane stretched along its own x lies along the
    // world's z. The expected order therefore has to hold for turned models too.
    const auto spread = [](float across, float deep) {
        return Matrix4x4::TRS(Vector3::Zero(), Quaternion::Euler(0.0f, 90.0f, 0.0f), {across, 1.0f, deep});
    };
    const float wide = GlDrawGroups::kBackdropSpan * 1.5f;
    const float narrow = GlDrawGroups::kBackdropSpan * 0.5f;
    GlDrawGroups groups;
    groups.Add(*plane, 0, 2000, true, Tinted(0.0f), spread(wide, 1.0f));
    groups.Add(*house, 0, 2000, true, Tinted(0.0f), spread(1.0f, 1.0f));
    groups.Add(*plane, 0, 2000, true, Tinted(0.5f), spread(narrow, narrow));
    // Wide in depth only, where the first plane is wide across only: one long side is enough to be
    // moved to the end. Each has its own tint, so each stays a group of a single placement.
    groups.Add(*plane, 0, 2000, true, Tinted(0.2f), spread(1.0f, wide));
    // Copies of one model stay where they are, however wide.
    groups.Add(*house, 0, 2000, true, Tinted(0.3f), spread(wide, 1.0f));
    groups.Add(*house, 0, 2000, true, Tinted(0.3f), spread(wide, 1.0f));

    std::vector<std::pair<const Mesh*, float>> order;
    for (const GlDrawGroups::Group* group : groups.InDrawOrder()) {
        order.emplace_back(group->Geometry, group->Values.Tint.a);
    }
    // The three groups that stay keep the order they were added in, 0.0, 0.5 and 0.3, and the two
    // wide planes follow in theirs, 0.0 then 0.2. The two wide houses share a tint and so appear
    // as one entry.
    EXPECT_EQ(order, (std::vector<std::pair<const Mesh*, float>>{{house.get(), 0.0f},
                                                                 {plane.get(), 0.5f},
                                                                 {house.get(), 0.3f},
                                                                 {plane.get(), 0.0f},
                                                                 {plane.get(), 0.2f}}));
}

TEST(GlDrawGroupsTest, SolidModelsDrawBeforeTheFlatOnesTheyStandOnAndTheGroundLast) {
    const auto ground = MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, Color32(255, 255, 255, 255), "Ground");
    const auto road = MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, Color32(255, 255, 255, 255), "Road");
    const auto cube = MeshBuilder::Box({1.0f, 1.0f, 1.0f});
    const auto slab = MeshBuilder::Box({1.0f, 0.05f, 1.0f});
    const auto placed = [](float x, Vector3 scale) {
        return Matrix4x4::TRS({x, 0.0f, 0.0f}, Quaternion::Identity(), scale);
    };
    const float wide = GlDrawGroups::kBackdropSpan * 1.5f;
    GlDrawGroups groups;
    // In the order a camera lists them, nearest first; the tints tell them apart.
    groups.Add(*ground, 0, 2000, true, Tinted(0.1f), placed(0, {wide, 1.0f, wide}));
    groups.Add(*road, 0, 2000, true, Tinted(0.2f), placed(1, Vector3::One()));
    groups.Add(*cube, 0, 2000, true, Tinted(0.3f), placed(2, Vector3::One()));
    // Flat or solid as placed: a cube squashed to a plate, a slab stretched to a wall.
    groups.Add(*cube, 0, 2000, true, Tinted(0.4f), placed(3, {1.0f, 0.05f, 1.0f}));
    // Height counts after scaling: 0.05 times 10 makes this slab 0.5 tall, so it goes with the
    // solid models, while the cube above shrinks to 0.05 and goes with the flat ones.
    groups.Add(*slab, 0, 2000, true, Tinted(0.5f), placed(4, {1.0f, 10.0f, 1.0f}));
    // Same mesh and tint as the earlier road, so it joins that group. The group keeps the place of
    // its first draw, ahead of the squashed cube, and 0.2 shows up once in the order.
    groups.Add(*road, 0, 2000, true, Tinted(0.2f), placed(5, Vector3::One()));

    std::vector<float> order;
    for (const GlDrawGroups::Group* group : groups.InDrawOrder()) {
        order.push_back(group->Values.Tint.a);
    }
    // Solid groups come first (0.3, 0.5), then flat ones (0.2, 0.4), then the wide ground (0.1).
    // Inside each of the three the order of adding is kept, so the ground moves from first to
    // last.
    EXPECT_EQ(order, (std::vector<float>{0.3f, 0.5f, 0.2f, 0.4f, 0.1f}));
}

} // namespace
} // namespace platform::sdl
