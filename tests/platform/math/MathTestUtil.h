/*
 * Compares vectors and matrices element by element within a tolerance and returns a gtest result
 * that carries the differing values, for use inside EXPECT_TRUE.
 */
#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "support/MathPrinters.h"

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

inline ::testing::AssertionResult Near(platform::Vector3 actual, platform::Vector3 expected,
                                       float tolerance = 1e-4f) {
    /* The tolerance is per component and inclusive. A NaN component fails its comparison and so
       ends in the failure below. */
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "actual " << actual << ", expected " << expected;
}

inline ::testing::AssertionResult Near(const platform::Matrix4x4& actual, const platform::Matrix4x4& expected,
                                       float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        /* Stops at the first element that is too far off; `i` in the message is its index in `m`. */
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << actual.m[i] << " vs " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}
