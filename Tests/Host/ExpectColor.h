// The colour check of the drawing tests: each channel within one and a half steps of 255.
#pragma once

#include "Host/HostMath.h"

#include <gtest/gtest.h>

namespace Host {

inline void ExpectColor(Color actual, Color expected, const char* what)
{
    const float tol = 1.5f / 255.0f;
    EXPECT_NEAR(actual.r, expected.r, tol) << what;
    EXPECT_NEAR(actual.g, expected.g, tol) << what;
    EXPECT_NEAR(actual.b, expected.b, tol) << what;
}

}  // namespace Host
