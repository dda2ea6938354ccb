// Path data as a table: each row is a "d" text and the figures it must make,
// written back in a compact form (start, segments, "Z" when closed).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/graphics/svg/SvgPathData.h"

namespace {

// Prints six significant digits without trailing zeros, so the tables have to spell their numbers
// that way: 20/3 is "6.66667" and 50/3 is "16.6667".
std::string PathNumber(double value)
{
    // Expected figures are compared as text, so a leftover such as 6e-16 or a negative zero would
    // print as "6e-16" or "-0" and fail a row that is right.
    if (std::fabs(value) < 1e-9) value = 0;  // cos 90 and friends
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string PathPoint(const CKTPoint& point)
{
    return PathNumber(point.x) + "," + PathNumber(point.y);
}

// Writes absolute coordinates whichever case the command had. An arc comes out in the order of
// SVG's own A command: radii, rotation, large-arc flag, clockwise flag, end point.
std::string DescribeFigure(const CKTComplexGeometry& figure)
{
    // "M?" marks a figure whose start was not set. The flag decides this, not a special
    // coordinate, which is why a path may start at (-1,-1).
    std::string text = figure.IsStartSet() ? "M" + PathPoint(figure.GetStart()) : "M?";
    for (std::size_t i = 0; i < figure.GetSegmentCount(); ++i) {
        const CKTSegment& segment = figure.GetSegment(i);
        // The casts pick out curves and arcs; whatever is neither is written as a line, so a new
        // segment type would show up as "L" until it gets its own branch.
        if (const auto* bezier = dynamic_cast<const CKTBezierSegment*>(&segment)) {
            text += " C" + PathPoint(bezier->GetControl1()) + " " + PathPoint(bezier->GetControl2()) + " " +
                    PathPoint(bezier->GetEndPoint());
        } else if (const auto* arc = dynamic_cast<const CKTArcSegment*>(&segment)) {
            text += " A" + PathNumber(arc->GetRadiusX()) + "," + PathNumber(arc->GetRadiusY()) + " " +
                    PathNumber(arc->GetRotation()) + " " + (arc->IsLargeArc() ? "1" : "0") + " " +
                    (arc->IsClockwise() ? "1" : "0") + " " + PathPoint(arc->GetEndPoint());
        } else {
            text += " L" + PathPoint(segment.GetEndPoint());
        }
    }
    if (figure.IsClosed()) text += " Z";
    return text;
}

// Results of one parse turned into standard strings, so the assertions can compare whole vectors
// and print both sides when a row fails.
struct ParsedPath {
    std::vector<std::string> figures;
    std::vector<std::string> messages;
    KTSvgPathMarkers markers;
    BOOL read = FALSE;
};

ParsedPath ParsePath(const char* data, BOOL wantMarkers = FALSE)
{
    ParsedPath parsed;
    KTSvgFigures figures;
    CStringArray messages;
    // Both flags have to be set before the call, because the parser gets its request and returns
    // the marker data through the same object.
    parsed.markers.wantStart = parsed.markers.wantEnd = wantMarkers;
    parsed.read = SvgReadPathData(data, figures, &messages, parsed.markers);
    for (const auto& figure : figures) parsed.figures.push_back(DescribeFigure(*figure));
    for (INT_PTR i = 0; i < messages.GetSize(); ++i) parsed.messages.emplace_back(static_cast<LPCSTR>(messages[i]));
    return parsed;
}

}  // namespace

// Checks the shape of the figures and that reading succeeds, even for rows with an unsupported
// command. Messages are not compared here.
TEST(SvgPathData, CommandsMakeFigures)
{
    // Two rows worked out: for Q10,0 10,10 from the origin, the cubic's control points lie two
    // thirds of the way from each end to (10,0), giving (6.66667,0) and (10,3.33333). T then
    // mirrors (10,0) about (10,10) to (10,20), which gives (10,16.6667) and (10,20). A bearing
    // turns the direction of H and V, so B90 H10 ends at (0,10).
    const struct {
        const char* data;
        std::vector<std::string> figures;
        const char* why;
    } cases[] = {
        {"M10,10L20,20", {"M10,10 L20,20"}, "one figure, one line"},
        {"M10 10 20 20 30 30", {"M10,10 L20,20 L30,30"}, "numbers after a move are line-tos"},
        {"m10 10 20 0", {"M10,10 L30,10"}, "relative move, then relative line-to"},
        {"M0,0 L10,0 Z M0,10 L10,10", {"M0,0 L10,0 Z", "M0,10 L10,10"}, "two figures, the first closed"},
        {"M0,0 M5,5 L6,6", {"M0,0", "M5,5 L6,6"}, "a second move starts a new figure"},
        {"M0,0 H10 V5 h-5 v-5", {"M0,0 L10,0 L10,5 L5,5 L5,0"}, "horizontal and vertical lines"},
        {"M0,0 C10,0 10,10 0,10 S-10,0 0,0", {"M0,0 C10,0 10,10 0,10 C-10,10 -10,0 0,0"},
         "S reflects the last control point about the current point"},
        {"M0,0 c10,0 10,10 0,10 s-10,-10 0,-10", {"M0,0 C10,0 10,10 0,10 C-10,10 -10,0 0,0"},
         "relative curves are relative to the segment's start"},
        {"M0,0 Q10,0 10,10 T10,20", {"M0,0 C6.66667,0 10,3.33333 10,10 C10,16.6667 10,20 10,20"},
         "quadratic curves become cubics, T reflects the quadratic control point"},
        {"M0,0 A5,5 0 0 1 10,0", {"M0,0 A5,5 0 0 1 10,0"}, "a half circle, clockwise"},
        {"M0,0 a-5,-5 30 1 0 10,0", {"M0,0 A5,5 30 1 0 10,0"}, "negative radii take their size"},
        {"M0,0 A0,5 0 0 1 10,0", {"M0,0 A0,5 0 0 1 10,0"}, "a zero radius stays (a straight line when drawn)"},
        {"M0,0 B90 H10", {"M0,0 L0,10"}, "a bearing turns H"},
        {"M0,0 B45 b45 V10", {"M0,0 L0,10"}, "a relative bearing adds up; V's distance is kept"},
        {"M0,0 B90 B H10", {"M0,0 L10,0"}, "a bearing without angle resets"},
        {"M0,0 L10,0 L10,10 Z L20,20", {"M0,0 L10,0 L10,10 Z", "M0,0 L20,20"},
         "after Z a command without M starts at the closed figure's start"},
        {"M-1,-1 L5,5", {"M-1,-1 L5,5"}, "(-1, -1) is a start like any other"},
        {"L10,10 M0,0 L1,1", {"M?", "M0,0 L1,1"}, "segments before the first move are dropped"},
        {"M0,0 X10", {"M0,0"}, "unsupported command; 10 alone is no point"},
        {"M0,0 X10 20", {"M0,0 L10,20"}, "after an unsupported command numbers are line-tos"},
        {"M0,0 C", {"M0,0"}, "a missing first group ends the command silently"},
        {"M1e1,-2E-1l.5.5", {"M10,-0.2 L10.5,0.3"}, "exponents and numbers without separators"},
    };
    for (const auto& c : cases) {
        const ParsedPath parsed = ParsePath(c.data);
        EXPECT_TRUE(parsed.read) << c.data;
        EXPECT_EQ(parsed.figures, c.figures) << c.data << ": " << c.why;
    }
}

// Whitespace alone counts as no data and returns FALSE, unlike "M0,0 C" in the table above, which
// still reads as TRUE.
TEST(SvgPathData, EmptyDataReadsNothing)
{
    const ParsedPath parsed = ParsePath(" \t");
    EXPECT_FALSE(parsed.read);
    EXPECT_TRUE(parsed.figures.empty());
}

// A broken group adds no segment, and reading goes on with the next command: after the failed C,
// L5,5 still draws from (0,0).
TEST(SvgPathData, BrokenGroupsAreReportedWithTheirArgument)
{
    // The number in brackets is the zero-based index of the token where a number was expected:
    // "M0,0 C1,1" splits into six tokens, so the missing one is 6. "Point" counts argument groups;
    // for an arc these are radii, rotation, large-arc flag, sweep flag and end point, so "A5,5 0
    // 0" lacks group 4. A lone number after a complete line-to is dropped without a message.
    const struct {
        const char* data;
        std::vector<std::string> messages;
        std::vector<std::string> figures;
    } cases[] = {
        {"A5,5 0 0", {"CKTSVGPath::ReadPathAttribute[5]: 'A' - cannot read point 4"}, {"M?"}},
        {"M0,0 A5,5", {"CKTSVGPath::ReadPathAttribute[6]: 'A' - cannot read point 2"}, {"M0,0"}},
        {"M0,0 a5,5 0", {"CKTSVGPath::ReadPathAttribute[7]: 'a' - cannot read point 3"}, {"M0,0"}},
        {"M0,0 A5,5 0 0 1 3", {"CKTSVGPath::ReadPathAttribute[10]: 'A' - cannot read point 5"}, {"M0,0"}},
        {"M0,0 C1,1", {"CKTSVGPath::ReadPathAttribute[6]: 'C' - cannot read point 2"}, {"M0,0"}},
        {"M0,0 C1,1 2,2 L5,5", {"CKTSVGPath::ReadPathAttribute[8]: 'C' - cannot read point 3"}, {"M0,0 L5,5"}},
        {"M0,0 S1,1", {"CKTSVGPath::ReadPathAttribute[6]: 'S' - cannot read point 2"}, {"M0,0"}},
        {"M0,0 q1,1", {"CKTSVGPath::ReadPathAttribute[6]: 'q' - cannot read point 2"}, {"M0,0"}},
        {"M0,0 X10", {"CKTSVGImage: Unsupported command: X"}, {"M0,0"}},
        {"M0,0 L1,1 2", {}, {"M0,0 L1,1"}},
    };
    for (const auto& c : cases) {
        const ParsedPath parsed = ParsePath(c.data);
        EXPECT_EQ(parsed.messages, c.messages) << c.data;
        EXPECT_EQ(parsed.figures, c.figures) << c.data;
    }
}

// Angles are in degrees with y pointing down, so a line to (0,10) faces 90.
TEST(SvgPathData, MarkersSitAtTheEndsFacingTheirDirection)
{
    // On the curve the directions come from the control points: (5,5) to (5,0) at the start and
    // (10,10) to (10,5) at the end, both -90. A leftward line is pinned to -180, not 180. A
    // trailing move takes the end marker with it and gives it angle 0.
    const struct {
        const char* data;
        CKTPoint start;
        double startAngle;
        CKTPoint end;
        double endAngle;
    } cases[] = {
        {"M0,0 L10,0", {0, 0}, 0, {10, 0}, 0},
        {"M0,0 L-10,0", {0, 0}, -180, {-10, 0}, -180},
        {"M0,0 L0,10", {0, 0}, 90, {0, 10}, 90},
        {"M0,0 L10,0 Z", {0, 0}, 0, {10, 0}, 0},  // closing does not move the end marker
        {"M5,5 C5,0 10,10 10,5", {5, 5}, -90, {10, 5}, -90},
        {"M0,0 L10,10 M20,20", {0, 0}, 45, {20, 20}, 0},
    };
    for (const auto& c : cases) {
        const ParsedPath parsed = ParsePath(c.data, TRUE);
        EXPECT_EQ(parsed.markers.startPoint, c.start) << c.data;
        // Points must match exactly, while angles get a tolerance for rounding in the
        // trigonometry.
        EXPECT_NEAR(parsed.markers.startAngle, c.startAngle, 1e-9) << c.data;
        EXPECT_EQ(parsed.markers.endPoint, c.end) << c.data;
        EXPECT_NEAR(parsed.markers.endAngle, c.endAngle, 1e-9) << c.data;
    }
}

// The path has two different ends, (3,4) and (10,0), so they could not both equal a default point
// if the parser filled them in unasked.
TEST(SvgPathData, MarkersNotAskedForAreLeftAlone)
{
    const ParsedPath parsed = ParsePath("M3,4 L10,0");
    EXPECT_EQ(parsed.markers.startPoint, CKTPoint());
    EXPECT_EQ(parsed.markers.endPoint, CKTPoint());
}
