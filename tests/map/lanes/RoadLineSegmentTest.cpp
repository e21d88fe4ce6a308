/*
 * Tests one lane segment, the path a vehicle follows across a single tile from an entry point to
 * an exit point. A path is a chain of quarter-tile straights and quarter-circle corners, and a
 * fraction from 0 to 1 of its length gives a position and a heading. The tests compare lengths and
 * chosen spots with values worked out by hand, then walk the paths in small steps to catch jumps
 * and wrong headings. The rest covers construction from directions and driving side, fractions out
 * of range, crossings that cannot be driven, and the tile size shared by the segments.
 */
#include "map/RoadLineSegment.h"

#include "LaneTestSupport.h"
#include "platform/scene/Log.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using lanetest::kPi;
using lanetest::Near;
using lanetest::PairName;
using lanetest::Point;
using platform::LogCapture;
using platform::LogLevel;
using platform::Quaternion;
using platform::Vector3;
using TEP = TileEdgePoint;

// Tile (65, 83) of the default full grid: centre (0.5, 0, 18.5).
constexpr Vector2i kTile{65, 83};
const Vector3 kCentre{0.5f, 0.0f, 18.5f};
// At tile size 1 this is the distance of a lane from the centre line, the length of a straight
// piece and the radius of a corner.
constexpr float kQuarter = 0.25f;

// Gives the unit vector pointing out of the tile through an edge; negated, it points into the
// tile.
Vector3 HeadingOfEdge(LanePoints::Heading heading) {
    switch (heading) {
    case LanePoints::Heading::North:
        return Vector3::Forward();
    case LanePoints::Heading::East:
        return Vector3::Right();
    case LanePoints::Heading::South:
        return Vector3::Back();
    case LanePoints::Heading::West:
        return Vector3::Left();
    }
    // Reached only by a value that is none of the four headings.
    return Vector3::Zero();
}

// The sums follow from the pieces: a straight is 0.25 long and a corner is 0.25 * pi / 2 = pi / 8.
// N0 to E0 takes four straights and one corner, which gives 1 + pi / 8, while N0 to W1 is a single
// corner.
TEST(RoadLineSegmentTest, LengthsOfTheCrossings) {
    const std::vector<std::tuple<TEP, TEP, float>> cases = {
        {TEP::N0, TEP::S0, 1.0f},
        {TEP::N0, TEP::W1, kPi / 8.0f},
        {TEP::N0, TEP::E0, 1.0f + kPi / 8.0f},
        {TEP::N0, TEP::E1, 0.5f + kPi / 8.0f},
        {TEP::S0, TEP::E0, 0.5f + kPi / 8.0f},
        {TEP::S0, TEP::E1, 1.0f + kPi / 8.0f},
        {TEP::N0, TEP::S1, 0.5f + kPi / 4.0f},
        {TEP::N0, TEP::N1, kPi / 4.0f},
        {TEP::E0, TEP::W1, 0.5f + kPi / 4.0f},
    };
    for (const auto& [in, out, length] : cases) {
        RoadLineSegment segment(0.0f, kTile, in, out, false);
        EXPECT_NEAR(segment.Length(), length, 1e-6f) << PairName(in, out);
    }
    // Every pair of a kind has the same length, whichever way round.
    for (int in = 0; in < LanePoints::kPointCount; ++in) {
        for (int out = 0; out < LanePoints::kPointCount; ++out) {
            if (in == out) {
                continue;
            }
            RoadLineSegment forward(0.0f, kTile, Point(in), Point(out), false);
            // Swapping entry and exit drives the same curve the other way, so a difference would
            // mean the two sequences do not mirror each other.
            RoadLineSegment backward(0.0f, kTile, Point(out), Point(in), false);
            EXPECT_FLOAT_EQ(forward.Length(), backward.Length()) << PairName(Point(in), Point(out));
        }
    }
}

// Walks every one of the 56 paths finely: it must leave the entry point heading away from the entry edge,
// move without jumps, face the way it moves, and arrive at the exit point heading out through the exit edge.
TEST(RoadLineSegmentTest, EveryPathRunsFromItsEntryToItsExitPoint) {
    // A power of two makes each i / kSteps exact in float, so the last step lands on exactly 1.
    constexpr int kSteps = 512;
    for (int in = 0; in < LanePoints::kPointCount; ++in) {
        for (int out = 0; out < LanePoints::kPointCount; ++out) {
            if (in == out) {
                continue;
            }
            const std::string name = PairName(Point(in), Point(out));
            RoadLineSegment segment(0.0f, kTile, Point(in), Point(out), false);
            const Vector3 entry = kCentre + LanePoints::Offset(Point(in), 1.0f);
            const Vector3 exit = kCentre + LanePoints::Offset(Point(out), 1.0f);
            ASSERT_EQ(segment.StartPos(), entry) << name;
            ASSERT_EQ(segment.EndPos(), exit) << name;

            // A vehicle coming in through an edge faces the opposite way to that edge's outward
            // heading, while one going out faces along it.
            const Vector3 awayFromEntry = -HeadingOfEdge(LanePoints::EdgeOf(Point(in)));
            const Vector3 outOfExit = HeadingOfEdge(LanePoints::EdgeOf(Point(out)));
            EXPECT_TRUE(Near(lanetest::Forward(segment.GetRotation(0.0f)), awayFromEntry, 1e-5f)) << name;
            EXPECT_TRUE(Near(lanetest::Forward(segment.GetRotation(1.0f)), outOfExit, 1e-5f)) << name;
            // At exactly 1 the segment answers with its stored end point. Just short of 1 the
            // position comes from walking the pieces, which shows that their lengths and
            // directions add up to the exit.
            EXPECT_TRUE(Near(segment.GetPosition(1.0f - 1e-6f), exit, 1e-5f))
                << name << " walk misses the exit";

            // Equal fractions cover equal distances along the path, whatever mix of straights and
            // corners it has.
            const float step = segment.Length() / kSteps;
            float travelled = 0.0f;
            Vector3 previous = segment.GetPosition(0.0f);
            for (int i = 1; i <= kSteps; ++i) {
                const float t = static_cast<float>(i) / kSteps;
                const Vector3 position = segment.GetPosition(t);
                const float moved = Vector3::Distance(previous, position);
                // The straight distance between two samples cannot exceed the path between them,
                // so a step may only be shorter; the slack is for rounding.
                ASSERT_LE(moved, step * 1.001f + 1e-6f) << name << " jumps at t=" << t;
                ASSERT_EQ(position.y, 0.0f) << name;
                Vector3 together;
                Quaternion heading;
                // The combined call must agree exactly with the two separate ones, so callers can
                // use either without a visible shift.
                segment.GetTransform(t, together, heading);
                ASSERT_TRUE(lanetest::Identical(together, position)) << name << " at t=" << t;
                ASSERT_TRUE(lanetest::Identical(heading, segment.GetRotation(t))) << name << " at t=" << t;
                travelled += moved;
                // The last step is left out because the sample half a step further on would be
                // clamped to the end.
                if (i < kSteps) {
                    // The motion runs from the sample before t to half a step after it. On a
                    // corner the heading turns by about 0.6 degrees a step at most, so the chord
                    // trails it slightly and 3 degrees is ample.
                    const Vector3 motion = segment.GetPosition(t + 0.5f / kSteps) - previous;
                    EXPECT_LT(Vector3::Angle(lanetest::Forward(segment.GetRotation(t)), motion), 3.0f)
                        << name << " faces away from its motion at t=" << t;
                }
                // Updated last, because both the distance and the motion above need the earlier
                // sample.
                previous = position;
            }
            // The samples cut the corners, so their sum comes out a little short of the true
            // length; a thousandth of the length allows for that.
            EXPECT_NEAR(travelled, segment.Length(), segment.Length() * 1e-3f) << name;
        }
    }
}

TEST(RoadLineSegmentTest, SpotPositionsAndHeadings) {
    struct Case {
        TEP In, Out;
        float T;
        Vector3 Position;
        float Yaw;
    };
    // The middle of a corner lies this far from the arc's centre along each axis, about 0.177. For
    // N0 to W1 the arc's centre is the tile's north-west corner (-0.5, 0.5), so the middle is at
    // (-0.323, 0.323) from the tile centre.
    const float diagonal = kQuarter * std::sqrt(0.5f);
    const std::vector<Case> cases = {
        // A straight crossing keeps to its lane, a quarter tile west of the centre line.
        {TEP::N0, TEP::S0, 0.5f, kCentre + Vector3{-kQuarter, 0, 0}, 180.0f},
        // The U-turn's far point is the one nearest the tile centre, its heading half way round.
        {TEP::N0, TEP::N1, 0.5f, kCentre + Vector3{0, 0, kQuarter}, 90.0f},
        // Half way round the tight right turn about the point a quarter tile west of the entry.
        {TEP::N0, TEP::W1, 0.5f, kCentre + Vector3{-2 * kQuarter + diagonal, 0, 2 * kQuarter - diagonal},
         225.0f},
        {TEP::S1, TEP::E0, 0.5f, kCentre + Vector3{2 * kQuarter - diagonal, 0, -2 * kQuarter + diagonal},
         45.0f},
        {TEP::W0, TEP::E0, 0.25f, kCentre + Vector3{-kQuarter, 0, -kQuarter}, 90.0f},
        {TEP::E1, TEP::W1, 0.75f, kCentre + Vector3{-kQuarter, 0, kQuarter}, 270.0f},
    };
    for (const Case& c : cases) {
        RoadLineSegment segment(0.0f, kTile, c.In, c.Out, false);
        EXPECT_TRUE(Near(segment.GetPosition(c.T), c.Position, 1e-5f)) << PairName(c.In, c.Out);
        // The error is measured round the circle, so a yaw just under 360 still counts as close to
        // 0.
        EXPECT_NEAR(lanetest::YawError(segment.GetRotation(c.T), c.Yaw), 0.0f, 1e-3f)
            << PairName(c.In, c.Out);
    }
}

// The two corners cancel out: the path heads west, swings to north, and swings back to west one
// lane further north.
TEST(RoadLineSegmentTest, SBendFollowsItsFourPiecesAndTurnsBack) {
    // E0 to W1: W, W2N, N2W, W. Piece ends: a quarter west; then a quarter west and north; and so on.
    RoadLineSegment segment(0.0f, kTile, TEP::E0, TEP::W1, false);
    ASSERT_EQ(segment.Type(), SegmentType::SBend);
    ASSERT_EQ(segment.SubSegmentCount(), 4);
    const float straight = kQuarter;
    // The length is 2 * 0.25 + 2 * pi / 8, about 1.285.
    const float corner = kQuarter * kPi / 2.0f;
    const float length = segment.Length();
    const Vector3 start = segment.StartPos();
    struct Case {
        float Distance;
        Vector3 Position;
        float Yaw;
    };
    // The rows give the middles of the pieces and the joins after the first and second. The
    // heading goes from 270 through 315 to 0 in the first corner and back through 315 in the
    // second.
    const std::vector<Case> cases = {
        {straight * 0.5f, start + Vector3{-kQuarter * 0.5f, 0, 0}, 270.0f},
        {straight, start + Vector3{-kQuarter, 0, 0}, 270.0f},
        {straight + corner * 0.5f,
         start + Vector3{-kQuarter - kQuarter * std::sqrt(0.5f), 0, kQuarter - kQuarter * std::sqrt(0.5f)},
         315.0f},
        {straight + corner, start + Vector3{-2 * kQuarter, 0, kQuarter}, 0.0f},
        {straight + corner * 1.5f,
         start +
             Vector3{-3 * kQuarter + kQuarter * std::sqrt(0.5f), 0, kQuarter + kQuarter * std::sqrt(0.5f)},
         315.0f},
        {straight + corner * 2.0f + straight * 0.5f, start + Vector3{-3.5f * kQuarter, 0, 2 * kQuarter},
         270.0f},
    };
    for (const Case& c : cases) {
        // The fraction is of the whole path, not of a piece: distance 0.125 becomes about 0.097.
        // At a join both pieces agree on position and heading, so it does not matter which one
        // rounding picks.
        const float t = c.Distance / length;
        EXPECT_TRUE(Near(segment.GetPosition(t), c.Position, 1e-5f)) << "at distance " << c.Distance;
        EXPECT_NEAR(lanetest::YawError(segment.GetRotation(t), c.Yaw), 0.0f, 1e-3f)
            << "at distance " << c.Distance;
    }
}

// Vehicles may overshoot an end within a step, so fractions below 0 and above 1 must give the
// exact end points and headings instead of running off the path.
TEST(RoadLineSegmentTest, FractionsOutsideTheSegmentClampToItsEnds) {
    RoadLineSegment segment(0.0f, kTile, TEP::S0, TEP::E1, false);
    EXPECT_EQ(segment.GetPosition(-0.5f), segment.StartPos());
    EXPECT_EQ(segment.GetPosition(0.0f), segment.StartPos());
    EXPECT_EQ(segment.GetPosition(1.0f), segment.EndPos());
    EXPECT_EQ(segment.GetPosition(3.0f), segment.EndPos());
    EXPECT_EQ(segment.GetRotation(-1.0f), Quaternion::Identity()) << "starts heading north";
    EXPECT_EQ(segment.GetRotation(2.0f), Quaternion::Euler(0, 90, 0)) << "ends heading east";

    // A straight crossing keeps its heading throughout.
    RoadLineSegment straight(0.0f, kTile, TEP::W1, TEP::E1, false);
    // A path without corners goes through the same end handling, so its heading at 1 is checked
    // too.
    EXPECT_EQ(straight.GetRotation(1.0f), Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(straight.GetPosition(0.5f), kCentre + Vector3{0, 0, kQuarter}, 1e-5f));
}

TEST(RoadLineSegmentTest, KeepsItsTileNeighboursPointsAndDistances) {
    // Only the tile and its two points are passed in. The tile before lies across the entry edge,
    // the tile after across the exit edge, and the neighbours' points are the opposites of S1 and
    // W1.
    RoadLineSegment segment(2.5f, kTile, TEP::S1, TEP::W1, true);
    EXPECT_EQ(segment.TilePos(), kTile);
    EXPECT_EQ(segment.TilePosBefore(), Vector2i(65, 82));
    EXPECT_EQ(segment.TilePosAfter(), Vector2i(64, 83));
    EXPECT_EQ(segment.InPoint(), TEP::S1);
    EXPECT_EQ(segment.OutPoint(), TEP::W1);
    EXPECT_EQ(segment.PreviousOutPoint(), TEP::N1);
    EXPECT_EQ(segment.NextInPoint(), TEP::E1);
    EXPECT_EQ(segment.Type(), SegmentType::LeftTurn);
    EXPECT_TRUE(segment.IsDriveway());
    // Two straights north, one corner and two straights west.
    EXPECT_EQ(segment.SubSegmentCount(), 5);
    EXPECT_EQ(segment.StartPos(), kCentre + Vector3(kQuarter, 0, -0.5f));
    EXPECT_EQ(segment.EndPos(), kCentre + Vector3(-0.5f, 0, kQuarter));
    EXPECT_FLOAT_EQ(segment.AccumDistToStartPos(), 2.5f);
    // The first argument is the distance covered before this tile, so the end lies at 2.5 + 1 + pi
    // / 8, about 3.893.
    EXPECT_FLOAT_EQ(segment.AccumDistToEndPos(), 2.5f + segment.Length());

    // Tiles outside the full grid are placed on its nearest tile, as the map does.
    RoadLineSegment outside(0.0f, {-5, 200}, TEP::N0, TEP::S0, false);
    // Tile (-5, 200) is placed like (0, 129), whose centre is (-64.5, 0, 64.5), and the N0 offset
    // is added to that. The tile position itself is kept as given.
    EXPECT_EQ(outside.StartPos(), Vector3(-64.5f - kQuarter, 0, 64.5f + 0.5f));
    EXPECT_EQ(outside.TilePos(), Vector2i(-5, 200));
}

TEST(RoadLineSegmentTest, DirectionsPickThePointsOfTheDrivingSide) {
    // Default settings keep right, so only the other set needs its side changed.
    LaneSettings right;
    LaneSettings left;
    left.Side = DrivingSide::Left;
    // Travelling east into the tile, then turning north out of it.
    RoadLineSegment rightHand(0.0f, kTile, Vector2i{1, 0}, Vector2i{0, 1}, right);
    RoadLineSegment leftHand(0.0f, kTile, Vector2i{1, 0}, Vector2i{0, 1}, left);
    EXPECT_EQ(rightHand.InPoint(), TEP::W0);
    EXPECT_EQ(rightHand.OutPoint(), TEP::N1);
    EXPECT_FALSE(rightHand.IsDriveway());
    EXPECT_EQ(leftHand.InPoint(), TEP::W1);
    EXPECT_EQ(leftHand.OutPoint(), TEP::N0);
    // The turn across the other lane is the wide one on each side.
    EXPECT_NEAR(rightHand.Length(), 1.0f + kPi / 8.0f, 1e-6f);
    // Keeping left, W1 and N0 are next to the same tile corner, so the turn is a single corner
    // piece.
    EXPECT_NEAR(leftHand.Length(), kPi / 8.0f, 1e-6f);

    // The side can be passed explicitly; the calls without it take the side from the current
    // settings.
    EXPECT_EQ(RoadLineSegment::GetInPoint({0, 1}, DrivingSide::Left), TEP::S0);
    EXPECT_EQ(RoadLineSegment::GetOutPoint({0, 1}, DrivingSide::Left), TEP::N0);
    // Without a game controller traffic keeps right.
    EXPECT_EQ(RoadLineSegment::GetInPoint({0, 1}), TEP::S1);
    EXPECT_EQ(RoadLineSegment::GetOutPoint({-1, 0}), TEP::W1);
}

TEST(RoadLineSegmentTest, TightTurnsAreTheOnesOnTheDrivingSide) {
    const std::vector<Vector2i> directions = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (DrivingSide side : {DrivingSide::Right, DrivingSide::Left}) {
        LaneSettings settings;
        settings.Side = side;
        // The tight turn hugs the kerb: a right turn when keeping right, a left turn when keeping
        // left.
        const SegmentType tight = side == DrivingSide::Right ? SegmentType::RightTurn : SegmentType::LeftTurn;
        for (Vector2i in : directions) {
            // Four directions in and four out give 16 combinations for each side: four straight,
            // four U-turns and eight turns.
            for (Vector2i out : directions) {
                RoadLineSegment segment(0.0f, kTile, in, out, settings);
                const std::string name = in.ToString() + " then " + out.ToString();
                if (out == in) {
                    EXPECT_EQ(segment.Type(), SegmentType::Straight) << name;
                } else if (out == -in) {
                    EXPECT_EQ(segment.Type(), SegmentType::UTurn) << name;
                    // A U-turn is two corners, 2 * pi / 8, on either side.
                    EXPECT_NEAR(segment.Length(), kPi / 4.0f, 1e-6f) << name;
                } else {
                    // Compares two conditions, so it works both ways: a tight turn must be one
                    // piece, and a wide one must not be.
                    EXPECT_EQ(segment.SubSegmentCount() == 1, segment.Type() == tight) << name;
                }
            }
        }
    }
}

TEST(RoadLineSegmentTest, CrossingsThatCannotBeDrivenLogAndHaveNoLength) {
    struct Case {
        TEP In, Out;
        const char* Message;
    };
    // The three ways to fail are equal points, a bad exit and a bad entry. The last two are
    // reported with the raw number in place of a name.
    const std::vector<Case> cases = {
        {TEP::E1, TEP::E1, "RoadLineSegment error: inPoint = outPoint (E1)"},
        {TEP::N0, Point(9), "TileEdgePoint combination N0->9 not handled"},
        {Point(-1), TEP::S1, "TileEdgePoint combination -1->S1 not handled"},
    };
    for (const Case& c : cases) {
        // The capture must exist before the segment, because the error is logged during
        // construction. A new one in each round keeps the count at one.
        LogCapture log;
        RoadLineSegment segment(4.0f, kTile, c.In, c.Out, false);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Message)) << c.Message;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // The object is still built, with no pieces and zero length, so code that adds up
        // distances gets nothing from it.
        EXPECT_EQ(segment.Length(), 0.0f);
        EXPECT_EQ(segment.SubSegmentCount(), 0);
    }
}

// The order matters: a segment with default settings has to come before the doubled ones are used,
// because the size taken first then applies to later segments.
TEST(RoadLineSegmentTest, TileSizeIsFixedByTheFirstSegment) {
    RoadLineSegment first(0.0f, kTile, TEP::N0, TEP::S0, false);
    LaneSettings doubled;
    doubled.UnitSize = 2.0f;
    RoadLineSegment later(0.0f, kTile, TEP::N0, TEP::S0, false, doubled);
    EXPECT_FLOAT_EQ(later.Length(), first.Length());
    // The drive-in distance follows the same fixed size: 0.48 of a straight crossing, whose length
    // is one tile.
    EXPECT_FLOAT_EQ(RoadLineSegment::BuildingDriveInDist(), 0.48f * first.Length());
    // The tile centre still follows the grid it is placed on.
    EXPECT_EQ(later.StartPos(), doubled.TilePosToWorldPos(kTile) + LanePoints::Offset(TEP::N0, 1.0f));
}

} // namespace
