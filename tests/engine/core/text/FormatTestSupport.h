#pragma once

// Shared by the formatting tests of this folder: the fixture and a table check of formatted texts.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace engine::tests
{

/// One formatted text and the text it must be.
struct FormatCase
{
    std::string actual;
    std::string expected;
};

inline void ExpectAll(const std::vector<FormatCase>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

/// One suite for the whole formatter, so that a FormatTest filter runs every formatting case.
class FormatTest : public EngineTest
{
};

}
