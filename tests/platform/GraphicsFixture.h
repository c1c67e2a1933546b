// A fixture for drawing-layer tests: a copy of the built data tree as the
// current folder with its aliases loaded, the device kind chosen, and every
// class-wide cache of the drawing layer emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class PictureStore;

namespace qmtest {

class GraphicsTest : public ::testing::Test {
public:
    // The tree copy (native path).
    static std::string TreeRoot();

protected:
    void SetUp() override;
    void TearDown() override;

    // A scratch folder inside the tree (system path, as the drawing layer
    // takes paths).
    std::string Scratch(const std::string& name) const;
    static PictureStore& Store();

    int32_t kind = 2;
};

} // namespace qmtest
