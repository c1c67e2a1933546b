// Host tests that run once with the fastest pixel loops and once with the
// plain ones: derive the fixture from BothPixelLoops and instantiate it
// with QM_BOTH_PIXEL_LOOPS.
#pragma once

#include "host/PixelRows.h"

#include <gtest/gtest.h>

#include <string>

namespace qmtest {

class BothPixelLoops : public testing::TestWithParam<host::PixelLoops> {
protected:
    void SetUp() override { host::UsePixelLoops(GetParam()); }
    void TearDown() override { host::UsePixelLoops(host::PixelLoops::Fastest); }
};

inline std::string PixelLoopsName(const testing::TestParamInfo<host::PixelLoops>& info)
{
    return info.param == host::PixelLoops::Plain ? "Plain" : "Fastest";
}

} // namespace qmtest

#define QM_BOTH_PIXEL_LOOPS(fixture)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Loops, fixture, testing::Values(host::PixelLoops::Fastest, host::PixelLoops::Plain),      \
                             qmtest::PixelLoopsName)
