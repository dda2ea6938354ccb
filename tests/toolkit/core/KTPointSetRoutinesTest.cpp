// Point sets compare x and y exactly and ignore z; projections give the
// foot of the perpendicular with the line's own z.
#include <gtest/gtest.h>

#include "toolkit/core/KTPointSetRoutines.h"

namespace {

TEST(KTPointSetRoutines, AddingKeepsOnePointPerXY)
{
    CArray<CKTPoint, const CKTPoint&> set;
    // The rows run in order against one set, so each size builds on the row before. The second row
    // differs from the first only in z and so answers 0 with the size still 1.
    const struct {
        CKTPoint point;
        int answer;
        INT_PTR size;
    } rows[] = {
        {{1, 2, 0}, 1, 1},
        {{1, 2, 5}, 0, 1},             // z is not compared
        {{1, 2.0000001, 0}, 1, 2},     // x and y compare exactly
        {{-1, -1, 0}, 1, 3},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AddUnique(set, row.point), row.answer);
        EXPECT_EQ(set.GetSize(), row.size);
    }
    EXPECT_EQ(set[0].z, 0.0) << "the first point stays as it was";
    // The answer is an index: (-1, -1) was the third point kept, so it is found at 2 although its
    // z is 9 here and 0 in the set.
    EXPECT_EQ(FindPoint(set, CKTPoint(-1, -1, 9)), 2);
}

TEST(KTPointSetRoutines, ABufferTakesPointsUpToItsCapacity)
{
    // The array has one slot more than the capacity of 2 given to the calls, and that slot holds a
    // marker that must survive.
    CKTPoint buffer[3];
    buffer[2] = CKTPoint(77, 77, 77);
    int count = 0;
    EXPECT_EQ(AddUniquePoint(buffer, 2, CKTPoint(1, 2, 3), count), 1);
    EXPECT_EQ(AddUniquePoint(buffer, 2, CKTPoint(1, 2, 5), count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buffer[0], CKTPoint(1, 2, 3));
    EXPECT_EQ(AddUniquePoint(buffer, 2, CKTPoint(4, 5, 6), count), 1);
    // A full buffer and a duplicate both answer 0, so this point is new in x and y to make
    // fullness the only cause.
    EXPECT_EQ(AddUniquePoint(buffer, 2, CKTPoint(7, 8, 9), count), 0) << "full";
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[2], CKTPoint(77, 77, 77)) << "nothing written past the capacity";
}

TEST(KTPointSetRoutines, Projections)
{
    const struct {
        CKTPoint a, b, p;
        BOOL ok;
        CKTPoint expected;
    } rows[] = {
        {{0, 0, 2}, {10, 0, 8}, {3, 4, 99}, TRUE, {3, 0, 2}},
        {{1, 1, 0}, {3, 3, 0}, {3, 1, 0}, TRUE, {2, 2, 0}},
        {{0, 0, 0}, {0, 5, 0}, {-4, 7, 1}, TRUE, {0, 7, 0}},
        {{2, 3, 0}, {2, 3, 7}, {5, 5, 5}, FALSE, {-1, -2, -3}},  // zero length: out untouched
    };
    for (const auto& row : rows) {
        // The start values equal the expected point of the zero-length row, so any write to the
        // output there would show.
        CKTPoint out(-1, -2, -3);
        EXPECT_EQ(ProjectPointOnLine(row.a, row.b, row.p, out), row.ok);
        EXPECT_NEAR(out.x, row.expected.x, 1e-12);
        EXPECT_NEAR(out.y, row.expected.y, 1e-12);
        EXPECT_EQ(out.z, row.expected.z);
    }
}

TEST(KTPointSetRoutines, ProjectingOntoADirectionHasNoZ)
{
    CKTPoint out(0, 0, 123);
    // The direction runs from the origin along y, so (5, -3) lands on (0, -3), and the 123 gives
    // way to 0.
    ASSERT_TRUE(ProjectOnDirection(CKTPoint(0, 2), CKTPoint(5, -3, 8), out));
    EXPECT_EQ(out, CKTPoint(0, -3, 0));
    CKTPoint unit(0, 0, 4);
    // The length is 5, giving 0.6 and -0.8, while the output keeps its own z of 4.
    ASSERT_TRUE(NormalizeVector2D(CKTPoint(3, -4), unit));
    EXPECT_EQ(unit, CKTPoint(0.6, -0.8, 4));
    // Only x and y count towards the length, so a vector with nothing but z has none and is
    // refused.
    EXPECT_FALSE(NormalizeVector2D(CKTPoint(0, 0, 1), unit));
}

}  // namespace
