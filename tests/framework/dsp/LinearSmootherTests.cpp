/*
 * Follows one ramp from 0 to 8000 in 128 equal steps of 62.5, split over two fills so that the
 * second has to carry on where the first stopped.
 */
#include "framework/dsp/LinearSmoother.h"

#include <gtest/gtest.h>

using mirvak::LinearSmoother;

TEST (LinearSmoother, ReachesTheTargetInItsStepsAndSettles)
{
    LinearSmoother s (128);
    s.setTarget (8000.0f);
    std::vector<float> v (200);
    s.fill (v.data(), 100);
    s.fill (v.data() + 100, 100);

    // The first value is already one step in, so v[126] is 7937.5 and v[127] the target.
    EXPECT_FLOAT_EQ (v[0], 8000.0f / 128.0f);
    EXPECT_NEAR (v[126], 8000.0f * 127.0f / 128.0f, 0.01f);
    EXPECT_EQ (v[127], 8000.0f);
    EXPECT_EQ (v[199], 8000.0f);
    EXPECT_TRUE (s.isSettled());

    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_GE (v[i], v[i - 1]);

    // A target set while settled at the same value changes nothing.
    s.setTarget (8000.0f);
    EXPECT_TRUE (s.isSettled());
}
