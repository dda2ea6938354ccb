#include <gtest/gtest.h>

#include "toolkit/controls/KTCalculator.h"

namespace {

TEST(KTCalculator, CommandNamesBothWays)
{
    struct Case {
        UINT id;
        const char* name;
    } const cases[] = {{1, "CE"}, {5, "M+"}, {12, "Sqrt"}, {16, "<-"}, {50, "Sin"}, {56, "10^x"}, {59, "Pi"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKTCalculator::GetCommandName(c.id), CString(c.name)) << c.id;
        EXPECT_EQ(CKTCalculator::FindCommandByName(c.name), c.id) << c.name;
    }
    EXPECT_EQ(CKTCalculator::FindCommandByName("sQRT"), 12u) << "case is ignored";
    EXPECT_TRUE(CKTCalculator::GetCommandName(17).IsEmpty());
    EXPECT_TRUE(CKTCalculator::GetCommandName(100).IsEmpty()) << "owner-defined keys have no name";
    EXPECT_EQ(CKTCalculator::FindCommandByName("Nope"), 0u);
    EXPECT_EQ(CKTCalculator::FindCommandByName(nullptr), 0u);
}

}  // namespace
