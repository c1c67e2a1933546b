// A test fixture that runs from a fresh copy of the built tree as the
// current directory, with its aliases loaded, as the game runs.
#pragma once

#include "core/PathAliases.h"
#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qmtest {

class InTreeTest : public ::testing::Test {
protected:
    explicit InTreeTest(std::string x_tag) : tag(std::move(x_tag)) {}
    void SetUp() override
    {
        this->previous = host::CurrentDirectory();
        this->tree = host::BackslashPath(CopyTree(this->tag));
        ASSERT_TRUE(host::SetCurrentDirectory(this->tree));
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
    }
    void TearDown() override
    {
        ReleasePathInfos();
        host::SetCurrentDirectory(this->previous);
    }
    std::string tag;
    std::string previous;
    std::string tree;
};

} // namespace qmtest
