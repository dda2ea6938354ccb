// The base look's bar border: one pixel on each side the bar's style flags
// name, light at left and top and dark at right and bottom, all black for a
// plain border, a dark line over a light one at the top when the bar asks
// for it, and nothing when the bar leaves its border out. Exact pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/afxframe/CControlBar.h"
#include "platform/afxgdi/Dc.h"

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

constexpr uint32_t kBorderBlank = 0xFF123456u;

class BorderedBar : public CControlBar, public CKTBarLookQueries {
public:
    BOOL IsBorderLeftOut(CDC*, const CRect&) const override { return leftOut; }
    BOOL HasPlainBorder() const override { return plain; }
    BOOL HasSingleTopEdge() const override { return singleTop; }
    BOOL leftOut = FALSE, plain = FALSE, singleTop = TRUE;
};

std::string RectString(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class KTLookBarBorderTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTLookBarBorderTest, FlagsQueriesAndColours)
{
    CKTVisualManager look(TRUE);
    const COLORREF light = globalData.clrBarHilite, dark = globalData.clrBarShadow, black = RGB(0, 0, 0);
    const COLORREF blank = RGB(0x12, 0x34, 0x56);
    const struct {
        const char* name;
        DWORD flags;
        BOOL leftOut, plain, singleTop;
        CRect after;
        // Pixels at the middle of the left, top, right and bottom edges, and one below the top edge.
        COLORREF left, top, right, bottom, belowTop;
    } cases[] = {
        {"left", 0x100, FALSE, FALSE, TRUE, CRect(1, 0, 20, 20), light, blank, blank, blank, blank},
        {"top", 0x200, FALSE, FALSE, TRUE, CRect(0, 1, 20, 20), blank, light, blank, blank, blank},
        {"right", 0x400, FALSE, FALSE, TRUE, CRect(0, 0, 19, 20), blank, blank, dark, blank, blank},
        {"bottom", 0x800, FALSE, FALSE, TRUE, CRect(0, 0, 20, 19), blank, blank, blank, dark, blank},
        {"all", 0xF00, FALSE, FALSE, TRUE, CRect(1, 1, 19, 19), light, light, dark, dark, blank},
        {"plain", 0xF00, FALSE, TRUE, TRUE, CRect(1, 1, 19, 19), black, black, black, black, blank},
        {"left out", 0xF00, TRUE, FALSE, TRUE, CRect(0, 0, 20, 20), blank, blank, blank, blank, blank},
        {"double top", 0x200, FALSE, FALSE, FALSE, CRect(0, 1, 20, 20), blank, dark, blank, blank, light},
        {"no flags", 0, FALSE, FALSE, TRUE, CRect(0, 0, 20, 20), blank, blank, blank, blank, blank},
    };
    for (const auto& c : cases) {
        BorderedBar bar;
        bar.m_dwStyle = c.flags;
        bar.leftOut = c.leftOut;
        bar.plain = c.plain;
        bar.singleTop = c.singleTop;
        PixelCanvas canvas(20, 20, kBorderBlank);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 20, 20);
        look.DrawBarBorder(dc.get(), &bar, rect);
        EXPECT_EQ(RectString(rect), RectString(c.after)) << c.name;
        EXPECT_EQ(canvas.rgb(0, 10), PixelOf(c.left)) << c.name;
        EXPECT_EQ(canvas.rgb(10, 0), PixelOf(c.top)) << c.name;
        EXPECT_EQ(canvas.rgb(19, 10), PixelOf(c.right)) << c.name;
        EXPECT_EQ(canvas.rgb(10, 19), PixelOf(c.bottom)) << c.name;
        EXPECT_EQ(canvas.rgb(10, 1), PixelOf(c.belowTop)) << c.name;
    }
}
