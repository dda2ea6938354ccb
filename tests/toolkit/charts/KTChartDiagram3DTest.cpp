// The 3-D diagram's matrices against the table of gen_diagram3d.py, the
// projection round trips and the guarded setters.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/charts/KTChartDiagram3D.h"

namespace {

// Checks the matrices, projection and input limits of the 3-D diagram. Each generated case holds
// settings together with the rotation and scale they should produce. Configure() applies the
// settings and then runs AdjustLayout(), which has to succeed before matrices, screen vertices or
// projections are used. The remaining tests need no table and cover the single rotation steps, the
// setters, unusable rectangles, and points or matrices that cannot be transformed or inverted.
struct DiagramCase {
    double x, y, perspective, depthRatio, width, height, zoom;
    int keepAspect;
    // Row by row, so entry i belongs to row i / 4 and column i % 4; entry 6 is row 1, column 2.
    double rotation[16];
    // Only the first three diagonal cells of the scale matrix.
    double scale[3];
};

// The rows are filled in by position, so the order of fields in DiagramCase must match the order
// in the generated file.
const DiagramCase kDiagramCases[] = {
#include "generated/diagram3d_table.inc"
};

// Sets everything the layout depends on before AdjustLayout() runs. A failed ASSERT here only
// leaves this function: the calling test is marked as failed but carries on.
void Configure(CKTChartDiagram3D& diagram, const DiagramCase& c)
{
    diagram.m_dblDepthRatio = c.depthRatio;
    diagram.m_bKeepAspect = c.keepAspect;
    diagram.SetRotation(c.x, c.y, c.perspective);
    diagram.SetZoom(c.zoom);
    ASSERT_TRUE(diagram.AdjustLayout(CKTRect(0.0, c.width, 0.0, c.height)));
}

}  // namespace

TEST(KTChartDiagram3D, MatricesMatchTheGeneratedTable)
{
    for (const DiagramCase& c : kDiagramCases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.x << ", " << c.y);
        CKTChartDiagram3D diagram;
        Configure(diagram, c);
        const auto& r = diagram.GetRotationMatrix();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(r[i / 4][i % 4], c.rotation[i], 1e-12) << i;
        const auto& s = diagram.GetScaleMatrix();
        // The tolerance is relative because the scale grows with the size of the rectangle.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i][i], c.scale[i], 1e-9 * std::fabs(c.scale[i])) << i;
        EXPECT_EQ(diagram.GetScreenVertices().GetSize(), CKTChartDiagram3D::kVertexCount);
    }
}

// Each elementary rotation writes cos on the diagonal of the two coordinates
// it mixes and +-sin across them; everything else stays the identity's.
TEST(KTChartDiagram3D, EachElementaryRotationFillsItsOwnFourCells)
{
    // The angle is in radians, as std::cos and std::sin take it.
    const double angle = 0.7, c = std::cos(angle), s = std::sin(angle);
    const struct {
        int axis;
        double expected[4][4];
    } cases[] = {
        {CKTChartDiagram3D::kAboutX, {{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}},
        {CKTChartDiagram3D::kAboutY, {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}},
        {CKTChartDiagram3D::kAboutZ, {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {3, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},  // no such axis: untouched
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.axis);
        // The function writes just the four cells of its axis, so the matrix has to start as the
        // identity.
        CKTChartDiagram3D::Matrix m = CKTChartDiagram3D::Identity();
        CKTChartDiagram3D::SetRotationComponent(m, angle, row.axis);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(m[i][j], row.expected[i][j]) << i << "," << j;
    }
}

// Runs each point through every table case, forwards to the screen and back again.
TEST(KTChartDiagram3D, ProjectionRoundTripsWithin1e9)
{
    const CKTPoint points[] = {{1, 1, 0.1}, {-1, -1, -0.1}, {0, 0, 0}, {0.25, -0.5, 0.05}, {-0.9, 0.3, -0.02}};
    for (const DiagramCase& c : kDiagramCases) {
        CKTChartDiagram3D diagram;
        Configure(diagram, c);
        // A shift other than zero shows that the way back removes the same offset that the way
        // forward added.
        diagram.m_ptOffset = CKTPoint(12.5, -7.0);
        const CKTPoint centre(c.width / 2, c.height / 2);
        for (const CKTPoint& p : points) {
            CKTPoint rotated, screen;
            ASSERT_TRUE(diagram.ProjectPoint(p, centre, FALSE, rotated));
            ASSERT_TRUE(diagram.ProjectPoint(p, centre, TRUE, screen));
            // The way back undoes the screen projection but not the rotation, so the result is
            // compared with the rotated point and not with p. The depth must survive in the screen
            // point's z for this to work.
            const CKTPoint back = diagram.ScreenToModel(screen, centre);
            EXPECT_NEAR(back.x, rotated.x, 1e-9);
            EXPECT_NEAR(back.y, rotated.y, 1e-9);
            EXPECT_NEAR(back.z, rotated.z, 1e-9);
        }
    }
}

// Finite values outside the range are adjusted and accepted, while NaN and infinity are refused.
// The X rotation is not cut off like the others: -30 reads back as 420, whereas Y stops at 90 and
// the perspective at 1.
TEST(KTChartDiagram3D, SettersClampAndRefuse)
{
    CKTChartDiagram3D diagram;
    EXPECT_EQ(diagram.GetXRotation(), 105.0);
    EXPECT_EQ(diagram.GetYRotation(), 15.0);
    EXPECT_EQ(diagram.GetPerspective(), 0.5);
    EXPECT_EQ(diagram.GetThickness(), 0.1);
    EXPECT_TRUE(diagram.SetRotation(-30.0, 100.0, 2.0));
    EXPECT_EQ(diagram.GetXRotation(), 420.0);
    EXPECT_EQ(diagram.GetYRotation(), 90.0);
    EXPECT_EQ(diagram.GetPerspective(), 1.0);
    // One bad argument is enough to refuse the whole rotation, whichever position it is in.
    for (double bad : {double(NAN), double(INFINITY)}) {
        EXPECT_FALSE(diagram.SetRotation(bad, 0.0, 0.5));
        EXPECT_FALSE(diagram.SetRotation(0.0, bad, 0.5));
        EXPECT_FALSE(diagram.SetRotation(0.0, 0.0, bad));
        EXPECT_FALSE(diagram.SetZoom(bad));
        EXPECT_FALSE(diagram.SetThickness(bad));
    }
    // The refused calls left the earlier rotation in place.
    EXPECT_EQ(diagram.GetXRotation(), 420.0);
    diagram.SetZoom(20.0);
    EXPECT_EQ(diagram.GetZoom(), 10.0);
    diagram.SetThickness(0.0);
    EXPECT_EQ(diagram.GetThickness(), 0.01);
}

TEST(KTChartDiagram3D, EmptyDiagramRectangleSkipsThePass)
{
    // In turn no width, no height, left and right swapped, and a right edge that is not a number.
    const CKTRect rects[] = {{0, 0, 0, 100}, {0, 100, 50, 50}, {100, 0, 0, 100}, {0, NAN, 0, 100}};
    for (const CKTRect& rect : rects) {
        CKTChartDiagram3D diagram;
        EXPECT_FALSE(diagram.AdjustLayout(rect));
        EXPECT_EQ(diagram.GetScreenVertices().GetSize(), 0);
    }
    CKTChartDiagram3D diagram;
    // The margin counts on both sides, so 100 - 2 * 60 leaves less than nothing, although the
    // height would still have 80.
    diagram.m_szLabelMargins = CKTSize(60.0, 10.0);
    EXPECT_FALSE(diagram.AdjustLayout(CKTRect(0, 100, 0, 100)));  // margins eat the width
}

TEST(KTChartDiagram3D, PointsWithoutPositiveWAreSkipped)
{
    CKTChartDiagram3D::Matrix m = CKTChartDiagram3D::Identity();
    // Points are multiplied as row vectors, so this cell feeds x into w. At x = 1, w is 0 and at x
    // = 2 it is -1; both are refused and leave the output as it was.
    m[0][3] = -1.0;  // w = 1 - x
    CKTPoint out(7, 7, 7);
    EXPECT_FALSE(CKTChartDiagram3D::Transform(CKTPoint(1.0, 0.0, 0.0), m, out));
    EXPECT_FALSE(CKTChartDiagram3D::Transform(CKTPoint(2.0, 0.0, 0.0), m, out));
    EXPECT_EQ(out, CKTPoint(7, 7, 7));
    // Here w = 1 - 0.5 = 0.5, and dividing (0.5, 1, 0) by it gives (1, 2, 0).
    EXPECT_TRUE(CKTChartDiagram3D::Transform(CKTPoint(0.5, 1.0, 0.0), m, out));
    EXPECT_EQ(out, CKTPoint(1.0, 2.0, 0.0));
}

TEST(KTChartDiagram3D, SingularMatrixHasNoInverse)
{
    // The braces set every cell to zero, so the determinant is zero.
    CKTChartDiagram3D::Matrix singular{};
    CKTChartDiagram3D::Matrix inverse = CKTChartDiagram3D::Identity();
    EXPECT_FALSE(CKTChartDiagram3D::Invert(singular, inverse));
    // A failed inversion must not touch the output, which therefore still holds the identity it
    // started with.
    EXPECT_EQ(inverse, CKTChartDiagram3D::Identity());
}
