/*
 * Checks how a RoadLine is built from tiles and how it turns a driven distance into a place on the
 * road. The cases build lines through Create or CreateLoop, from full TileData or from bare
 * positions, and compare segments, lookups or log output with values worked out by hand or by a
 * plain search. Distances run from the line's start, and each segment holds the running total at
 * its own start and end. GetSegment and GetTransform move a remembered segment index, the cursor,
 * while GetPosition only reads it, so the order of lookups within a case matters.
 */
#include "map/RoadLine.h"

#include "LaneTestSupport.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

using lanetest::kPi;
using lanetest::Near;
using platform::LogCapture;
using platform::LogLevel;
using platform::Quaternion;
using platform::Vector3;
using TEP = TileEdgePoint;

// Six tiles due east from (60, 70): every crossing is 1.0 long.
std::vector<Vector2i> EastRun(int count = 6) {
    std::vector<Vector2i> tiles;
    for (int i = 0; i < count; ++i) {
        tiles.push_back({60 + i, 70});
    }
    return tiles;
}

// The tiles before and after the run are its direct neighbours to the west and east, so the first
// crossing enters from the west and the last one leaves to the east. With the default count of 6
// the tiles are (60, 70) to (65, 70), the neighbours are (59, 70) and (66, 70), and segment i
// covers the distances i to i + 1.
std::unique_ptr<RoadLine> EastLine(int count = 6) {
    const std::vector<Vector2i> tiles = EastRun(count);
    return RoadLine::Create(tiles, tiles.front() - Vector2i{1, 0}, tiles.back() + Vector2i{1, 0});
}

TEST(RoadLineTest, CreateFromTileDataChainsTheSegments) {
    // East along a road, then a right-hand left turn north into a driveway.
    const std::vector<TileData> tiles = {
        {{10, 10}, TEP::W0, TEP::E0, false},
        {{11, 10}, TEP::W0, TEP::N1, false},
        {{11, 11}, TEP::S1, TEP::N1, true},
    };
    // The capture has to exist before Create runs, or errors logged while building would not be
    // counted.
    LogCapture log;
    std::unique_ptr<RoadLine> line = RoadLine::Create(tiles);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_EQ(line->SegmentCount(), 3);
    EXPECT_FALSE(line->IsLoop());
    // The sum starts at 0 and adds one length at a time, in the order of the segments. That is why
    // the running totals can be compared exactly and not within a tolerance.
    float total = 0.0f;
    for (int i = 0; i < line->SegmentCount(); ++i) {
        const RoadLineSegment& segment = line->Segments()[static_cast<size_t>(i)];
        EXPECT_EQ(segment.TilePos(), tiles[static_cast<size_t>(i)].tilePos);
        EXPECT_EQ(line->GetTilePos(i), tiles[static_cast<size_t>(i)].tilePos);
        EXPECT_EQ(segment.InPoint(), tiles[static_cast<size_t>(i)].inPoint);
        EXPECT_EQ(segment.OutPoint(), tiles[static_cast<size_t>(i)].outPoint);
        EXPECT_EQ(segment.IsDriveway(), tiles[static_cast<size_t>(i)].isDriveway);
        EXPECT_EQ(segment.AccumDistToStartPos(), total) << "segment " << i << " starts where the last ended";
        total += segment.Length();
        EXPECT_EQ(segment.AccumDistToEndPos(), total);
    }
    EXPECT_EQ(line->TotalDistance(), total);
    // Two straights of 1.0 and one wide turn. The turn is a quarter circle of radius 0.25, which
    // is pi/8 long, plus 1.0 of straight run, so the total is about 3.393.
    EXPECT_NEAR(total, 3.0f + kPi / 8.0f, 1e-5f);
    // The exit of each crossing is the entry of the next one.
    EXPECT_EQ(line->Segments()[0].EndPos(), line->Segments()[1].StartPos());
    EXPECT_EQ(line->Segments()[1].EndPos(), line->Segments()[2].StartPos());
}

TEST(RoadLineTest, CreateRefusesRoutesThatCannotBeDriven) {
    struct Case {
        const char* Name;
        std::vector<TileData> Tiles;
        const char* Message;
    };
    // Each route has to give null and exactly one log message, since the whole list of messages is
    // compared. Neighbouring tiles must be one step apart along a single axis: (10, 10) to (11,
    // 11) changes both, (10, 10) to (10, 10) changes none, and (10, 10) to (12, 10) skips a tile.
    const std::vector<Case> cases = {
        {"empty", {}, "#tiles = 0"},
        {"diagonal",
         {{{10, 10}, TEP::W0, TEP::N1, false}, {{11, 11}, TEP::S1, TEP::N1, false}},
         "RoadLine.Init(): tile path is not continuous"},
        {"repeated tile",
         {{{10, 10}, TEP::W0, TEP::E0, false}, {{10, 10}, TEP::W0, TEP::E0, false}},
         "RoadLine.Init(): tile path is not continuous"},
        {"a jump",
         {{{10, 10}, TEP::W0, TEP::E0, false}, {{12, 10}, TEP::W0, TEP::E0, false}},
         "RoadLine.Init(): tile path is not continuous"},
        // The crossing reports its own fault; the line adds nothing.
        {"no crossing",
         {{{10, 10}, TEP::W0, TEP::E0, false}, {{11, 10}, TEP::W0, TEP::W0, false}},
         "RoadLineSegment error: inPoint = outPoint (W0)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(RoadLine::Create(c.Tiles), nullptr) << c.Name;
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.Message}) << c.Name;
    }
}

TEST(RoadLineTest, CreateFromPositionsDerivesTheLanePoints) {
    // East, turn north, north: coming from the west, leaving to the north.
    const std::vector<Vector2i> tiles = {{10, 10}, {11, 10}, {11, 11}};
    struct Case {
        DrivingSide Side;
        std::vector<std::pair<TEP, TEP>> Points;
        std::vector<SegmentType> Types;
    };
    // A point keeps its digit across a shared edge: the exit E0 of one tile meets the entry W0 of
    // the next, and N1 meets S1. Driving on the left swaps 0 and 1 throughout, while the turn
    // types stay the same.
    const std::vector<Case> cases = {
        {DrivingSide::Right,
         {{TEP::W0, TEP::E0}, {TEP::W0, TEP::N1}, {TEP::S1, TEP::N1}},
         {SegmentType::Straight, SegmentType::LeftTurn, SegmentType::Straight}},
        {DrivingSide::Left,
         {{TEP::W1, TEP::E1}, {TEP::W1, TEP::N0}, {TEP::S0, TEP::N0}},
         {SegmentType::Straight, SegmentType::LeftTurn, SegmentType::Straight}},
    };
    for (const Case& c : cases) {
        LaneSettings settings;
        settings.Side = c.Side;
        // (9, 10) and (11, 12) are the tiles before and after the route. They get no segments of
        // their own, but they give the first tile its west entry and the last tile its north exit.
        std::unique_ptr<RoadLine> line = RoadLine::Create(tiles, {9, 10}, {11, 12}, settings);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->SegmentCount(), 3);
        for (size_t i = 0; i < 3; ++i) {
            const RoadLineSegment& segment = line->Segments()[i];
            EXPECT_EQ(segment.InPoint(), c.Points[i].first) << i;
            EXPECT_EQ(segment.OutPoint(), c.Points[i].second) << i;
            EXPECT_EQ(segment.Type(), c.Types[i]) << i;
            EXPECT_FALSE(segment.IsDriveway());
        }
    }
    // No settings are passed here, and the result has to be the one for driving on the right. Both
    // lines contain two straights of 1.0, so the turn makes the difference: 1 + pi/8 on the wide
    // side, pi/8 on the tight one.
    const float rightTotal = RoadLine::Create(tiles, {9, 10}, {11, 12})->TotalDistance();
    LaneSettings left;
    left.Side = DrivingSide::Left;
    const float leftTotal = RoadLine::Create(tiles, {9, 10}, {11, 12}, left)->TotalDistance();
    EXPECT_NEAR(rightTotal, 3.0f + kPi / 8.0f, 1e-5f) << "the wide turn on the right";
    EXPECT_NEAR(leftTotal, 2.0f + kPi / 8.0f, 1e-5f) << "the tight turn on the left";

    LogCapture log;
    EXPECT_EQ(RoadLine::Create(std::vector<Vector2i>{}, {0, 0}, {0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "#tiles = 0"));
}

TEST(RoadLineTest, PingPongIndexRunsThereAndBack) {
    // Three positions, four segments: 0 1 2 1, then around again; the segment before 0 is on position 1.
    const std::vector<std::pair<int, int>> threeAcross = {{-1, 1}, {0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}};
    // Going there and back over n positions takes 2 * (n - 1) segments: 4 for three positions, 2
    // for two. Indexes outside the range wrap, so with 4 segments -1 counts as 3 and 4 counts as
    // 0. On the way back the position is the segment count minus the index, as in 4 - 3 = 1.
    for (const auto& [segment, position] : threeAcross) {
        EXPECT_EQ(RoadLine::PingPongIndex(segment, 4, 3), position) << segment;
    }
    const std::vector<std::pair<int, int>> twoAcross = {{-1, 1}, {0, 0}, {1, 1}, {2, 0}};
    for (const auto& [segment, position] : twoAcross) {
        EXPECT_EQ(RoadLine::PingPongIndex(segment, 2, 2), position) << segment;
    }
}

TEST(RoadLineTest, LoopsTurnOnTheirEndTiles) {
    const std::vector<Vector2i> two = {{20, 20}, {20, 21}};
    std::unique_ptr<RoadLine> shortLoop = RoadLine::CreateLoop(two);
    ASSERT_NE(shortLoop, nullptr);
    EXPECT_TRUE(shortLoop->IsLoop());
    ASSERT_EQ(shortLoop->SegmentCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shortLoop->GetTilePos(i), two[static_cast<size_t>(i)]);
        EXPECT_EQ(shortLoop->Segments()[static_cast<size_t>(i)].Type(), SegmentType::UTurn);
    }
    // Two U-turns with nothing between them, each a half circle of radius 0.25 and so pi/4 long.
    EXPECT_NEAR(shortLoop->TotalDistance(), kPi / 2.0f, 1e-5f);

    const std::vector<Vector2i> three = {{20, 20}, {21, 20}, {22, 20}};
    std::unique_ptr<RoadLine> loop = RoadLine::CreateLoop(three);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->SegmentCount(), 4);
    // The middle tile is crossed twice, once in each direction, and each end tile once, on its
    // U-turn. Three tiles therefore give 2 * (3 - 1) = 4 segments.
    const std::vector<Vector2i> expectedTiles = {{20, 20}, {21, 20}, {22, 20}, {21, 20}};
    const std::vector<SegmentType> expectedTypes = {SegmentType::UTurn, SegmentType::Straight,
                                                    SegmentType::UTurn, SegmentType::Straight};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loop->Segments()[i].TilePos(), expectedTiles[i]) << i;
        EXPECT_EQ(loop->Segments()[i].Type(), expectedTypes[i]) << i;
    }
    // The loop closes: its end is its start.
    EXPECT_EQ(loop->Segments().back().EndPos(), loop->Segments().front().StartPos());

    LogCapture log;
    // A single tile has no other end to come back from. This is logged as a warning, whereas
    // Create reports an empty route as an error.
    EXPECT_EQ(RoadLine::CreateLoop(std::vector<Vector2i>{{5, 5}}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "#tiles < 2"));
}

TEST(RoadLineTest, CursorMovesForwardsAndRestartsWhenDistancesShrink) {
    std::unique_ptr<RoadLine> line = EastLine();
    struct Step {
        float Distance;
        int Index;
    };
    // A distance exactly at a segment's end belongs to that segment.
    const std::vector<Step> steps = {
        {0.0f, 0}, {0.5f, 0}, {1.0f, 0},  {1.0001f, 1}, {3.5f, 3},  {5.0f, 4},
        {2.0f, 1}, {2.5f, 2}, {-3.0f, 0}, {100.0f, 5},  {0.25f, 0},
    };
    // The steps share one line, so each lookup starts from the cursor the previous one left
    // behind. Going from 5.0 to 2.0 has to drop from segment 4 to segment 1, because 2.0 is still
    // the end of segment 1. Distances off the line stick to its first or last segment: -3.0 gives
    // 0 and 100.0 gives 5.
    for (const Step& step : steps) {
        const RoadLineSegment& segment = line->GetSegment(step.Distance);
        EXPECT_EQ(line->LastSegmentIndex(), step.Index) << "at " << step.Distance;
        // Addresses are compared, so GetSegment has to return the stored segment itself and not an
        // equal copy.
        EXPECT_EQ(&segment, &line->Segments()[static_cast<size_t>(step.Index)]);
    }
}

// The cursor is only a shortcut: any sequence of lookups finds what a search from the start finds.
TEST(RoadLineTest, CursorLookupsMatchAFullSearch) {
    // The fixed seed repeats the same routes and distances on every run, so a failing round can be
    // reproduced.
    platform::RandomSource random(20240611);
    for (int round = 0; round < 50; ++round) {
        std::vector<Vector2i> tiles = {{50, 50}};
        Vector2i heading{1, 0};
        for (int i = 1; i < 30; ++i) {
            // The heading stays or turns by a quarter and never reverses, so the walk cannot step
            // straight back onto the tile it came from. From (1, 0), a draw of 1 gives (0, 1) and
            // a draw of 2 gives (0, -1).
            const int turn = random.Range(0, 4);
            if (turn == 1) {
                heading = {-heading.y, heading.x};
            } else if (turn == 2) {
                heading = {heading.y, -heading.x};
            }
            tiles.push_back(tiles.back() + heading);
        }
        // The tile after the route is the last tile itself, so it names no exit direction. A line
        // is expected all the same.
        std::unique_ptr<RoadLine> line =
            RoadLine::Create(tiles, tiles.front() - Vector2i{1, 0}, tiles.back());
        ASSERT_NE(line, nullptr);
        float distance = 0.0f;
        for (int lookup = 0; lookup < 200; ++lookup) {
            // A draw of 0 jumps to any distance from 1 before the start to 1 past the end, which
            // can go backwards and force a restart. The other draws creep forward by up to 0.4 and
            // search on from the cursor.
            distance = random.Range(0, 5) == 0 ? random.Range(-1.0f, line->TotalDistance() + 1.0f)
                                               : distance + random.Range(0.0f, 0.4f);
            const float clamped = std::clamp(distance, 0.0f, line->TotalDistance());
            int expected = 0;
            // This is the plain search the cursor is measured against. The strict comparison keeps
            // a distance that lies exactly at a segment's end in that segment, and the index limit
            // keeps the search on the last segment.
            while (expected < line->SegmentCount() - 1 &&
                   line->Segments()[static_cast<size_t>(expected)].AccumDistToEndPos() < clamped) {
                ++expected;
            }
            Vector3 position;
            Quaternion rotation;
            line->GetTransform(distance, position, rotation);
            ASSERT_EQ(line->LastSegmentIndex(), expected) << "round " << round << " at " << distance;
            const RoadLineSegment& segment = line->Segments()[static_cast<size_t>(expected)];
            // t comes from the unclamped distance, so it is below 0 before the start and above 1
            // past the end. The segment has to hold such values at its own ends for the two
            // positions to be equal.
            const float t = (distance - segment.AccumDistToStartPos()) / segment.Length();
            ASSERT_EQ(position, segment.GetPosition(t));
            ASSERT_EQ(line->GetPosition(distance, 0), position) << "a search from the first segment agrees";
        }
    }
}

TEST(RoadLineTest, TransformAtADistance) {
    std::unique_ptr<RoadLine> line = EastLine();
    Vector3 position;
    Quaternion rotation;
    float along = -1.0f;

    // Segment 2 covers 2.0 to 3.0, so 2.25 lies 0.25 into tile (62, 70). The starting value of -1
    // for along shows that the call really writes it.
    const RoadLineSegment& middle = line->GetTransform(2.25f, position, rotation, along);
    EXPECT_EQ(middle.TilePos(), Vector2i(62, 70));
    EXPECT_NEAR(along, 0.25f, 1e-6f);
    EXPECT_TRUE(Near(position, middle.StartPos() + Vector3{0.25f, 0, 0}, 1e-5f));
    EXPECT_EQ(rotation, Quaternion::Euler(0, 90, 0));

    const RoadLineSegment& last = line->GetTransform(10.0f, position, rotation);
    EXPECT_EQ(&last, &line->Segments().back());
    EXPECT_EQ(position, last.EndPos()) << "beyond the end: the end of the last segment";

    const RoadLineSegment& first = line->GetTransform(-2.0f, position, rotation);
    EXPECT_EQ(&first, &line->Segments().front());
    EXPECT_EQ(position, first.StartPos()) << "before the start: the start of the first segment";
}

TEST(RoadLineTest, RoutesIntoADrivewayStopInsideIt) {
    const std::vector<TileData> tiles = {
        {{10, 10}, TEP::W0, TEP::E0, false},
        {{11, 10}, TEP::W0, TEP::E0, true},
    };
    std::unique_ptr<RoadLine> line = RoadLine::Create(tiles);
    ASSERT_NE(line, nullptr);
    const RoadLineSegment& driveway = line->Segments()[1];
    Vector3 position;
    Quaternion rotation;
    float along = 0.0f;
    // The driveway spans 1.0 to 2.0 and ends the route, so it is driven only as far as 0.48. From
    // 1.48 on the result stands still: 1.9 would be 0.9 into the tile and is held at 0.48.
    for (float distance : {1.48f, 1.9f, 2.0f, 50.0f}) {
        line->GetTransform(distance, position, rotation, along);
        EXPECT_FLOAT_EQ(along, 0.48f) << distance;
        EXPECT_EQ(position, driveway.GetPosition(0.48f / driveway.Length())) << distance;
        // With -1 the search starts at the cursor, which GetTransform has just put on the
        // driveway. Both ways of asking have to apply the same cap.
        EXPECT_EQ(line->GetPosition(distance, -1), position) << distance;
    }
    line->GetTransform(1.3f, position, rotation, along);
    EXPECT_NEAR(along, 0.3f, 1e-6f) << "short of the cap the distance runs on";

    EXPECT_FLOAT_EQ(line->ClampDistanceAlongSegment(0.9f, 1), 0.48f);
    EXPECT_FLOAT_EQ(line->ClampDistanceAlongSegment(0.9f, 0), 0.9f) << "only the last segment is capped";

    // A driveway that is not the end of the route is driven through.
    const std::vector<TileData> through = {
        {{10, 10}, TEP::W0, TEP::E0, true},
        {{11, 10}, TEP::W0, TEP::E0, false},
    };
    std::unique_ptr<RoadLine> throughLine = RoadLine::Create(through);
    throughLine->GetTransform(0.9f, position, rotation, along);
    EXPECT_NEAR(along, 0.9f, 1e-6f);
}

TEST(RoadLineTest, PositionLookupsLeaveTheCursorAlone) {
    std::unique_ptr<RoadLine> line = EastLine();
    line->GetSegment(3.5f);
    ASSERT_EQ(line->LastSegmentIndex(), 3);

    // With -1 the search starts at the cursor, segment 3, and only runs forward: 4.5 is found 0.5
    // into segment 4, but 0.5 cannot get back to segment 0. A caller that may have moved backwards
    // has to pass a start index at or before the segment it wants, such as 0.
    EXPECT_EQ(line->GetPosition(4.5f, -1), line->Segments()[4].GetPosition(0.5f))
        << "searches on from the cursor";
    EXPECT_EQ(line->GetPosition(0.5f, -1), line->Segments()[3].StartPos())
        << "a distance before the cursor's segment gives that segment's start";
    EXPECT_EQ(line->GetPosition(0.5f, 0), line->Segments()[0].GetPosition(0.5f));
    EXPECT_EQ(line->GetPosition(9.0f, 2), line->Segments()[5].EndPos());
    EXPECT_EQ(line->LastSegmentIndex(), 3);
}

TEST(RoadLineTest, TilesDebugStringListsEverySegment) {
    const std::vector<TileData> tiles = {
        {{10, 10}, TEP::W0, TEP::E0, false},
        {{11, 10}, TEP::W0, TEP::N1, true},
    };
    std::unique_ptr<RoadLine> line = RoadLine::Create(tiles);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->TilesDebugString(), "#tiles = 2\n"
                                        "0: tilePos=(10, 10) inPoint=W0 outPoint=E0 isDriveway=False\n"
                                        "1: tilePos=(11, 10) inPoint=W0 outPoint=N1 isDriveway=True\n");
}

TEST(RoadLineTest, DebugPointsTraceTheRoute) {
    // Straight, a five-piece turn, straight.
    const std::vector<TileData> tiles = {
        {{10, 10}, TEP::W0, TEP::E0, false},
        {{11, 10}, TEP::W0, TEP::N1, false},
        {{11, 11}, TEP::S1, TEP::N1, false},
    };
    std::unique_ptr<RoadLine> line = RoadLine::Create(tiles);
    const std::vector<Vector3> points = line->DebugPoints();
    // One point for the start of the line, then 1 for each straight and 20 for the turn, 23 in
    // all. A segment adds no point for its own start, because that is the end of the one before.
    // The turn fills indexes 2 to 21, so index 6 is its fifth point, at t = 5/20.
    ASSERT_EQ(points.size(), 1u + 1u + 20u + 1u);
    EXPECT_EQ(points.front(), line->Segments()[0].StartPos());
    EXPECT_EQ(points[1], line->Segments()[0].EndPos());
    EXPECT_EQ(points[6], line->Segments()[1].GetPosition(5.0f / 20.0f));
    EXPECT_EQ(points[21], line->Segments()[1].EndPos());
    EXPECT_EQ(points.back(), line->Segments()[2].EndPos());
}

} // namespace
