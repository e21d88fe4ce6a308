#include "platform/sdl/GlInstanceBuffer.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// The first three rows of a packed column: the model's columns are four values apart, the normal's three.
Vector3 ModelColumn(const GlInstanceBuffer::Instance& packed, std::size_t column) {
    return {packed[column * 4], packed[column * 4 + 1], packed[column * 4 + 2]};
}
Vector3 NormalColumn(const GlInstanceBuffer::Instance& packed, std::size_t column) {
    return {packed[16 + column * 3], packed[16 + column * 3 + 1], packed[16 + column * 3 + 2]};
}

// What the vertex shader does with a packed instance: the model matrix carries points, the normal matrix
// normals, which must stay at right angles to the surface under any scale.
TEST(GlInstanceBufferTest, PacksTheModelMatrixAndTheMatrixThatKeepsNormalsUpright) {
    const Matrix4x4 placement =
        Matrix4x4::TRS({3.0f, -1.0f, 2.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), {2.0f, 1.0f, 0.5f});
    const GlInstanceBuffer::Instance packed = GlInstanceBuffer::Pack(placement);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(packed[i], placement.m[i]) << "model value " << i;
    }
    // A slope of the unit model, and its normal there.
    const Vector3 along(1.0f, 1.0f, 0.0f);
    const Vector3 normal(-1.0f, 1.0f, 0.0f);
    const Vector3 placedAlong = placement.MultiplyVector(along);
    const Vector3 placedNormal = NormalColumn(packed, 0) * normal.x + NormalColumn(packed, 1) * normal.y +
                                 NormalColumn(packed, 2) * normal.z;
    EXPECT_NEAR(Vector3::Dot(placedAlong, placedNormal), 0.0f, 1e-5f);
    EXPECT_GT(placedNormal.y, 0.0f) << "still facing up";
    EXPECT_NEAR(ModelColumn(packed, 3).x, 3.0f, 1e-6f) << "the translation is the fourth column";
}

} // namespace
} // namespace platform::sdl
