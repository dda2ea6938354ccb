// Documents drawn on the recording manager: the exact primitives, their
// order and paints, transforms, clips, masks, markers and text layout.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"

namespace {

// The recording manager with the transform calls logged in line.
class TransformRecordingManager : public RecordingGraphicsManager {
public:
    // The object's own address goes in as the CDC pointer, so binding gets a non-null value
    // although no device context exists; code that used it as a real CDC would read the wrong
    // object. The setup runs here so that a test can draw on the manager at once.
    explicit TransformRecordingManager(BOOL transforms = FALSE) : m_transforms(transforms)
    {
        BindDC(reinterpret_cast<CDC*>(this));
        BeginDraw();
        TakeLog();
    }

    // Chooses which path the drawing code takes; it does not silence the transform calls, which
    // are logged for FALSE as well. ClipUnitsUserSpaceAndBoundingBox draws one document both ways
    // to show the difference.
    BOOL IsTransformSupported() const override { return m_transforms; }
    void PushTransform() override { Note("PushTransform"); }
    // Succeeds without matching the pop to a push, so an unbalanced pair shows up only as a
    // difference from a test's expected lines.
    BOOL PopTransform() override
    {
        Note("PopTransform");
        return TRUE;
    }
    void Translate(const CKTSize& offset) override { Note("Translate " + Num(offset.cx) + "," + Num(offset.cy)); }
    // The centre point is left out of the log, so these tests cannot notice a change in it.
    void Scale(const CKTSize& factors, const CKTPoint&) override
    {
        Note("Scale " + Num(factors.cx) + "," + Num(factors.cy));
    }
    // Logs values 0 to 5 in index order. The offset comes last: translate(2,3) reads "Multiply 1 0
    // 0 1 2 3".
    void MultiplyTransform(const CKTTransformMatrix& matrix) override
    {
        std::string text = "Multiply";
        for (int i = 0; i < 6; ++i) text += " " + Num(matrix.GetValue(i));
        Note(text);
    }

    // Every line since the manager began drawing, transforms included.
    std::vector<std::string> Lines() const
    {
        // Merges two records by position. A note stored with position i was made when the base log
        // held i lines, so it goes before log[i]. With two setup lines, a push noted at 2, a fill
        // logged as log[2] and a pop noted at 3 come out as push, fill, pop.
        std::vector<std::string> lines;
        size_t next = 0;
        const std::vector<std::string>& log = Log();
        // The bound includes log.size() because notes made after the last base line carry that
        // position; with a plain less-than, a closing PopTransform would be lost.
        for (size_t i = 0; i <= log.size(); ++i) {
            // One forward pass is enough because positions never decrease while the base log
            // grows. Notes that share a position keep the order of their calls.
            for (; next < m_notes.size() && m_notes[next].first == i; ++next) lines.push_back(m_notes[next].second);
            if (i >= m_skipped && i < log.size()) lines.push_back(log[i]);
        }
        return lines;
    }

    // Prints up to six significant digits, so expected strings can be written by hand. Magnitudes
    // below 1e-9 become plain 0; otherwise a rounding residue such as 6e-17, or a negative zero
    // printed as "-0", would break the exact comparisons.
    static std::string Num(double value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
        return text;
    }

private:
    // The current length of the base log is the note's place in the sequence. It must be taken at
    // the time of the call, since later primitives lengthen the log.
    void Note(const std::string& line) { m_notes.emplace_back(Log().size(), line); }

    BOOL m_transforms;
    // Must equal the number of lines the constructor's setup leaves at the front of Log(). Another
    // logged call there without a change here would put an extra line into each result of Lines().
    size_t m_skipped = 2;  // BindDC and BeginDraw
    std::vector<std::pair<size_t, std::string>> m_notes;
};

// Returns void because the fatal ASSERT macros need a function without a return value. A failed
// ASSERT leaves only this helper: the caller continues and draws a root that was not read.
void ReadSvgForDrawing(CKTSVG& root, const std::string& text)
{
    // The document and its element are destroyed on return, before any drawing starts, so whatever
    // Draw needs must be held by root by then.
    CKTXmlDocument document;
    CKTXmlElement element;
    ASSERT_TRUE(document.LoadXmlText(text.c_str())) << text;
    ASSERT_TRUE(document.GetDocumentElement(element));
    root.ReadViewBox(element, TRUE);
}

// Parses anew and uses a fresh manager on each call, so no state passes from one drawing to the
// next. Tests that draw one root twice, or change it first, go through ReadSvgForDrawing
// themselves.
std::vector<std::string> DrawSvg(const std::string& text, BOOL transforms = FALSE)
{
    CKTSVG root;
    ReadSvgForDrawing(root, text);
    TransformRecordingManager manager(transforms);
    root.Draw(manager);
    return manager.Lines();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

// Where a point lands under logged "Translate" and "Scale" lines (each
// later one acting on the point first).
CKTPoint MapThrough(const std::vector<std::string>& lines, CKTPoint point)
{
    // Walks backwards because the transform logged last is the first to act on a point. Forward
    // order would give other results as soon as a scale and a translation are mixed.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        double a = 0;
        double b = 0;
        // A line counts only if both numbers are read. Push, pop, drawing and "Multiply" lines are
        // passed over, so the result holds for lists with a single push level and no matrix.
        if (std::sscanf(line->c_str(), "Translate %lf,%lf", &a, &b) == 2) point = CKTPoint(point.x + a, point.y + b, 0);
        else if (std::sscanf(line->c_str(), "Scale %lf,%lf", &a, &b) == 2) point = CKTPoint(point.x * a, point.y * b, 0);
    }
    return point;
}

TEST(KTSVGDrawing, ElementsDrawTheirPrimitivesInPaintOrder)
{
    // Paint defaults show in the rows: a missing fill is black and a missing stroke width is 1.
    // The group row multiplies 0.5 by 0.8 to get 0.4, and the row with only ry uses 2 for both
    // radii.
    const struct {
        const char* name;
        const char* svg;
        // The complete list, not a subset: an empty one means that not even a transform, clip or
        // layer call may be logged.
        std::vector<std::string> lines;
    } cases[] = {
        {"rect with only ry is rounded", "<svg><rect width='10' height='5' ry='2' fill='red' stroke='blue'/></svg>",
         {"FillRoundedRectangle [0,0 10,5] r=2,2 solid(#FF0000) o=1",
          "DrawRoundedRectangle [0,0 10,5] r=2,2 solid(#0000FF) o=1 w=1 solid"}},
        {"plain rect", "<svg><rect x='1' width='2' height='3' stroke='blue' stroke-width='0.5'/></svg>",
         {"FillRectangle [1,0 3,3] solid(#000000) o=1", "DrawRectangle [1,0 3,3] solid(#0000FF) o=1 w=0.5 solid"}},
        {"paint-order stroke puts the outline under the fill",
         "<svg><circle r='4' cx='5' cy='5' fill='red' stroke='blue' paint-order='stroke'/></svg>",
         {"DrawEllipse (5,5) r=4,4 solid(#0000FF) o=1 w=1 solid", "FillEllipse (5,5) r=4,4 solid(#FF0000) o=1"}},
        {"paint-order markers still draws markers last",
         "<svg><defs><marker id='m'><rect width='1' height='1'/></marker></defs>"
         "<line x2='4' stroke='red' marker-end='url(#m)' paint-order='markers'/></svg>",
         {"DrawLine (0,0)-(4,0) solid(#FF0000) o=1 w=1 solid", "PushTransform", "Multiply 1 0 0 1 4 0",
          "Multiply 1 0 0 1 0 0", "Multiply 1 0 0 1 0 0", "FillRectangle [0,0 1,1] solid(#000000) o=1",
          "PopTransform"}},
        {"display none skips the child with its clip and mask",
         "<svg><clipPath id='c'><rect width='1' height='1'/></clipPath><mask id='k'><rect width='1' height='1'/></mask>"
         "<rect width='5' height='5' display='none' clip-path='url(#c)' mask='url(#k)'/></svg>",
         {}},
        {"defs, symbols, clip paths and gradients draw nothing",
         "<svg><defs><rect width='1' height='1'/></defs><symbol><rect width='1' height='1'/></symbol>"
         "<linearGradient/></svg>",
         {}},
        {"a group's opacity multiplies into a child's fill opacity",
         "<svg><g opacity='0.5'><rect width='1' height='1' fill='red' fill-opacity='0.8'/></g></svg>",
         {"FillRectangle [0,0 1,1] solid(#FF0000) o=0.4", "SetBrushOpacity 1"}},  // and back after the element
        {"a path without data draws nothing", "<svg><path d='' marker-end='url(#m)'/></svg>", {}},
        {"the group transform wraps the child",
         "<svg><g transform='translate(2,3)'><rect width='1' height='1'/></g></svg>",
         {"PushTransform", "Multiply 1 0 0 1 2 3", "FillRectangle [0,0 1,1] solid(#000000) o=1", "PopTransform"}},
    };
    // The second drawing is for the failure message; the streamed operands are evaluated only when
    // the comparison fails.
    for (const auto& c : cases) EXPECT_EQ(DrawSvg(c.svg), c.lines) << c.name << "\n" << Joined(DrawSvg(c.svg));
}

TEST(KTSVGDrawing, ViewBoxesScaleAndMirror)
{
    CKTSVG root;
    // The view box and the size are both 24 by 24, so the view box itself adds no scale, and the
    // logged transforms come from the two fields set next.
    ReadSvgForDrawing(root, "<svg viewBox='0 0 24 24' width='24' height='24'><rect y='12' width='1' height='1'/></svg>");
    // Only the X factor is set here, yet the expected line scales both axes by 2.
    root.m_renderScaleX = 2;
    // The mirror appears as "Translate 24,0" and "Scale -1,1", which together turn x into 24 - x.
    // The flip stays inside the view box: the rectangle from 0 to 1 lands on 23 to 24 before the
    // render scale.
    root.m_mirror = 1;
    TransformRecordingManager manager;
    root.Draw(manager);
    const std::vector<std::string> lines = manager.Lines();
    EXPECT_EQ(lines, (std::vector<std::string>{"PushTransform", "Scale 2,2", "Translate 24,0", "Scale -1,1",
                                               "FillRectangle [0,12 1,13] solid(#000000) o=1", "PopTransform"}));
    // Traced from the last line up: (0,12) is mirrored to (0,12), moved to (24,12) and doubled to
    // (48,24).
    EXPECT_EQ(MapThrough(lines, CKTPoint(0, 12, 0)), CKTPoint(48, 24, 0));

    // The inner viewport is 20 wide for a view box of 10, hence the scale of 2. It applies before
    // the offset, so (1,0) becomes (2,0) and then (7,6).
    const std::vector<std::string> nested =
        DrawSvg("<svg><svg x='5' y='6' width='20' height='20' viewBox='0 0 10 10'><rect x='1' width='1' height='1'/>"
                "</svg></svg>");
    EXPECT_EQ(nested, (std::vector<std::string>{"PushTransform", "Translate 5,6", "Scale 2,2",
                                                "FillRectangle [1,0 2,1] solid(#000000) o=1", "PopTransform"}));
    EXPECT_EQ(MapThrough(nested, CKTPoint(1, 0, 0)), CKTPoint(7, 6, 0));
    // A view box origin of 2,3 becomes the opposite offset. Equal sizes give no "Scale" line, and
    // the push and pop appear even though there is nothing to draw.
    EXPECT_EQ(DrawSvg("<svg viewBox='2 3 10 10' width='10' height='10'/>"),
              (std::vector<std::string>{"PushTransform", "Translate -2,-3", "PopTransform"}));
}

TEST(KTSVGDrawing, MarkersSitAtPathEndsAndDrawAlikeEveryTime)
{
    CKTSVG root;
    // The path leaves its start to the right and reaches its end going down, so the two markers
    // need different rotations.
    ReadSvgForDrawing(root, "<svg><defs><marker id='m' refX='1' markerWidth='2' transform='translate(3,0)'>"
                            "<rect width='1' height='1'/></marker></defs>"
                            "<path d='M0 0L10 0L10 10' stroke='red' fill='none' marker-start='url(#m)'"
                            " marker-end='url(#m)'/></svg>");
    TransformRecordingManager first;
    root.Draw(first);
    // The calls for the start marker. The marker's own translate(3,0) comes first; the next matrix
    // is the start point (0,0) less refX 1, giving -1,0; then comes the rotation, the identity for
    // a segment running to the right.
    const std::vector<std::string> placement = {"PushTransform",          "PushTransform",
                                                "Multiply 1 0 0 1 3 0",   "Multiply 1 0 0 1 -1 0",
                                                "Multiply 1 0 0 1 0 0",   "Multiply 1 0 0 1 -2 0",
                                                "PushTransform",          "Translate 1,0",
                                                "FillRectangle [0,0 1,1] solid(#000000) o=1",
                                                "PopTransform",           "PopTransform",
                                                "PopTransform"};
    std::vector<std::string> expected = {"DrawGeometry CKTGeometryGroup[0,0 10,10] solid(#FF0000) o=1 w=1 solid"};
    expected.insert(expected.end(), placement.begin(), placement.end());
    // The end marker repeats the start's calls except for two matrices, replaced by index; a line
    // added to the placement above them would shift both indexes.
    std::vector<std::string> end = placement;
    // The end point (10,10) less refX 1 gives 9,10.
    end[3] = "Multiply 1 0 0 1 9 10";
    end[4] = "Multiply 0 1 -1 0 0 0";  // the end points down: 90 degrees
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(first.Lines(), expected) << Joined(first.Lines());
    // Draws the same root on a fresh manager, so a difference can only come from state the first
    // drawing left in the document, such as a marker transform applied twice.
    TransformRecordingManager second;
    root.Draw(second);
    EXPECT_EQ(second.Lines(), first.Lines()) << "a second render gives the same calls";
}

TEST(KTSVGDrawing, TextRunsFollowEachOtherWithAnchorsAndEmUnits)
{
    // Each character is 5 wide at size 10, and y is the bottom of the box. "cd" has no x and
    // starts at 20, 5 past the box of "ab"; "ef" is centred on 50, from 45 to 55; "g" follows at
    // 60, moved down by 1em, which is 10. For "h", 2EM gives y 20, so the unit's case does not
    // matter, and the end anchor puts the box left of 0.
    EXPECT_EQ(DrawSvg("<svg><text x='5' y='10' font-family='Sans' font-size='10'>ab<tspan>cd</tspan>"
                      "<tspan x='50' text-anchor='middle'>ef</tspan><tspan dy='1em'>g</tspan>"
                      "<tspan x='0' y='2EM' text-anchor='end'>h</tspan></text></svg>"),
              (std::vector<std::string>{"DrawText \"ab\" [5,0 15,10] Sans 10 solid(#000000) o=1",
                                        "DrawText \"cd\" [20,0 30,10] Sans 10 solid(#000000) o=1",
                                        "DrawText \"ef\" [45,0 55,10] Sans 10 solid(#000000) o=1",
                                        "DrawText \"g\" [60,10 65,20] Sans 10 solid(#000000) o=1",
                                        "DrawText \"h\" [-5,10 0,20] Sans 10 solid(#000000) o=1"}));
}

TEST(KTSVGDrawing, ClipsNestAndComeBackForLaterSiblings)
{
    // After the inner clip is released, the group's outline is set again so that the second
    // rectangle still has it. That outline is set twice but destroyed once, after its last use.
    // The final rectangle lies outside the group and gets no clip call.
    EXPECT_EQ(DrawSvg("<svg><clipPath id='c'><circle cx='5' cy='5' r='5'/></clipPath>"
                      "<clipPath id='d'><rect width='3' height='3'/></clipPath>"
                      "<g clip-path='url(#c)'><rect width='10' height='10' clip-path='url(#d)'/>"
                      "<rect width='10' height='10'/></g><rect width='1' height='1'/></svg>"),
              (std::vector<std::string>{"SetClipArea CKTGeometryGroup[0,0 10,10] mode=5",
                                        "SetClipArea CKTGeometryGroup[0,0 3,3] mode=1",
                                        "FillRectangle [0,0 10,10] solid(#000000) o=1", "DestroyGeometry",
                                        "ReleaseClipArea", "SetClipArea CKTGeometryGroup[0,0 10,10] mode=5",
                                        "FillRectangle [0,0 10,10] solid(#000000) o=1", "DestroyGeometry",
                                        "ReleaseClipArea", "FillRectangle [0,0 1,1] solid(#000000) o=1"}));
}

TEST(KTSVGDrawing, ClipUnitsUserSpaceAndBoundingBox)
{
    const char* svg = "<svg><clipPath id='b' clipPathUnits='objectBoundingBox'><circle cx='.5' cy='.5' r='.5'/>"
                      "</clipPath><rect x='10' y='10' width='20' height='10' clip-path='url(#b)'/></svg>";
    // The box at 10,10 sized 20 by 10 becomes the translate and scale around SetClipArea. The pop
    // must come before the fill, or the rectangle, already in user units, would be scaled as well.
    EXPECT_EQ(DrawSvg(svg, TRUE),
              (std::vector<std::string>{"PushTransform", "Translate 10,10", "Scale 20,10",
                                        "SetClipArea CKTGeometryGroup[0,0 1,1] mode=5", "PopTransform",
                                        "FillRectangle [10,10 30,20] solid(#000000) o=1", "DestroyGeometry",
                                        "ReleaseClipArea"}))
        << "the unit outline is mapped into the element's bounds";
    // The same mapping done on the outline: 0 to 1 becomes 10 to 30 across and 10 to 20 down. Only
    // the first line is compared.
    EXPECT_EQ(DrawSvg(svg, FALSE).front(), "SetClipArea CKTGeometryGroup[10,10 30,20] mode=5")
        << "without transforms the outline itself is mapped";
    // The circle's bounds equal the rectangle's here, so the logged geometry type is what tells
    // the clip outline from a plain square.
    EXPECT_EQ(DrawSvg("<svg><clipPath id='c'><circle cx='5' cy='5' r='5'/></clipPath>"
                      "<rect width='10' height='10' clip-path='url(#c)'/></svg>")
                  .front(),
              "SetClipArea CKTGeometryGroup[0,0 10,10] mode=5")
        << "a user-space clip path clips to its own outline (a group over the circle), not a square";
}

TEST(KTSVGDrawing, MasksUseTheirFirstChildsFill)
{
    // The 9 by 9 second child must leave no trace in the log. The grey mask reaches PushLayer as
    // its plain colour with opacity 1, and the geometry is destroyed only after PopLayer has ended
    // the layer that uses it.
    EXPECT_EQ(DrawSvg("<svg><mask id='m'><rect width='5' height='5' fill='white'/><rect width='9' height='9'/></mask>"
                      "<mask id='g'><rect width='5' height='5' fill='#808080'/></mask>"
                      "<rect width='5' height='5' mask='url(#m)'/><rect width='5' height='5' mask='url(#g)'/></svg>"),
              (std::vector<std::string>{"PushLayer CKTRectangleGeometry[0,0 5,5] solid(#FFFFFF) o=1",
                                        "FillRectangle [0,0 5,5] solid(#000000) o=1", "PopLayer", "DestroyGeometry",
                                        "PushLayer CKTRectangleGeometry[0,0 5,5] solid(#808080) o=1",
                                        "FillRectangle [0,0 5,5] solid(#000000) o=1", "PopLayer",
                                        "DestroyGeometry"}));
}

TEST(KTSVGDrawing, ColourEffectsChangeWhatIsDrawn)
{
    CKTSVG root;
    ReadSvgForDrawing(root, "<svg><rect width='1' height='1'/><rect width='1' height='1' fill='#800000'/>"
                            "<rect width='1' height='1' fill='#FFFFC0'/></svg>");
    // The inversion works on a copy so that AdjustAlphaColors below starts from the colours as
    // they were read.
    CKTSVG inverted;
    inverted.CopyFrom(root);
    inverted.InvertColors();
    TransformRecordingManager invertedManager;
    inverted.Draw(invertedManager);
    EXPECT_EQ(invertedManager.Lines().front(), "FillRectangle [0,0 1,1] solid(#FFFFFF) o=1")
        << "the default black turns white";
    // Changes root in place, so it comes after the copy was taken.
    root.AdjustAlphaColors();
    TransformRecordingManager adjusted;
    root.Draw(adjusted);
    EXPECT_EQ(adjusted.Lines(), (std::vector<std::string>{"FillRectangle [0,0 1,1] solid(#FFFFFF) o=1",
                                                          "FillRectangle [0,0 1,1] solid(#FFFFFF) o=1",
                                                          "FillRectangle [0,0 1,1] solid(#000000) o=1"}))
        << "dark red turns white, light yellow black";
}

// Regression: each level asked all of its ancestors again, so a shape
// without paint under 60 groups took 2^60 steps to find the default fill.
TEST(KTSVGDrawing, DeeplyNestedShapesResolveTheirPaintInOneWalk)
{
    // No level sets a paint, so the search for the fill has to pass all 60 groups. There is no
    // time limit: repeated walks would show as a test that does not finish, not as a wrong line.
    std::string text = "<svg>";
    for (int i = 0; i < 60; ++i) text += "<g>";
    text += "<rect width='1' height='1'/>";
    for (int i = 0; i < 60; ++i) text += "</g>";
    text += "</svg>";
    EXPECT_EQ(DrawSvg(text), (std::vector<std::string>{"FillRectangle [0,0 1,1] solid(#000000) o=1"}));
}

// Regression: a marker whose content names the marker itself (or two that
// name each other) drew itself until the stack ran out. Every reference
// kind that can lead back to where it started: each document reads and
// draws, and the content in a cycle is drawn once per way in.
TEST(KTSVGDrawing, ReferenceCyclesEndAndDrawTheirContentOnce)
{
    // Builds a chain without a cycle: m0 holds a green rectangle, each later marker a red line
    // that places the one before it, and a blue path places the last. For a count of 8, m1 to m7
    // give seven red lines and m0 one green rectangle.
    auto markers = [](int count, const char* ends) {
        std::string text = "<svg><defs><marker id='m0'><rect width='1' height='1' fill='#00FF00'/></marker>";
        for (int i = 1; i < count; ++i) {
            const std::string previous = "url(#m" + std::to_string(i - 1) + ")";
            text += "<marker id='m" + std::to_string(i) + "'><path d='M0 0L1 0' stroke='red' marker-end='" + previous +
                    "'" + (std::string(ends) == "both" ? " marker-start='" + previous + "'" : "") + "/></marker>";
        }
        return text + "</defs><path d='M0 0L5 0' stroke='blue' marker-end='url(#m" + std::to_string(count - 1) +
               ")'/></svg>";
    };
    // In the mask, clip and pattern rows, red is the shape that makes the reference, so 1 means it
    // is still drawn, and drawn once. The group row expects 2: the rectangle itself and one copy
    // through the use element, where the nested use ends.
    const struct {
        const char* name;
        std::string svg;
        long red;    // marker content lines drawn
        long green;  // the innermost marker's rectangle
    } cases[] = {
        {"a marker naming itself",
         "<svg><defs><marker id='m'><path d='M0 0L1 0' stroke='red' marker-end='url(#m)'/></marker></defs>"
         "<path d='M0 0L5 0' stroke='blue' marker-end='url(#m)'/></svg>",
         1, 0},
        {"two markers naming each other",
         "<svg><defs><marker id='a'><path d='M0 0L1 0' stroke='red' marker-end='url(#b)'/></marker>"
         "<marker id='b'><path d='M0 0L1 0' stroke='red' marker-start='url(#a)' marker-end='url(#a)'/></marker>"
         "</defs><path d='M0 0L5 0' stroke='blue' marker-end='url(#a)'/></svg>",
         2, 0},
        {"a chain of eight markers", markers(8, "end"), 7, 1},
        {"a mask whose content is masked by it",
         "<svg><mask id='k'><rect width='9' height='9' fill='white' mask='url(#k)'/></mask>"
         "<rect width='4' height='4' fill='red' mask='url(#k)'/></svg>",
         1, 0},
        {"a clip path whose content is clipped by it",
         "<svg><clipPath id='c' clip-path='url(#c)'><rect width='9' height='9' clip-path='url(#c)'/></clipPath>"
         "<rect width='4' height='4' fill='red' clip-path='url(#c)'/></svg>",
         1, 0},
        {"a group using itself", "<svg><g id='g'><rect width='1' height='1' fill='red'/><use href='#g'/></g></svg>", 2, 0},
        {"a pattern painting itself",
         "<svg><pattern id='p'><rect width='1' height='1' fill='url(#p)'/></pattern>"
         "<rect width='4' height='4' fill='red' stroke='url(#p)'/></svg>",
         1, 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = DrawSvg(c.svg);
        // Matches the colour in the form the log prints it, so 'red' in a document is found as
        // "#FF0000". The blue outer paths are not counted.
        auto count = [&lines](const char* ink) {
            return std::count_if(lines.begin(), lines.end(),
                                 [ink](const std::string& line) { return line.find(ink) != std::string::npos; });
        };
        EXPECT_EQ(count("#FF0000"), c.red) << c.name << "\n" << Joined(lines);
        EXPECT_EQ(count("#00FF00"), c.green) << c.name << "\n" << Joined(lines);
    }
}

// Markers whose content places the marker before them at both ends double
// their drawings with every level: the nesting and the placements of one
// drawing are bounded, so forty levels end at once, and every drawing
// makes the same placements.
TEST(KTSVGDrawing, MarkersNestedWithoutEndStopAtTheDocumentsLimits)
{
    std::string text = "<svg><defs><marker id='m0'><rect width='1' height='1' fill='#00FF00'/></marker>";
    // Two placements per level would make 1 + 2 + 4 and so on up to 2^38 red lines, about 5.5e11
    // in all, so without a limit this drawing would not end in practice.
    for (int i = 1; i < 40; ++i) {
        const std::string previous = "url(#m" + std::to_string(i - 1) + ")";
        text += "<marker id='m" + std::to_string(i) + "'><path d='M0 0L1 0' stroke='red' marker-start='" + previous +
                "' marker-end='" + previous + "'/></marker>";
    }
    text += "</defs><path d='M0 0L5 0' stroke='blue' marker-end='url(#m39)'/></svg>";
    CKTSVG root;
    ReadSvgForDrawing(root, text);
    // The second pass checks that the allowance starts afresh with each drawing; a count carried
    // over would leave fewer red lines.
    for (int drawing = 0; drawing < 2; ++drawing) {
        RecordingGraphicsManager manager;
        manager.BindDC(reinterpret_cast<CDC*>(&manager));
        manager.BeginDraw();
        root.Draw(manager);
        const std::vector<std::string>& log = manager.Log();
        const auto red = std::count_if(log.begin(), log.end(),
                                       [](const std::string& line) { return line.find("#FF0000") != std::string::npos; });
        // Each marker except m0 adds one red line where it is placed, so the red lines count the
        // placements: m39 itself, then the nested ones up to the limit.
        EXPECT_EQ(red, 1 + CKTSVG::kMaxNestedMarkers) << "the outer placement and the nested ones allowed";
    }
    // One message after two drawings: the limit is reported once for the document, not once per
    // drawing. The fatal check keeps the next line from reading an element of an empty list.
    ASSERT_EQ(root.m_messages.GetSize(), 1);
    EXPECT_STREQ(root.m_messages[0], "CKTSVGImage: markers nested too deeply or too often; the deeper ones are skipped");
}
