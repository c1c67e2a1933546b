// A test fixture that runs from a fresh copy of the built tree as the
// current directory, with its aliases loaded, as the game runs.
#pragma once

#include "core/PathAliases.h"
#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qmtest {

class InTreeTest : public ::testing::Test {
protected:
    // x_copied: the tree's folders the tests change (see CopyTree).
    explicit InTreeTest(std::string x_tag, std::vector<std::string> x_copied = {})
        : tag(std::move(x_tag)), copied(std::move(x_copied))
    {}
    void SetUp() override
    {
        this->previous = host::CurrentDirectory();
        this->tree = host::BackslashPath(CopyTree(this->tag, this->copied));
        ASSERT_TRUE(host::SetCurrentDirectory(this->tree));
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
    }
    void TearDown() override
    {
        ReleasePathInfos();
        host::SetCurrentDirectory(this->previous);
    }
    std::string tag;
    std::vector<std::string> copied;
    std::string previous;
    std::string tree;
};

} // namespace qmtest
