// Every test program on the toolkit's window library starts the library as
// the program's start-up does, before its first test.
#include <gtest/gtest.h>

#include "toolkit/frames/KTToolkitStartup.h"

namespace {

class StartToolkitWindows : public ::testing::Environment {
public:
    void SetUp() override { KTStartToolkitWindows(); }
};

[[maybe_unused]] ::testing::Environment* const g_startToolkitWindows =
    ::testing::AddGlobalTestEnvironment(new StartToolkitWindows);

}  // namespace
