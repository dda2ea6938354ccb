// The 2012 studio look's property list: its colour answers per style, and
// the bookmark glyph of its groups - sized by the window's DPI and the
// list's own scale, centred and kept inside the rect, made once, and nothing
// at all when its resource cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/KTPropertyListCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_property_list_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kPaper = 0xFFFF00FFu;
constexpr COLORREF kPaperColor = RGB(255, 0, 255);
constexpr COLORREF kNone = static_cast<COLORREF>(-1);

class KTVisualManagerVS2012PropertyListTest : public themetest::Studio2012LookTest {};

// The bounding box of what is not paper.
CRect Inked(const PixelCanvas& canvas, int width, int height)
{
    CRect box(width, height, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ColorAt(canvas, x, y) != kPaperColor) {
                box.left = std::min<int>(box.left, x);
                box.top = std::min<int>(box.top, y);
                box.right = std::max<int>(box.right, x + 1);
                box.bottom = std::max<int>(box.bottom, y + 1);
            }
    return box;
}

}  // namespace

// Colours per style: the group and description in the control background
// (the group in the bar face outside the dark style), the command text in
// the accent's text shade but the list's own in Blue; outside normal colour
// mode the base answers.
TEST_F(KTVisualManagerVS2012PropertyListTest, ColourAnswersPerStyle)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        const bool dark = style == Look::VS2012_Dark;
        EXPECT_EQ(look.GetPropertyListGroupColor(), dark ? look.m_clrControlBkgnd : globalData.clrBarFace);
        EXPECT_EQ(look.GetPropertyListDescriptionBackColor(), look.m_clrControlBkgnd);
        EXPECT_EQ(look.GetPropertyListCommandTextColor(), style == Look::VS2012_Blue ? kNone : look.m_clrAccentText);
        EXPECT_EQ(look.GetPropertyListGroupLineColor(nullptr), globalData.clrBarDkShadow);
        EXPECT_TRUE(look.IsPropertyListThemed());
    }
    themetest::UseHighContrast();
    Look look(TRUE);
    EXPECT_EQ(look.GetPropertyListGroupColor(), kNone);
    EXPECT_EQ(look.GetPropertyListDescriptionBackColor(), kNone);
    EXPECT_EQ(look.GetPropertyListCommandTextColor(), kNone);
    EXPECT_FALSE(look.IsPropertyListThemed());
}

// 12 x 14 at 96 DPI, 18 x 21 at 144, 24 x 28 at 192; a list scale other than
// 1 multiplies, halves rounded up.
TEST_F(KTVisualManagerVS2012PropertyListTest, GlyphSizeByDpiAndListScale)
{
    const struct {
        int dpi;
        double scale;
        CSize size;
    } rows[] = {
        {96, 1.0, CSize(12, 14)},  {144, 1.0, CSize(18, 21)}, {192, 1.0, CSize(24, 28)},
        {96, 1.5, CSize(18, 21)},  {144, 1.5, CSize(27, 32)},  // 31.5 rounds up
        {192, 1.5, CSize(36, 42)}, {96, 1.25, CSize(15, 18)},  // 17.5 rounds up
    };
    for (const auto& row : rows)
        EXPECT_EQ(Look::PropertyMarkerSize(row.dpi, row.scale), row.size) << row.dpi << " x " << row.scale;
}

// The glyph is recoloured white to the bar text and black to the bar's light
// shade, centred and cut to a rect smaller than itself; made once, so a later
// change of style leaves its colours.
TEST_F(KTVisualManagerVS2012PropertyListTest, GlyphCentredLimitedAndMadeOnce)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    CKTPropertyListCtrl list;
    PixelCanvas canvas(40, 40, kPaper);
    {
        DcOf dc(canvas.dc());
        look.DrawPropertyListExpandBox(dc.get(), &list, CRect(4, 4, 36, 36));
    }
    EXPECT_EQ(Inked(canvas, 40, 40), CRect(14, 13, 26, 27)) << "12 x 14 around the centre (20, 20)";
    EXPECT_EQ(ColorAt(canvas, 20, 15), globalData.clrBarText) << "the white fill";
    EXPECT_EQ(ColorAt(canvas, 14, 14), globalData.clrBarLight) << "the black outline";

    PixelCanvas small(40, 40, kPaper);
    {
        DcOf dc(small.dc());
        look.DrawPropertyListExpandBox(dc.get(), &list, CRect(10, 10, 20, 20));
    }
    const CRect inked = Inked(small, 40, 40);
    EXPECT_GE(inked.left, 10);
    EXPECT_GE(inked.top, 10);
    EXPECT_LE(inked.right, 20);
    EXPECT_LE(inked.bottom, 20);
    EXPECT_FALSE(inked.IsRectEmpty());

    const COLORREF lightText = globalData.clrBarText;
    Choose(Look::VS2012_Dark);
    look.UpdateColors();
    ASSERT_NE(globalData.clrBarText, lightText);
    PixelCanvas again(40, 40, kPaper);
    {
        DcOf dc(again.dc());
        look.DrawPropertyListExpandBox(dc.get(), &list, CRect(4, 4, 36, 36));
    }
    EXPECT_EQ(ColorAt(again, 20, 15), lightText) << "the glyph keeps the colours it was made in";
}

// A glyph that cannot be read draws nothing - no stand-in image - and is not
// looked for again: a later draw with the resource at hand still draws nothing.
TEST_F(KTVisualManagerVS2012PropertyListTest, MissingGlyphDrawsNothingAndIsSoughtOnce)
{
    Look look(TRUE);
    look.m_hMarkerModule = ::GetModuleHandle(nullptr);  // the test program: no such resource
    CKTPropertyListCtrl list;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        PixelCanvas canvas(40, 40, kPaper);
        {
            DcOf dc(canvas.dc());
            look.DrawPropertyListExpandBox(dc.get(), &list, CRect(4, 4, 36, 36));
        }
        EXPECT_TRUE(Inked(canvas, 40, 40).IsRectEmpty());
        look.m_hMarkerModule = nullptr;  // the toolkit's own, which has it
    }
    Look fresh(TRUE);
    PixelCanvas canvas(40, 40, kPaper);
    {
        DcOf dc(canvas.dc());
        fresh.DrawPropertyListExpandBox(dc.get(), &list, CRect(4, 4, 36, 36));
    }
    EXPECT_FALSE(Inked(canvas, 40, 40).IsRectEmpty()) << "a look that finds it draws it";
}

// The glyph on windows of 96, 144 and 192 DPI monitors, each with a list
// scale of 1 and 1.5, against goldens; fills exact, edges within 2.
class KTVisualManagerVS2012PropertyListDpiTest : public themetest::Studio2012DpiTest {};

TEST_F(KTVisualManagerVS2012PropertyListDpiTest, GlyphAtThreeDpis)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    const struct {
        int left, dpi;
    } rows[] = {{100, 96}, {700, 144}, {1300, 192}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dpi);
        CKTPropertyListCtrl list;
        ASSERT_TRUE(list.CreateEx(0, AfxRegisterWndClass(0), "List", WS_POPUP | WS_VISIBLE,
                                  CRect(row.left, 100, row.left + 200, 200), nullptr, 0));
        ASSERT_EQ(int(::GetDpiForWindow(list.GetSafeHwnd())), row.dpi);
        PixelCanvas canvas(96, -48, kPaper);
        for (double scale : {1.0, 1.5}) {
            list.m_dblScale = scale;
            const CRect cell(scale == 1.0 ? 0 : 48, 0, scale == 1.0 ? 48 : 96, 48);
            {
                DcOf dc(canvas.dc());
                look.DrawPropertyListExpandBox(dc.get(), &list, cell);
            }
            PixelCanvas alone(48, 48, kPaper);
            {
                DcOf dc(alone.dc());
                look.DrawPropertyListExpandBox(dc.get(), &list, CRect(0, 0, 48, 48));
            }
            EXPECT_EQ(Inked(alone, 48, 48).Size(), Look::PropertyMarkerSize(row.dpi, scale)) << scale;
        }
        const std::string name = "vs2012_property_marker_" + std::to_string(row.dpi);
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 2, name));
        list.DestroyWindow();
    }
}

}  // namespace kt_visual_manager_vs2012_property_list_test
