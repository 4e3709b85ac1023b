#include <gtest/gtest.h>
#include "core/project.h"
TEST(Core, Start) { zq::Project p; EXPECT_EQ(p.Caption(), " Quillon"); }
