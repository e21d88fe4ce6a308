/*
 * Checks how queued UI geometry is sorted into batches, using only rectangles and tags, without
 * opening a window. Placements go into a GlUiBatches one at a time, and its batches are read back
 * in order as lists of tags, so one comparison covers both the grouping and the order of drawing.
 * Texture is the one part of the key that varies here; the rest keeps its defaults.
 */
#include "platform/sdl/GlUiBatches.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

UiBatchKey Key(std::uint32_t texture) {
    UiBatchKey key;
    key.Texture = texture;
    return key;
}

UiArea Square(float x, float y) {
    return {x, y, x + 10.0f, y + 10.0f};
}

// Each placement is tagged by the x of its one vertex, so a batch reads back as the placements it holds.
struct Placement {
    std::uint32_t Texture;
    // No value means the covered area is unknown, which has to count as overlapping everything.
    std::optional<UiArea> Area;
    float Tag;
};

// Adds to whatever the queue already holds and does not clear it, so a caller that reuses a queue
// must call Clear itself. The tags are small whole numbers, exact in a float, so the lists can be
// compared with ==.
std::vector<std::vector<float>> Sort(const std::vector<Placement>& placements, GlUiBatches& batches) {
    for (const Placement& placement : placements) {
        batches.Place(Key(placement.Texture), placement.Area)
            .AddVertex({placement.Tag, 0, 0}, {}, Color::White());
    }
    std::vector<std::vector<float>> out;
    for (const GlUiBatches::Batch& batch : batches.Batches()) {
        out.emplace_back();
        for (const SpriteVertex& vertex : batch.Geometry.Vertices()) {
            out.back().push_back(vertex.Position[0]);
        }
    }
    return out;
}

TEST(GlUiBatchesTest, GeometryJoinsTheLatestBatchOfItsKindThatNothingQueuedSinceOverlaps) {
    const std::optional<UiArea> anywhere;
    // The last case in numbers: tag 5 covers x 55 to 65, and tag 2 in the later batch covers 50 to
    // 60, so joining tags 1 and 3 would draw it underneath. Tag 4 overlaps tag 3 but may still
    // join tag 2, whose batch is drawn after that one anyway.
    const struct {
        const char* What;
        std::vector<Placement> Placements;
        std::vector<std::vector<float>> Expected;
    } cases[] = {
        {"apart, kinds alternating",
         {{1, Square(0, 0), 1}, {2, Square(20, 0), 2}, {1, Square(40, 0), 3}},
         {{1, 3}, {2}}},
        {"over what came between",
         {{1, Square(0, 0), 1}, {2, Square(5, 0), 2}, {1, Square(12, 0), 3}},
         {{1}, {2}, {3}}},
        {"over its own kind only",
         {{1, Square(0, 0), 1}, {2, Square(20, 0), 2}, {1, Square(5, 5), 3}},
         {{1, 3}, {2}}},
        {"edges that only touch",
         {{1, Square(0, 0), 1}, {2, Square(10, 0), 2}, {1, Square(20, 0), 3}},
         {{1, 3}, {2}}},
        {"an unknown area overlaps everything",
         {{1, Square(0, 0), 1}, {2, anywhere, 2}, {1, Square(100, 100), 3}},
         {{1}, {2}, {3}}},
        {"after an unknown area of its own kind",
         {{1, anywhere, 1}, {2, Square(100, 100), 2}, {1, Square(0, 0), 3}},
         {{1, 3}, {2}}},
        {"placed after the batch it overlaps",
         {{1, Square(0, 0), 1},
          {2, Square(50, 0), 2},
          {1, Square(100, 0), 3},
          {2, Square(105, 0), 4},
          {1, Square(55, 0), 5}},
         {{1, 3}, {2, 4}, {5}}},
    };
    for (const auto& c : cases) {
        GlUiBatches batches;
        EXPECT_EQ(Sort(c.Placements, batches), c.Expected) << c.What;
    }
}

TEST(GlUiBatchesTest, AClearedQueueStartsEmptyAndForgetsWhatItsBatchesCovered) {
    GlUiBatches batches;
    Sort({{1, Square(0, 0), 1}, {2, Square(0, 0), 2}}, batches);
    batches.Clear();
    EXPECT_TRUE(batches.Empty());
    EXPECT_EQ(Sort({{2, Square(0, 0), 3}, {1, Square(20, 0), 4}, {2, Square(40, 0), 5}}, batches),
              (std::vector<std::vector<float>>{{3, 5}, {4}}));
}

} // namespace
} // namespace platform::sdl
