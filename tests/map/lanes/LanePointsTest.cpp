/*
 * Checks the static geometry tables behind the road lanes: eight points on a tile's edges, the
 * directions that select them, and the pieces that join two of them. The early tests pin single
 * lookups by hand-written tables. Later ones loop over the point indices and compare the lookups
 * with each other, so a wrong entry shows up even where no table row names it. Nothing here needs
 * a map or scene, and no state passes between the tests.
 */
#include "map/LanePoints.h"

#include "LaneTestSupport.h"

#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using lanetest::Point;
using platform::Vector3;
using TEP = TileEdgePoint;

// The digit in a point's name gives its place along the edge: 0 is the lower coordinate, x on the
// north and south edges and z on the east and west ones. North is +z and east is +x.
TEST(LanePointsTest, OffsetsSitAQuarterFromTheEdgeMiddles) {
    const std::vector<std::pair<TEP, Vector3>> cases = {
        {TEP::N0, {-0.25f, 0, 0.5f}},  {TEP::N1, {0.25f, 0, 0.5f}},  {TEP::S0, {-0.25f, 0, -0.5f}},
        {TEP::S1, {0.25f, 0, -0.5f}},  {TEP::E0, {0.5f, 0, -0.25f}}, {TEP::E1, {0.5f, 0, 0.25f}},
        {TEP::W0, {-0.5f, 0, -0.25f}}, {TEP::W1, {-0.5f, 0, 0.25f}},
    };
    for (const auto& [point, offset] : cases) {
        EXPECT_EQ(LanePoints::Offset(point, 1.0f), offset) << point;
        // The second argument scales the offset linearly, so N0 at tile size 2 is (-0.5, 0, 1).
        EXPECT_EQ(LanePoints::Offset(point, 2.0f), offset * 2.0f) << point;
    }
}

// The direction is the one of travel. Driving north enters through the south edge, and the
// right-hand lane is then the eastern one, S1; keeping left flips only the digit, to S0.
TEST(LanePointsTest, InAndOutPointsFollowTheDrivingSide) {
    struct Case {
        Vector2i Direction;
        TEP InRight, InLeft, OutRight, OutLeft;
    };
    // The last four rows are not unit steps. For {-3, -2} the negative y decides alone, so the
    // answer is the one for south and x has no effect.
    const std::vector<Case> cases = {
        {{0, 1}, TEP::S1, TEP::S0, TEP::N1, TEP::N0},
        {{0, -1}, TEP::N0, TEP::N1, TEP::S0, TEP::S1},
        {{1, 0}, TEP::W0, TEP::W1, TEP::E0, TEP::E1},
        {{-1, 0}, TEP::E1, TEP::E0, TEP::W1, TEP::W0},
        // y is read first, and anything that is neither north, south nor east counts as west.
        {{1, 1}, TEP::S1, TEP::S0, TEP::N1, TEP::N0},
        {{-3, -2}, TEP::N0, TEP::N1, TEP::S0, TEP::S1},
        {{5, 0}, TEP::W0, TEP::W1, TEP::E0, TEP::E1},
        {{0, 0}, TEP::E1, TEP::E0, TEP::W1, TEP::W0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanePoints::InPoint(c.Direction, DrivingSide::Right), c.InRight) << c.Direction;
        EXPECT_EQ(LanePoints::InPoint(c.Direction, DrivingSide::Left), c.InLeft) << c.Direction;
        EXPECT_EQ(LanePoints::OutPoint(c.Direction, DrivingSide::Right), c.OutRight) << c.Direction;
        EXPECT_EQ(LanePoints::OutPoint(c.Direction, DrivingSide::Left), c.OutLeft) << c.Direction;
    }
}

// Keeps consecutive tiles connected: going north on the right leaves (10, 20) at N1, whose
// opposite S1 is the entry point of (10, 21). If the two lookups disagreed, a line would jump
// sideways at the tile border.
TEST(LanePointsTest, ALaneLeavesOneTileWhereItEntersTheNext) {
    for (DrivingSide side : {DrivingSide::Right, DrivingSide::Left}) {
        for (Vector2i direction : {Vector2i{0, 1}, Vector2i{1, 0}, Vector2i{0, -1}, Vector2i{-1, 0}}) {
            const TEP out = LanePoints::OutPoint(direction, side);
            EXPECT_EQ(LanePoints::OppositeSide(out), LanePoints::InPoint(direction, side))
                << direction << " side " << platform::EnumToString(side);
            EXPECT_EQ(LanePoints::NeighbourAcross({10, 20}, out), Vector2i(10, 20) + direction);
        }
    }
}

// The opposite point changes the edge but keeps the digit, since both tiles see the same spot on
// their shared border. The adjacent point keeps the edge and flips the digit.
TEST(LanePointsTest, OppositeAdjacentAndNeighbourTables) {
    struct Case {
        TEP Point, Opposite, Adjacent;
        Vector2i Across;
    };
    const std::vector<Case> cases = {
        {TEP::N0, TEP::S0, TEP::N1, {5, 8}}, {TEP::N1, TEP::S1, TEP::N0, {5, 8}},
        {TEP::S0, TEP::N0, TEP::S1, {5, 6}}, {TEP::S1, TEP::N1, TEP::S0, {5, 6}},
        {TEP::E0, TEP::W0, TEP::E1, {6, 7}}, {TEP::E1, TEP::W1, TEP::E0, {6, 7}},
        {TEP::W0, TEP::E0, TEP::W1, {4, 7}}, {TEP::W1, TEP::E1, TEP::W0, {4, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanePoints::OppositeSide(c.Point), c.Opposite) << c.Point;
        EXPECT_EQ(LanePoints::Adjacent(c.Point), c.Adjacent) << c.Point;
        EXPECT_EQ(LanePoints::NeighbourAcross({5, 7}, c.Point), c.Across) << c.Point;
    }
}

TEST(LanePointsTest, SegmentTypesOfAllPairs) {
    // Left and right are seen by the driver. Coming in at N0 means heading south, so leaving by
    // the east edge is a left turn at either E0 or E1.
    const std::vector<std::tuple<TEP, TEP, SegmentType>> cases = {
        {TEP::N0, TEP::S0, SegmentType::Straight},  {TEP::W1, TEP::E1, SegmentType::Straight},
        {TEP::N0, TEP::S1, SegmentType::SBend},     {TEP::E0, TEP::W1, SegmentType::SBend},
        {TEP::N0, TEP::N1, SegmentType::UTurn},     {TEP::W1, TEP::W0, SegmentType::UTurn},
        {TEP::N0, TEP::E0, SegmentType::LeftTurn},  {TEP::N0, TEP::E1, SegmentType::LeftTurn},
        {TEP::N0, TEP::W1, SegmentType::RightTurn}, {TEP::S0, TEP::W0, SegmentType::LeftTurn},
        {TEP::S1, TEP::E0, SegmentType::RightTurn}, {TEP::E1, TEP::N1, SegmentType::RightTurn},
        {TEP::W0, TEP::N0, SegmentType::LeftTurn},  {TEP::W1, TEP::S0, SegmentType::RightTurn},
    };
    for (const auto& [in, out, type] : cases) {
        EXPECT_EQ(LanePoints::TypeOf(in, out), type) << lanetest::PairName(in, out);
    }

    // Eight points give 8 * 7 = 56 ordered pairs, and the expected counts add up to 56, so no pair
    // may fall outside the five types. A type that does not occur reads as 0 from the map and
    // fails its check.
    std::map<SegmentType, int> counts;
    for (int in = 0; in < LanePoints::kPointCount; ++in) {
        for (int out = 0; out < LanePoints::kPointCount; ++out) {
            if (in != out) {
                ++counts[LanePoints::TypeOf(Point(in), Point(out))];
            }
        }
    }
    // From one entry point there is one straight exit, one S-bend, one U-turn, two left turns and
    // two right turns; times eight, that gives 8, 8, 8, 16 and 16.
    EXPECT_EQ(counts[SegmentType::Straight], 8);
    EXPECT_EQ(counts[SegmentType::SBend], 8);
    EXPECT_EQ(counts[SegmentType::UTurn], 8);
    EXPECT_EQ(counts[SegmentType::LeftTurn], 16);
    EXPECT_EQ(counts[SegmentType::RightTurn], 16);
}

TEST(LanePointsTest, SequencesJoinTheirPiecesHeadToTail) {
    using H = LanePoints::Heading;
    // Works only while opposite headings are two apart in the enum, as the cast and the modulo
    // assume.
    const auto reverse = [](H heading) {
        return static_cast<H>((static_cast<int>(heading) + 2) % 4);
    };
    for (int in = 0; in < LanePoints::kPointCount; ++in) {
        for (int out = 0; out < LanePoints::kPointCount; ++out) {
            const std::span<const SubSegment> pieces = LanePoints::Sequence(Point(in), Point(out));
            const std::string name = lanetest::PairName(Point(in), Point(out));
            // An empty sequence is how a crossing that cannot be driven is reported, and within
            // the valid range that is only a point paired with itself.
            ASSERT_EQ(pieces.empty(), in == out) << name;
            if (pieces.empty()) {
                continue;
            }
            // EdgeOf gives the heading that points out of the tile through that edge, so a path
            // entering at a north point must start heading south.
            EXPECT_EQ(LanePoints::StartHeading(pieces.front()), reverse(LanePoints::EdgeOf(Point(in))))
                << name;
            EXPECT_EQ(LanePoints::EndHeading(pieces.back()), LanePoints::EdgeOf(Point(out))) << name;
            // A path of a single piece skips this loop; its two ends are already covered above.
            for (size_t i = 1; i < pieces.size(); ++i) {
                EXPECT_EQ(LanePoints::StartHeading(pieces[i]), LanePoints::EndHeading(pieces[i - 1]))
                    << name << " piece " << i;
            }
        }
        // 8 and -1 lie just outside the valid indices 0 to 7 and must give an empty sequence for
        // either argument.
        EXPECT_TRUE(LanePoints::Sequence(Point(in), Point(8)).empty());
        EXPECT_TRUE(LanePoints::Sequence(Point(-1), Point(in)).empty());
    }
}

// A piece is named by headings, not edges: N2W starts heading north and ends heading west. It is a
// turn exactly when the two headings differ.
TEST(LanePointsTest, SubSegmentHeadings) {
    struct Case {
        SubSegment Piece;
        LanePoints::Heading Start, End;
        bool Turn;
    };
    using H = LanePoints::Heading;
    const std::vector<Case> cases = {
        {SubSegment::N2W, H::North, H::West, true}, {SubSegment::N, H::North, H::North, false},
        {SubSegment::N2E, H::North, H::East, true}, {SubSegment::E2N, H::East, H::North, true},
        {SubSegment::E, H::East, H::East, false},   {SubSegment::E2S, H::East, H::South, true},
        {SubSegment::S2E, H::South, H::East, true}, {SubSegment::S, H::South, H::South, false},
        {SubSegment::S2W, H::South, H::West, true}, {SubSegment::W2S, H::West, H::South, true},
        {SubSegment::W, H::West, H::West, false},   {SubSegment::W2N, H::West, H::North, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanePoints::StartHeading(c.Piece), c.Start) << platform::EnumToString(c.Piece);
        EXPECT_EQ(LanePoints::EndHeading(c.Piece), c.End) << platform::EnumToString(c.Piece);
        EXPECT_EQ(LanePoints::IsTurn(c.Piece), c.Turn) << platform::EnumToString(c.Piece);
    }
}

} // namespace
