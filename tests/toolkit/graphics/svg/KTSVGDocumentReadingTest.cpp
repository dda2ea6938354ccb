// Whole documents read into element trees: view boxes, shapes, text runs,
// unsupported elements, "use", gradient references and their inheritance,
// the CSS passes, and hostile documents that must end in bounded time.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGClipPath.h"
#include "toolkit/graphics/svg/KTSVGEllipse.h"
#include "toolkit/graphics/svg/KTSVGLine.h"
#include "toolkit/graphics/svg/KTSVGLinearGradient.h"
#include "toolkit/graphics/svg/KTSVGMarker.h"
#include "toolkit/graphics/svg/KTSVGMask.h"
#include "toolkit/graphics/svg/KTSVGPath.h"
#include "toolkit/graphics/svg/KTSVGPolygon.h"
#include "toolkit/graphics/svg/KTSVGRadialGradient.h"
#include "toolkit/graphics/svg/KTSVGRect.h"
#include "toolkit/graphics/svg/KTSVGText.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"

namespace {

// Reads the text into root as the document holder does.
void ReadSvg(CKTSVG& root, const std::string& text)
{
    // Both XML objects live only inside this helper, so every test inspects root after the parsed
    // document has been destroyed. Whatever root keeps must be its own.
    CKTXmlDocument document;
    CKTXmlElement element;
    // A fatal assertion leaves only this void helper, not the test that called it. After malformed
    // XML the test carries on with a root that was never read into.
    ASSERT_TRUE(document.LoadXmlText(text.c_str())) << text;
    ASSERT_TRUE(document.GetDocumentElement(element));
    // The expected result is 1 for every document used here, including those with broken view
    // boxes, unknown elements or too much nesting. Such trouble shows up in the fields or in
    // m_messages, not in the return value.
    EXPECT_EQ(root.ReadViewBox(element, TRUE), 1);
}

// Null stands for two different failures, an index past the end and a child of another class, so
// one null check covers both presence and type. The group keeps the child; callers must not delete
// the pointer or use it once the children are gone.
template <class Element>
Element* ChildAt(CKTSVGGroup& group, size_t index)
{
    if (index >= group.m_children.size()) return nullptr;
    return dynamic_cast<Element*>(group.m_children[index].get());
}

// Copying into std::string makes comparisons work on the text instead of on pointers, and keeps
// the order in which the messages were added.
std::vector<std::string> Messages(CKTSVG& root)
{
    std::vector<std::string> messages;
    for (INT_PTR i = 0; i < root.m_messages.GetSize(); ++i) messages.emplace_back(root.m_messages[i]);
    return messages;
}

// The six values come out in index order. A scale by 2 reads as 2, 0, 0, 2, 0, 0 and a move by
// (100, 10) as 1, 0, 0, 1, 100, 10, so the translation sits in the last two places.
std::vector<double> MatrixValues(const CKTTransformMatrix& matrix)
{
    std::vector<double> values;
    for (int i = 0; i < 6; ++i) values.push_back(matrix.GetValue(i));
    return values;
}

}  // namespace

TEST(KTSVGDocumentReading, ViewBoxesGiveSizesAndScales)
{
    // CKTRect takes left, right, top, bottom: '2,4,10,20' becomes (2, 12, 4, 24). A 24 by 24 box
    // shown at 48 by 24 has ratios 2 and 1; the smaller one serves both axes unless
    // preserveAspectRatio is none. A width of 50% is taken of the box, giving 12 and a scale of
    // 0.5, while the missing height falls back to 24. A box with three numbers or a letter is
    // dropped whole, leaving an empty rectangle, scales of 1 and no aspect flag.
    const struct {
        const char* svg;
        CKTRect viewBox;
        double width;
        double height;
        double scaleX;
        double scaleY;
        int preserve;
    } cases[] = {
        {"<svg viewBox='0 0 24 24' width='48' height='24'/>", CKTRect(0, 24, 0, 24), 48, 24, 1, 1, 1},
        {"<svg viewBox='0 0 24 24' width='48' height='24' preserveAspectRatio='none'/>", CKTRect(0, 24, 0, 24), 48,
         24, 2, 1, 0},
        {"<svg viewBox='2,4,10,20'/>", CKTRect(2, 12, 4, 24), 10, 20, 1, 1, 1},
        {"<svg viewBox='0 0 24' width='30' height='10'/>", CKTRect(), 30, 10, 1, 1, 0},
        {"<svg viewBox='0 0 a 24' width='30' height='10'/>", CKTRect(), 30, 10, 1, 1, 0},
        {"<svg viewBox='0 0 24 24' width='50%'/>", CKTRect(0, 24, 0, 24), 12, 24, 0.5, 0.5, 1},
        {"<icon width='5' height='6'/>", CKTRect(), 5, 6, 1, 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh root for each case keeps sizes and scales of one document from showing up in the
        // next.
        CKTSVG root;
        ReadSvg(root, c.svg);
        EXPECT_EQ(root.m_viewBox, c.viewBox) << c.svg;
        EXPECT_DOUBLE_EQ(root.m_width, c.width) << c.svg;
        EXPECT_DOUBLE_EQ(root.m_height, c.height) << c.svg;
        EXPECT_DOUBLE_EQ(root.m_scaleX, c.scaleX) << c.svg;
        EXPECT_DOUBLE_EQ(root.m_scaleY, c.scaleY) << c.svg;
        EXPECT_EQ(root.m_preserveAspect, c.preserve) << c.svg;
    }
}

TEST(KTSVGDocumentReading, ShapesReadTheirGeometryWithDefaults)
{
    CKTSVG root;
    // Percentages are taken of the 200 by 100 view box, so cx='10%' is 20 and width='50%' is 100.
    // The order of the elements matters, because the tables below address them by index.
    ReadSvg(root, "<svg viewBox='0 0 200 100'>"
                  "<circle cx='10%' cy='5' r='5' rx='2'/><ellipse rx='4'/><circle r='0' rx='3' ry='2'/>"
                  "<rect x='1' y='2' width='50%' height='-3' rx='3'/><rect rx='-2' ry='4'/><rect ry='5'/>"
                  "<line x1='10' y1='5' x2='2' y2='8'/>"
                  "<polyline points='0,0 10,0 10'/><polygon points='0 0,10 0 10 10 x 4 4'/><polygon/>"
                  "<path d='M0 0L10 10'/></svg>");
    // Every element gives a child, even the polygon without points. Stopping here on a wrong count
    // keeps the index lookups below from reading the wrong shape.
    ASSERT_EQ(root.m_children.size(), 11u);
    // A positive r sets both radii and beats rx, so the first circle has 5 and 5. With r='0' the
    // circle falls back to rx and ry, 3 and 2. An ellipse with rx alone keeps 0 for the other
    // radius.
    const struct {
        size_t index;
        double x;
        double y;
        double radiusX;
        double radiusY;
    } ellipses[] = {{0, 20, 5, 5, 5}, {1, 0, 0, 4, 0}, {2, 0, 0, 3, 2}};
    for (const auto& e : ellipses) {
        auto* ellipse = ChildAt<CKTSVGEllipse>(root, e.index);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_EQ(ellipse->m_position, CKTPoint(e.x, e.y, 0)) << e.index;
        EXPECT_EQ(ellipse->m_radiusX, e.radiusX) << e.index;
        EXPECT_EQ(ellipse->m_radiusY, e.radiusY) << e.index;
    }
    // A negative height is kept: y 2 with height -3 puts the bottom at -1. A corner radius that is
    // missing or negative takes the value of the other one, so rx='-2' ry='4' gives 4 and 4.
    const struct {
        size_t index;
        CKTRect bounds;
        double radiusX;
        double radiusY;
    } rects[] = {{3, CKTRect(1, 101, 2, -1), 3, 3}, {4, CKTRect(), 4, 4}, {5, CKTRect(), 5, 5}};
    for (const auto& r : rects) {
        auto* rect = ChildAt<CKTSVGRect>(root, r.index);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->GetBounds(), r.bounds) << r.index;
        EXPECT_EQ(rect->m_radiusX, r.radiusX) << r.index;
        EXPECT_EQ(rect->m_radiusY, r.radiusY) << r.index;
        EXPECT_STREQ(rect->m_elementName, "rect");
    }
    // The bounds hold the end points as written, left 10 and right 2. They are not sorted, so code
    // using them can't assume that left is below right.
    EXPECT_EQ(ChildAt<CKTSVGLine>(root, 6)->GetBounds(), CKTRect(10, 2, 5, 8));
    // An odd trailing number is dropped, so '0,0 10,0 10' gives two points. The list ends at the
    // first thing that is not a number: three points come before the x, and the 4 4 after it is
    // not used. A polygon is closed even when empty, a polyline is open.
    const struct {
        size_t index;
        INT_PTR points;
        BOOL closed;
    } polygons[] = {{7, 2, FALSE}, {8, 3, TRUE}, {9, 0, TRUE}};
    for (const auto& p : polygons) {
        auto* polygon = ChildAt<CKTSVGPolygon>(root, p.index);
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->m_polygon.GetPoints().GetSize(), p.points) << p.index;
        EXPECT_EQ(polygon->m_polygon.IsClosed(), p.closed) << p.index;
    }
    EXPECT_EQ(ChildAt<CKTSVGPath>(root, 10)->m_figures.size(), 1u);
}

TEST(KTSVGDocumentReading, MarkerAnchorsOfLinesAndPolylines)
{
    CKTSVG root;
    ReadSvg(root, "<svg><line x1='0' y1='0' x2='-5' y2='0' marker-start='url(#m)' marker-end='url(#m)'/>"
                  "<polyline points='0 0 10 0 10 10' style='marker-end:url(#m)'/>"
                  "<polyline points='0 0' marker-start='url(#m)'/></svg>");
    auto* line = ChildAt<CKTSVGLine>(root, 0);
    EXPECT_EQ(line->m_startMarkerPoint, CKTPoint(0, 0, 0));
    // The line runs from (0, 0) to (-5, 0), straight to the left. The angle is expected as -180,
    // although 180 would name the same direction.
    EXPECT_EQ(line->m_startMarkerAngle, -180);
    EXPECT_EQ(line->m_endMarkerPoint, CKTPoint(-5, 0, 0));
    auto* polyline = ChildAt<CKTSVGPolygon>(root, 1);
    EXPECT_EQ(polyline->m_endMarkerPoint, CKTPoint(10, 10, 0));
    // The end angle follows the last segment, from (10, 0) to (10, 10), which points down the
    // page. Here the marker is asked for in the style attribute, where the line above uses plain
    // attributes.
    EXPECT_EQ(polyline->m_endMarkerAngle, 90);
    EXPECT_EQ(polyline->m_startMarkerAngle, 0) << "no start marker asked";
    EXPECT_EQ(ChildAt<CKTSVGPolygon>(root, 2)->m_startMarkerPoint, CKTPoint(0, 0, 0)) << "one point: no anchors";
}

TEST(KTSVGDocumentReading, TextRunsAndEmUnits)
{
    CKTSVG root;
    // Text before the first tspan belongs to the text element itself; each tspan and each piece of
    // text after one becomes an entry in m_runs.
    ReadSvg(root, "<svg><text x='5' y='1.5EM' dy='2em'>a<tspan x='3' dx='1'>b</tspan>c</text>"
                  "<text y='7' dy='3'>  one\r\n   two  </text><text><![CDATA[x<y]]></text>"
                  "<text x='1'><tspan>p</tspan></text></svg>");
    auto* text = ChildAt<CKTSVGText>(root, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->m_text, "a");
    // Em values are stored unscaled with a flag beside them, so 1.5EM stays 1.5 with m_yInEm set.
    // The unit is recognised in capitals too. Code that reads the position must look at the flag
    // before treating the number as a length.
    EXPECT_EQ(text->m_position, CKTPoint(5, 1.5, 0));
    EXPECT_EQ(text->m_yInEm, 1);
    EXPECT_EQ(text->m_dyInEm, 1);
    EXPECT_EQ(text->m_dy, 2);
    ASSERT_EQ(text->m_runs.size(), 2u);
    EXPECT_STREQ(text->m_runs[0]->m_text, "b");
    EXPECT_EQ(text->m_runs[0]->m_position.x, 4) << "dx is added";
    // The set flags tell a run that gives no y of its own from one that gives 0, which the stored
    // number alone could not do.
    EXPECT_EQ(text->m_runs[0]->m_ySet, 0);
    EXPECT_STREQ(text->m_runs[1]->m_text, "c");
    EXPECT_EQ(text->m_runs[1]->m_xSet, 0) << "an anonymous run";
    EXPECT_EQ(text->m_runs[1]->m_parent, text);
    auto* plain = ChildAt<CKTSVGText>(root, 1);
    // Leading and trailing blanks go, and the line break with the spaces after it shrinks to one
    // space.
    EXPECT_STREQ(plain->m_text, "one two");
    EXPECT_EQ(plain->m_yInEm, 0);
    EXPECT_EQ(plain->m_xSet, 0);
    EXPECT_STREQ(ChildAt<CKTSVGText>(root, 2)->m_text, "x<y") << "a CDATA section";
    auto* runOnly = ChildAt<CKTSVGText>(root, 3);
    // With nothing in front of the tspan the element's own text is empty, and the p is found only
    // in the run.
    EXPECT_STREQ(runOnly->m_text, "");
    ASSERT_EQ(runOnly->m_runs.size(), 1u);
}

TEST(KTSVGDocumentReading, UnsupportedElementsAreReportedOnceAndSkipped)
{
    CKTSVG root;
    ReadSvg(root, "<svg><!-- a comment --><?pi data?><metadata><rect/></metadata><title>T</title><desc>D</desc>"
                  "<g><image/><x:pattern xmlns:x='urn:x'/></g><svg><foreignObject/></svg><rect/></svg>");
    // Comparing the whole list checks order, count and wording together. The rect inside metadata
    // causes no message and no child, since the content of an unsupported element is skipped with
    // it. Messages from the group and the nested svg arrive in the root's list, and a prefixed
    // name is reported with its prefix.
    EXPECT_EQ(Messages(root), (std::vector<std::string>{"CKTSVGImage: Unsupported element: metadata",
                                                         "CKTSVGImage: Unsupported element: image",
                                                         "CKTSVGImage: Unsupported element: x:pattern",
                                                         "CKTSVGImage: Unsupported element: foreignObject"}));
    EXPECT_STREQ(root.m_title, "T");
    EXPECT_STREQ(root.m_description, "D");
    // The children are the group, the nested svg and the last rect. Title and description go into
    // fields, and the comment and the processing instruction leave nothing behind.
    ASSERT_EQ(root.m_children.size(), 3u);
    EXPECT_NE(ChildAt<CKTSVGRect>(root, 2), nullptr);
}

TEST(KTSVGDocumentReading, UseInsertsCopiesOfEarlierElements)
{
    CKTSVG root;
    ReadSvg(root, "<svg width='200' height='100'>"
                  "<symbol id='s' viewBox='0 0 16 16'><rect width='16' height='16'/></symbol>"
                  "<rect id='r' fill='red' transform='scale(3)'/>"
                  "<use href='#s' width='32'/>"
                  "<use xlink:href='#r' xmlns:xlink='http://www.w3.org/1999/xlink' x='50%' y='10%'"
                  " transform='rotate(5)' id='u' opacity='0.5'/>"
                  "<use href='#later'/><use/><rect id='later'/></svg>");
    // A use is resolved at the moment it is read, so an element further down the document can't be
    // found even though it exists. A use without a reference fails the same way, with an empty
    // name at the end of the message.
    EXPECT_EQ(Messages(root), (std::vector<std::string>{"cannot create used element: later",
                                                         "cannot create used element: "}));
    // The two failed uses add no child: symbol, rect, two copies and the last rect make five.
    ASSERT_EQ(root.m_children.size(), 5u);
    auto* symbol = ChildAt<CKTSVGViewBox>(root, 2);
    ASSERT_NE(symbol, nullptr) << "a used symbol becomes a view box";
    // The cast above also accepts classes derived from CKTSVGViewBox, such as CKTSVG. The runtime
    // class name pins down the exact class.
    EXPECT_STREQ(symbol->GetRuntimeClass()->m_lpszClassName, "CKTSVGViewBox");
    ASSERT_EQ(symbol->m_transforms.size(), 1u);
    // The use asks for width 32 and the symbol's view box is 16 wide, so the scale is 2. It
    // applies to both axes although no height is given.
    EXPECT_EQ(MatrixValues(symbol->m_transforms[0]), (std::vector<double>{2, 0, 0, 2, 0, 0}));
    EXPECT_EQ(symbol->m_children.size(), 1u);
    auto* used = ChildAt<CKTSVGRect>(root, 3);
    ASSERT_NE(used, nullptr);
    EXPECT_STREQ(used->m_id, "u") << "the use element's id";
    EXPECT_EQ(used->m_fill.GetColor(), CKTColor(1, 0, 0, 1)) << "the referenced paint stays";
    EXPECT_DOUBLE_EQ(used->m_opacity, 0.5);
    // The order of this list is part of the result, since transforms do not commute: rotate(5)
    // from the use, scale(3) from the rect, then the move. The offsets 50% and 10% of 200 by 100
    // become 100 and 10.
    ASSERT_EQ(used->m_transforms.size(), 3u) << "own transform, the referenced one, the translation";
    EXPECT_EQ(MatrixValues(used->m_transforms[1])[0], 3);
    EXPECT_EQ(MatrixValues(used->m_transforms[2]), (std::vector<double>{1, 0, 0, 1, 100, 10}));
}

// The document answers id lookups from a table: the first element with the
// id in document order, elements inside containers still being read
// included; elements added or removed later are followed, and a document
// read again never names what the earlier reading held.
TEST(KTSVGDocumentReading, IdLookupsFollowDocumentOrderAndLaterChanges)
{
    CKTSVG root;
    ReadSvg(root, "<svg><g id='outer'><rect id='twice' width='1'/><g id='inner'><rect id='r' width='2'/>"
                  "<use href='#outer'/><use href='#r' id='copy'/></g></g><rect id='twice' width='3'/>"
                  "<text id='t'>a<tspan id='run'>b</tspan></text></svg>");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Messages(root).empty()) << Messages(root).front();
    auto* outer = ChildAt<CKTSVGGroup>(root, 0);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(root.FindById("outer", FALSE), outer);
    auto* inner = ChildAt<CKTSVGGroup>(*outer, 1);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->m_children.size(), 3u) << "both uses found elements whose containers were still being read";
    // The inner group is not yet among the outer group's children when the use copies them, so the
    // copy holds only the first rect and can't contain itself.
    EXPECT_EQ(ChildAt<CKTSVGGroup>(*inner, 1)->m_children.size(), 1u) << "the outer group as far as it was read";
    EXPECT_EQ(root.FindById("copy", FALSE), inner->m_children[2].get());
    auto* twice = dynamic_cast<CKTSVGRect*>(root.FindById("twice", FALSE));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->m_width, 1) << "the first in document order";
    EXPECT_NE(root.FindById("t", FALSE), nullptr);
    EXPECT_EQ(root.FindById("run", FALSE), nullptr) << "text runs are not searched";

    // The test never deletes this rect; AddChild hands it over to root. The id is set before
    // adding, so the lookup table can pick it up at that point.
    auto* added = new CKTSVGRect;
    added->m_id = "added";
    root.AddChild(added);
    EXPECT_EQ(root.FindById("added", FALSE), added);
    // Removing the children must also take their ids out of the table, even for elements two
    // levels down such as r. The id 'twice' then passes to the next holder in document order, the
    // rect of width 3.
    outer->DeleteChildren();
    EXPECT_EQ(root.FindById("r", FALSE), nullptr);
    EXPECT_EQ(dynamic_cast<CKTSVGRect*>(root.FindById("twice", FALSE))->m_width, 3);

    // Reading into the same root again replaces its tree, so the element pointers taken above are
    // not used from here on. Only the new rect remains as a child.
    ReadSvg(root, "<svg><rect id='new'/><use href='#added'/></svg>");
    EXPECT_EQ(root.FindById("added", FALSE), nullptr);
    EXPECT_EQ(root.FindById("outer", FALSE), nullptr);
    EXPECT_EQ(root.m_children.size(), 1u) << "the use found nothing of the earlier reading";
}

TEST(KTSVGDocumentReading, GradientReferencesResolveAndInheritAlongTheChain)
{
    CKTSVG root;
    ReadSvg(root, "<svg><defs>"
                  "<linearGradient id='a' href='#b' x1='0.5'/>"
                  "<linearGradient id='b' spreadMethod='reflect' gradientTransform='rotate(10)' x2='0.25' y1='1'>"
                  "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
                  "<linearGradient id='c' href='#b' gradientUnits='userSpaceOnUse' spreadMethod='pad'/>"
                  "<radialGradient id='r1' fx='20' gradientUnits='userSpaceOnUse' r='10' cx='30'/>"
                  "<radialGradient id='r2' href='#r1'/>"
                  "<radialGradient id='r3' r='0.5' cx='0.2'/>"
                  "</defs></svg>");
    auto* defs = ChildAt<CKTSVGGroup>(root, 0);
    ASSERT_NE(defs, nullptr);
    auto* a = ChildAt<CKTSVGLinearGradient>(*defs, 0);
    auto* b = ChildAt<CKTSVGLinearGradient>(*defs, 1);
    auto* c = ChildAt<CKTSVGLinearGradient>(*defs, 2);
    // Gradient a names b before b has been read, so the link is made once the whole document is
    // in. At that late point a takes over stops, spread method and transform, but not coordinates.
    EXPECT_EQ(a->m_referencedGradient, b) << "a later gradient is found after reading";
    EXPECT_TRUE(a->m_unresolvedReference.IsEmpty());
    EXPECT_EQ(a->m_stops.size(), 2u);
    EXPECT_EQ(a->m_brush.GetGradientStops().size(), 2u) << "the brush is built again with the stops";
    EXPECT_EQ(a->m_spreadMethod, CKTSVGGradient::kReflect);
    EXPECT_EQ(a->m_transforms.size(), 1u);
    // For linear gradients entry 0 is the start and entry 1 the end. x1='0.5' is stored as 50,
    // while x2 stays at its default of 100 although b says 0.25.
    EXPECT_EQ(a->m_coordinates[0].point.x, 50) << "fractions read as percentages";
    EXPECT_EQ(a->m_coordinates[1].point.x, 100) << "coordinates are not inherited after reading";
    // Gradient c comes after b and can copy from it while being read: x2 0.25 arrives as 25 and y1
    // 1 as 100. Its own spread method and units win over those of b.
    EXPECT_EQ(c->m_coordinates[1].point.x, 25) << "an earlier gradient's coordinates are inherited";
    EXPECT_EQ(c->m_coordinates[0].point.y, 100);
    EXPECT_EQ(c->m_spreadMethod, CKTSVGGradient::kPad);
    EXPECT_EQ(c->m_userSpace, 1);
    // The brush keeps its own copy of the units flag, so both have to agree.
    EXPECT_EQ(c->m_brush.m_userSpace, 1);

    auto* r1 = ChildAt<CKTSVGRadialGradient>(*defs, 3);
    auto* r2 = ChildAt<CKTSVGRadialGradient>(*defs, 4);
    auto* r3 = ChildAt<CKTSVGRadialGradient>(*defs, 5);
    // For radial gradients the entries are centre, focus and radius, in that order. With cx given
    // in user space and cy left at its default, the centre's units value is 1; the absolute radius
    // has 3 and a percentage radius 0.
    EXPECT_EQ(r1->m_coordinates[0].point.x, 30);
    EXPECT_EQ(r1->m_coordinates[0].point.units, 1) << "an absolute centre x";
    EXPECT_EQ(r1->m_coordinates[1].point.x, 20);
    EXPECT_EQ(r1->m_coordinates[1].point.y, 50) << "fy takes cy";
    EXPECT_EQ(r1->m_coordinates[2].point.x, 10);
    EXPECT_EQ(r1->m_coordinates[2].point.units, 3);
    EXPECT_EQ(r2->m_userSpace, 1) << "units from the referenced gradient";
    // r1 has its centre at 30, yet r2 stays at the default of 50 while taking over focus and
    // radius.
    EXPECT_EQ(r2->m_coordinates[0].point.x, 50) << "the centre is not inherited";
    EXPECT_EQ(r2->m_coordinates[1].point.x, 20) << "the focus is";
    EXPECT_EQ(r2->m_coordinates[2].point.x, 10) << "and so is the radius";
    // 0.2 has no exact binary form, unlike the 0.5 and 0.25 used elsewhere here, so this value is
    // compared with a tolerance.
    EXPECT_NEAR(r3->m_coordinates[0].point.x, 20, 1e-4);
    EXPECT_EQ(r3->m_coordinates[2].point.x, 50) << "a bounding-box radius becomes a percentage";
    EXPECT_EQ(r3->m_coordinates[2].point.units, 0);
}

TEST(KTSVGDocumentReading, StyleSheetsBeforeAndAfterTheElements)
{
    // A class rule known before the element is read goes in first, and the fill attribute then
    // overrides it: blue. A sheet that comes later, or sits in a group not yet in the tree, is
    // applied after the reading and wins: red. The element selector rect also wins over the
    // attribute, even with its sheet in front.
    const struct {
        const char* svg;
        CKTColor fill;
    } cases[] = {
        {"<svg><style>.a{fill:red}</style><rect class='a' fill='blue'/></svg>", CKTColor(0, 0, 1, 1)},
        {"<svg><rect class='a' fill='blue'/><style>.a{fill:red}</style></svg>", CKTColor(1, 0, 0, 1)},
        {"<svg><g><style>.a{fill:red}</style><rect class='a' fill='blue'/></g></svg>", CKTColor(1, 0, 0, 1)},
        {"<svg><style>rect{fill:red}</style><rect fill='blue'/></svg>", CKTColor(1, 0, 0, 1)},
        {"<svg><style>svg{fill:red}</style><rect/></svg>", CKTColor()},
    };
    for (const auto& c : cases) {
        CKTSVG root;
        ReadSvg(root, c.svg);
        CKTSVGRect* rect = nullptr;
        for (const auto& child : root.m_children) {
            // The rect is either a direct child or the first child of a group. A style element
            // adds no child, so it doesn't shift that index.
            if (auto* group = dynamic_cast<CKTSVGGroup*>(child.get()); group && !group->m_children.empty())
                rect = dynamic_cast<CKTSVGRect*>(group->m_children[0].get());
            if (auto* direct = dynamic_cast<CKTSVGRect*>(child.get())) rect = direct;
        }
        ASSERT_NE(rect, nullptr) << c.svg;
        EXPECT_EQ(rect->m_fill.GetColor(), c.fill) << c.svg;
    }
    CKTSVG root;
    // Same document as the last case above, now looking at the root. The colour lands on the
    // root's own fill and is not copied into the rect's.
    ReadSvg(root, "<svg><style>svg{fill:red}</style><rect/></svg>");
    EXPECT_EQ(root.m_fill.GetColor(), CKTColor(1, 0, 0, 1)) << "the svg selector styles the holding group";
}

TEST(KTSVGDocumentReading, ContainersClipPathsMasksAndMarkers)
{
    CKTSVG root;
    ReadSvg(root, "<svg><a href='x'><rect/></a><clipPath id='c' clipPathUnits='objectBoundingBox'><rect/></clipPath>"
                  "<clipPath id='d'/><mask id='m' x='3' y='4'><rect/></mask>"
                  "<marker id='k' refX='2' refY='3' markerWidth='4' viewBox='0 0 8 8'><path d='M0 0L8 4'/></marker>"
                  "<svg x='10' y='20' width='30' height='40'><rect/></svg></svg>");
    ASSERT_EQ(root.m_children.size(), 6u);
    EXPECT_EQ(ChildAt<CKTSVGGroup>(root, 0)->m_children.size(), 1u) << "a link's content is read";
    // The flag is 0 for objectBoundingBox and 1 when the attribute is missing, so user space is
    // the default.
    EXPECT_EQ(ChildAt<CKTSVGClipPath>(root, 1)->m_userSpaceUnits, 0);
    EXPECT_EQ(ChildAt<CKTSVGClipPath>(root, 2)->m_userSpaceUnits, 1);
    EXPECT_EQ(ChildAt<CKTSVGMask>(root, 3)->m_position, CKTPoint(3, 4, 0));
    auto* marker = ChildAt<CKTSVGMarker>(root, 4);
    // A marker's position field holds its reference point, refX and refY, whereas a mask's or a
    // nested svg's holds x and y.
    EXPECT_EQ(marker->m_position, CKTPoint(2, 3, 0));
    EXPECT_EQ(marker->m_markerWidth, 4);
    EXPECT_EQ(marker->m_markerHeight, 0) << "no default size";
    // The marker has a view box as well as children, and reading the one must not read the other a
    // second time.
    EXPECT_EQ(marker->m_children.size(), 1u) << "children read once";
    auto* nested = ChildAt<CKTSVG>(root, 5);
    EXPECT_EQ(nested->m_position, CKTPoint(10, 20, 0));
    EXPECT_EQ(nested->m_width, 30);
    EXPECT_STREQ(nested->m_elementName, "") << "a nested svg has no type name";
}

// Hostile documents: each ends in bounded time with its message. One case
// a test, so that each document's time stands on its own.
namespace {

// The inner text appears once in the middle, however deep the nesting, so anything it reports more
// than once comes from repeated reading.
std::string Nest(const char* open, const char* close, int depth, const std::string& inner)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Each group holds two copies of the one before: g1 has 2 rects, g2 has 4, and g30 would have 2 to
// the power of 30, over a billion. The text stays tiny, so only a limit on the number of elements
// created can end it.
std::string GroupsUsingThePreviousTwice()
{
    std::string doubling = "<svg><defs><g id='g0'><rect width='1' height='1'/></g>";
    for (int i = 1; i <= 30; ++i)
        doubling += "<g id='g" + std::to_string(i) + "'><use href='#g" + std::to_string(i - 1) + "'/><use href='#g" +
                    std::to_string(i - 1) + "'/></g>";
    return doubling + "</defs></svg>";
}

// The svg member is a plain function pointer, which lambdas without captures convert to. Each
// document is therefore built only when its own test runs.
struct HostileDocument {
    // Used as the test's name, so it must be unique in the table and made of letters, digits or
    // underscores.
    const char* name;
    std::string (*svg)();
    const char* message;  // said exactly once; null: at most one message of any kind
};

// The forty nested svg elements each have a view box; reading the children twice at every level
// would double the work forty times over, and the unknown element inside would be reported again
// and again. Its single message shows that each level is read once.
const HostileDocument kHostileDocuments[] = {
    {"SelfReferencingGradient",
     [] { return std::string("<svg><linearGradient id='g' href='#g'/><rect fill='url(#g)'/></svg>"); }, nullptr},
    {"GradientsNamingEachOther",
     [] { return std::string("<svg><linearGradient id='a' href='#b'/><linearGradient id='b' href='#a'/></svg>"); },
     nullptr},
    {"FortyNestedSvgReadOnceEach", [] { return Nest("<svg viewBox='0 0 10 10'>", "</svg>", 40, "<rect/><blink/>"); },
     "CKTSVGImage: Unsupported element: blink"},
    {"GroupsUsingThePreviousTwice", GroupsUsingThePreviousTwice,
     "CKTSVGImage: too many elements; the rest is skipped"},
    {"NestingPastTheCap", [] { return Nest("<g>", "</g>", 200, "<rect/>"); },
     "CKTSVGImage: elements nested too deeply; the deeper ones are skipped"},
    {"ADeepElementCopiedDeeperThanTheCap",
     [] {
         // All sixty groups share the id, and the lookup returns the first in document order, the
         // outermost. Its copy goes in below ten further groups, so the depth of the copied tree
         // adds to the depth of the place where it is inserted.
         return "<svg><defs>" + Nest("<g id='a'>", "</g>", 60, "<rect/>") + "</defs>" +
                Nest("<g>", "</g>", 10, "<use href='#a'/>") + "</svg>";
     },
     "CKTSVGImage: elements nested too deeply; the deeper ones are skipped"},
    {"TextRunsPastTheCap", [] { return "<svg><text>" + Nest("<tspan>", "</tspan>", 200, "x") + "</text></svg>"; },
     "CKTSVGImage: elements nested too deeply; the deeper ones are skipped"},
};

class KTSVGHostileDocument : public ::testing::TestWithParam<HostileDocument> {};

}  // namespace

// No time is measured here. A document that is not cut short shows itself by the test not
// finishing.
TEST_P(KTSVGHostileDocument, EndsWithItsMessage)
{
    const HostileDocument& c = GetParam();
    CKTSVG root;
    ReadSvg(root, c.svg());
    const std::vector<std::string> messages = Messages(root);
    // Counting compares string contents. The GoogleTest macros are written to stand in an if
    // without braces, so the else belongs to the test of c.message.
    if (c.message != nullptr) EXPECT_EQ(std::count(messages.begin(), messages.end(), c.message), 1);
    else EXPECT_LE(messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(KTSVGDocumentReading, KTSVGHostileDocument, ::testing::ValuesIn(kHostileDocuments),
                         [](const ::testing::TestParamInfo<HostileDocument>& info) { return info.param.name; });

TEST(KTSVGDocumentReading, GradientLoopsAreFollowedOnce)
{
    CKTSVG root;
    ReadSvg(root, "<svg><linearGradient id='a' href='#b'><stop offset='0'/></linearGradient>"
                  "<linearGradient id='b' href='#a'/><linearGradient id='s' href='#s'/></svg>");
    // The reference and the stops belong to the common gradient base class, so the lookups need
    // not name the linear type.
    auto* a = ChildAt<CKTSVGGradient>(root, 0);
    auto* b = ChildAt<CKTSVGGradient>(root, 1);
    auto* self = ChildAt<CKTSVGGradient>(root, 2);
    EXPECT_EQ(a->m_referencedGradient, b);
    EXPECT_EQ(b->m_referencedGradient, a);
    // Only a has a stop of its own. b gets it through its link to a, and following a's link back
    // to b adds nothing.
    EXPECT_EQ(b->m_stops.size(), 1u) << "the loop is followed once";
    EXPECT_EQ(self->m_referencedGradient, nullptr) << "a self-reference is ignored";
}

// While a document is read, an element looks its class up in the rules of
// the tree as read so far: the document's own rules before a group's, a
// group's rules only once the group is in the tree, a later sheet of the
// same group replacing its earlier rules. A rule found then is applied
// before the element's attributes; one found only by the rule pass after
// the reading overrides them.
TEST(KTSVGDocumentReading, ClassesReadFindTheRulesOfTheTreeReadSoFar)
{
    const CKTColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // In the case with two .a rules the document's red is used and the group's lime stroke does
    // not come through: the search ends at the first rule found and does not merge. In the case
    // with two sheets the second one drops .a altogether, so the rect stays unfilled. The id rule
    // is found during reading like a class, which is why the blue attribute wins over it.
    const struct {
        const char* name;
        const char* svg;
        bool filled;
        CKTColor fill;
        bool stroked;
    } cases[] = {
        {"a sheet before the element", "<svg><style>.a{fill:red}</style><rect id='t' class='a' fill='blue'/></svg>",
         true, blue, false},
        {"a sheet of the group still being read",
         "<svg><g><style>.a{fill:red}</style><rect id='t' class='a' fill='blue'/></g></svg>", true, red, false},
        {"a sheet of a group read before",
         "<svg><style>.z{fill:red}</style><rect class='x'/><g><style>.a{fill:red}</style></g>"
         "<rect id='t' class='a' fill='blue'/></svg>",
         true, blue, false},
        {"the document's rules before a group's",
         "<svg><style>.a{fill:red}</style><g><style>.a{fill:lime;stroke:lime}</style></g>"
         "<rect id='t' class='a'/></svg>",
         true, red, false},
        {"a later sheet replaces the rules of the earlier",
         "<svg><style>.a{fill:red}</style><rect class='x'/><style>.b{stroke:red}</style><rect id='t' class='a'/></svg>",
         false, CKTColor(), false},
        {"a copy in the tree", "<svg><style>.z{fill:red}</style><g id='k'><rect class='x'/></g><use href='#k'/>"
         "<rect id='t' class='x' stroke='blue'/></svg>",
         false, CKTColor(), true},
        {"an id selector", "<svg><style>#t{fill:red}</style><rect id='t' fill='blue'/></svg>", true, blue, false},
    };
    for (const auto& c : cases) {
        // Adds the case name to each failure in this pass of the loop, since the checks below
        // don't print it themselves.
        SCOPED_TRACE(c.name);
        CKTSVG root;
        ReadSvg(root, c.svg);
        auto* rect = dynamic_cast<CKTSVGRect*>(root.FindById("t", FALSE));
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->m_fill.HasPaint() != FALSE, c.filled);
        // The colour is compared only where a paint is expected; the entry in the other rows is
        // just a filler.
        if (c.filled) EXPECT_EQ(rect->m_fill.GetColor(), c.fill);
        EXPECT_EQ(rect->m_stroke.HasPaint() != FALSE, c.stroked);
        CKTSVGStyle rule;
        // Naming the base class in the call bypasses the override in CKTSVG and searches the tree
        // directly. Both calls write into the same rule, so only their return values are compared.
        EXPECT_EQ(root.FindStyle(".a", rule), root.CKTSVGViewBox::FindStyle(".a", rule))
            << "after reading the document searches its tree";
    }
}
