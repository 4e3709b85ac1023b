/*
 * Checks BareName on one path: "a/b" gives "b".
 */
#include <gtest/gtest.h>
#include "platform/names.h"
TEST(Names, Bare) { EXPECT_EQ(zq::BareName("a/b"), "b"); }
