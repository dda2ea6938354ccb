// The windowless scroll bar: its layout and thumb numbers, steps, pages and
// drags (also where nothing is left to scroll), click-and-hold, auto-hide
// on the virtual clock, its colour theme, its pixels through the GDI back
// end and what assistive clients read.
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <string>

#include "RecordingGraphicsManager.h"
#include "VisualTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/KTVisualScrollBar.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

// Tolerance for positions and offsets that come out of divisions and so need not match to the last
// bit.
constexpr double kNear = 1e-9;

// Needed besides comparing rectangles, because infinite edges can compare equal to each other.
bool IsFiniteRect(const CKTRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}

// A horizontal bar in (0, 0, 300, 17) owned by a recording object.
struct BarFixture {
    // The owner is declared before the bar, so the bar is destroyed first and its parent pointer
    // stays valid throughout its life. Rectangles are given as left, right, top, bottom.
    RecordingObject owner{CKTRect(0, 300, 0, 100)};
    CKTVisualScrollBar bar;

    explicit BarFixture(double total = 1000.0)
    {
        bar.SetParentVisualObject(&owner);
        bar.SetRect(CKTRect(0, 300, 0, 17));
        bar.SetTotal(total);
        // The thumb is recalculated last because it depends on the rectangle and the total; tests
        // that change the total or the offset repeat this call.
        bar.RecalcThumb();
    }
};

TEST(KTVisualScrollBarLayout, NumbersOfAHorizontalBar)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    BarFixture f;
    // The rectangle is inset by half a pixel per side, leaving 299 by 16. Two 16-pixel buttons
    // then leave a track of 299 - 32 = 267.
    EXPECT_EQ(f.bar.GetRect(), CKTRect(0.5, 299.5, 0.5, 16.5));
    EXPECT_EQ(f.bar.GetPrevButtonRect(), CKTRect(0.5, 16.5, 0.5, 16.5)) << "a 16-pixel square";
    EXPECT_EQ(f.bar.GetNextButtonRect(), CKTRect(283.5, 299.5, 0.5, 16.5));
    EXPECT_EQ(f.bar.GetTrackRect(), CKTRect(16.5, 283.5, 0.5, 16.5));
    EXPECT_NEAR(f.bar.GetThumbRect().Width(), 267.0 * 267.0 / 1000.0, kNear) << "about 71.3";

    // The proportional length would be 267 * 267 / 100000, about 0.7 pixels, so the minimum takes
    // over.
    f.bar.SetTotal(100000.0);
    f.bar.RecalcThumb();
    EXPECT_NEAR(f.bar.GetThumbRect().Width(), 7.0, kNear) << "the minimum at 96 DPI";

    f.bar.SetTotal(1000.0);
    // With no line step set, one is derived from the 16-pixel button, scaled by the visible share
    // of the content, 267 / 1000.
    f.bar.ScrollStep(TRUE);
    EXPECT_NEAR(f.bar.GetOffset(), 16.0 * 267.0 / 1000.0, kNear) << "a derived line step: 4.272";
    ASSERT_EQ(f.owner.scrolls.size(), 1u);
    EXPECT_NEAR(f.owner.scrolls[0], 4.272, kNear) << "the owner is told how far";

    f.bar.SetOffset(0.0);
    f.bar.RecalcThumb();
    // The press has to come first, since the drag is measured from that point. Moving along the
    // track is scaled up by total over track length, the inverse of the thumb's proportion.
    const CKTPoint onThumb(f.bar.GetThumbRect().CenterPoint());
    ASSERT_TRUE(f.bar.OnMouseDown(onThumb));
    ASSERT_TRUE(f.bar.OnDragThumb(CKTPoint(onThumb.x + 10.0, onThumb.y)));
    EXPECT_NEAR(f.bar.GetOffset(), 10.0 * 1000.0 / 267.0, kNear) << "a 10-pixel drag: 37.45";
    f.bar.OnMouseUp();

    // A page click before the thumb never goes below 0.
    f.bar.SetOffset(100.0);
    f.bar.RecalcThumb();
    f.owner.scrolls.clear();
    const int redraws = f.owner.GetRedrawRequestCount();
    // One pixel left of the thumb is a page click backwards. The page is longer than the 100 left
    // to scroll, so the offset stops at 0 and the owner is told the distance really moved, -100,
    // not a full page.
    EXPECT_TRUE(f.bar.OnMouseDown(CKTPoint(f.bar.GetThumbRect().left - 1.0, 8.0)));
    EXPECT_EQ(f.bar.GetOffset(), 0.0);
    ASSERT_EQ(f.owner.scrolls.size(), 1u);
    EXPECT_EQ(f.owner.scrolls[0], -100.0);
    EXPECT_EQ(f.owner.GetRedrawRequestCount(), redraws) << "the bar itself is not redrawn";
}

TEST(KTVisualScrollBarLayout, TheMinimumThumbFollowsTheDpi)
{
    // The desktop is created at 144 DPI before the global data is rebuilt, and the minimum scales
    // with it: 7 * 144 / 96 = 10.5.
    HeadlessDesktop desktop(320, 240, 144);
    KTRebuildGlobalDataForTest();
    BarFixture f(100000.0);
    EXPECT_NEAR(f.bar.GetThumbRect().Width(), 10.5, kNear);
    HeadlessDesktop::AdvanceTime(0);
}

TEST(KTVisualScrollBarLayout, NothingToScrollGivesTheWholeTrackAndNoMove)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    // Each row ends with no scroll range for a different reason. In the 20-pixel bar the two
    // 16-pixel buttons do not fit; in the 33-pixel bar the inset leaves 32, which the buttons use
    // up, so the track has length 0 and dividing by it must not produce NaN or infinity.
    const struct {
        CKTRect rect;
        double total;
        bool reset;
        const char* why;
    } rows[] = {
        {CKTRect(0, 300, 0, 17), 0.0, true, "total 0 after a reset"},
        {CKTRect(0, 300, 0, 17), 200.0, false, "content shorter than the track"},
        {CKTRect(0, 300, 0, 17), 267.0, false, "content exactly the track"},
        {CKTRect(0, 20, 0, 17), 500.0, false, "a bar shorter than its buttons"},
        {CKTRect(0, 33, 0, 17), 500.0, false, "a track without length"},
    };
    for (const auto& row : rows) {
        BarFixture f;
        if (row.reset) f.bar.Reset();
        f.bar.SetRect(row.rect);
        f.bar.SetTotal(row.total);
        f.bar.SetOffset(0.0);
        f.bar.RecalcThumb();
        f.owner.scrolls.clear();
        EXPECT_EQ(f.bar.GetThumbRect(), f.bar.GetTrackRect()) << row.why;
        // Steps, page clicks and drags are all tried. The owner may still be notified, but with a
        // distance of 0.
        f.bar.ScrollStep(TRUE);
        f.bar.OnMouseDown(CKTPoint(f.bar.GetTrackRect().CenterPoint()));
        f.bar.OnMouseDown(f.bar.GetThumbRect().CenterPoint());
        f.bar.OnDragThumb(CKTPoint(250, 8));
        f.bar.OnMouseUp();
        EXPECT_EQ(f.bar.GetOffset(), 0.0) << row.why;
        for (double delta : f.owner.scrolls) EXPECT_EQ(delta, 0.0) << row.why;
        for (const CKTRect& r : {f.bar.GetRect(), f.bar.GetTrackRect(), f.bar.GetThumbRect(),
                                 f.bar.GetPrevButtonRect(), f.bar.GetNextButtonRect()})
            EXPECT_TRUE(IsFiniteRect(r)) << row.why;
        EXPECT_TRUE(std::isfinite(f.bar.GetOffset())) << row.why;
    }
}

TEST(KTVisualScrollBarInput, ButtonsRegisterClickAndHold)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    BarFixture f;
    // A press steps once at once and registers the button's id and rectangle with the owner for
    // repeating. The later press on the other button undoes that step of 4.272, so the offset is 0
    // again.
    ASSERT_TRUE(f.bar.OnMouseDown(CKTPoint(290, 8)));
    EXPECT_EQ(f.owner.GetClickAndHoldID(), CKTVisualScrollBar::kNextButtonId);
    EXPECT_EQ(f.owner.GetClickAndHoldRect(), f.bar.GetNextButtonRect());
    EXPECT_EQ(f.owner.scrolls.size(), 1u) << "one step at once";
    EXPECT_TRUE(f.bar.IsNextPressed());
    f.bar.OnMouseUp();
    ASSERT_TRUE(f.bar.OnMouseDown(CKTPoint(5, 8)));
    EXPECT_EQ(f.owner.GetClickAndHoldID(), CKTVisualScrollBar::kPreviousButtonId);
    EXPECT_EQ(f.bar.GetOffset(), 0.0);
    f.bar.OnMouseUp();
    EXPECT_FALSE(f.bar.IsPressed());
    EXPECT_FALSE(f.bar.OnMouseDown(CKTPoint(150, 40))) << "outside every part";
}

TEST(KTVisualScrollBarAccess, AnswerTable)
{
    BarFixture f;
    f.bar.SetOffset(12.5);
    // Both tables are indexed by child id: 0 is the bar itself, 1 to 3 its parts. Id 4 is past the
    // last part, yet still answers S_OK with an empty name.
    const char* const names[] = {"ScrollBar", "Previous", "Thumb", "Next", ""};
    const LONG roles[] = {3, 43, 39, 43, 43};
    for (LONG id = 0; id <= 4; ++id) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = id;
        BSTR text = nullptr;
        ASSERT_EQ(f.bar.get_accName(child, &text), S_OK) << id;
        std::string name;
        for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) name += static_cast<char>(*p);
        SysFreeString(text);
        EXPECT_EQ(name, names[id]);
        VARIANT role{};
        EXPECT_EQ(f.bar.get_accRole(child, &role), S_OK);
        EXPECT_EQ(role.lVal, roles[id]) << id;
        BSTR action = nullptr;
        // The two buttons are the parts with a default action. For the others the string stays
        // null, which SysFreeString accepts.
        EXPECT_EQ(f.bar.get_accDefaultAction(child, &action), id == 1 || id == 3 ? S_OK : S_FALSE) << id;
        SysFreeString(action);
    }
    VARIANT self{};
    self.vt = VT_I4;
    BSTR value = nullptr;
    ASSERT_EQ(f.bar.get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::u16string(value), u"12.500000");
    SysFreeString(value);
    BSTR description = nullptr;
    ASSERT_EQ(f.bar.get_accDescription(self, &description), S_OK);
    EXPECT_EQ(std::u16string(description), u"Horizontal scroll bar");
    SysFreeString(description);
    long count = 0;
    EXPECT_EQ(f.bar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);

    VARIANT text{};
    text.vt = VT_BSTR;
    long l = 0, t = 0, w = 0, h = 0;
    EXPECT_EQ(f.bar.accLocation(&l, &t, &w, &h, text), E_INVALIDARG) << "a child id that is not VT_I4";
    EXPECT_EQ(f.bar.accLocation(&l, &t, &w, &h, self), S_FALSE) << "no owner window";
    EXPECT_EQ(f.bar.accLocation(nullptr, &t, &w, &h, self), E_INVALIDARG);
    EXPECT_EQ(f.bar.get_accName(self, nullptr), E_INVALIDARG);
    EXPECT_EQ(f.bar.get_accName(text, &value), S_FALSE);
    EXPECT_EQ(f.bar.get_accParent(nullptr), E_INVALIDARG);
}

// Auto-hide: 500 ms after the mouse left, the bar collapses to a 2-pixel
// line on the thumb's far edge; it expands again when the mouse returns.
TEST(KTVisualScrollBarAutoHide, CollapsesAndExpandsOnTheVirtualClock)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    MessageSpy spy;
    // The window is declared outside the block so that it outlives the bar and its timer.
    OwnerWindow window(spy);
    {
        BarFixture f;
        f.owner.SetOwnerWnd(window.get());
        f.bar.SetAutoHide(TRUE);
        EXPECT_TRUE(f.bar.IsCollapsed()) << "starts collapsed";
        // Expanding is delayed as well: the move starts a one-shot timer and the bar stays
        // collapsed until 500 ms have passed. Advancing the clock is followed by pumping so that
        // the timer message gets delivered.
        f.bar.OnMouseMove(CKTPoint(150, 8));
        EXPECT_NE(f.bar.GetAutoHideTimerId(), 0u);
        EXPECT_EQ(CKTVisualScrollBar::GetAutoHideTimerCount(), 1);
        HeadlessDesktop::AdvanceTime(499);
        PumpUntilIdle();
        EXPECT_TRUE(f.bar.IsCollapsed()) << "not yet";
        HeadlessDesktop::AdvanceTime(1);
        PumpUntilIdle();
        EXPECT_FALSE(f.bar.IsCollapsed()) << "the mouse came back: expanded";
        EXPECT_EQ(CKTVisualScrollBar::GetAutoHideTimerCount(), 0) << "one-shot";

        f.bar.OnMouseLeave();
        HeadlessDesktop::AdvanceTime(500);
        PumpUntilIdle();
        EXPECT_TRUE(f.bar.IsCollapsed());
        RecordingGraphicsManager gm;
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        f.bar.OnDraw(&gm);
        gm.EndDraw();
        const CKTRect thumb = f.bar.GetThumbRect();
        const CKTRect line(thumb.left, thumb.right, thumb.bottom - 3.0, thumb.bottom - 1.0);
        EXPECT_EQ(gm.CountOf("FillRectangle " + RecordingGraphicsManager::Describe(line)), 1)
            << "a 2-pixel line 1 pixel inside the far edge";

        f.bar.OnMouseMove(CKTPoint(150, 8));
        EXPECT_EQ(CKTVisualScrollBar::GetAutoHideTimerCount(), 1);
        f.bar.SetAutoHide(FALSE);
        EXPECT_EQ(CKTVisualScrollBar::GetAutoHideTimerCount(), 0) << "SetAutoHide stops the timer";
        f.bar.SetAutoHide(TRUE);
        f.bar.OnMouseMove(CKTPoint(150, 8));
        EXPECT_EQ(CKTVisualScrollBar::GetAutoHideTimerCount(), 1);
        // The owner loses its window while a timer is still pending, so the bar's destruction has
        // to stop the timer without relying on that window. Moving the clock past the deadline
        // afterwards would fire a timer that had been left behind.
        f.owner.SetOwnerWnd(nullptr);
    }
    EXPECT_EQ(CKTVisualScrollBar::GetAutoHideTimerCount(), 0) << "destruction stops the timer";
    HeadlessDesktop::AdvanceTime(600);
    PumpUntilIdle();
}

TEST(KTVisualScrollBarTheme, DerivedFromOneColour)
{
    // The weights add up to 1, so a grey has its own level as luminance. Derived shades are
    // compared by order, not by exact value, which leaves room to tune them.
    const auto lum = [](const CKTBrush& b) {
        const CKTColor c = b.GetColor();
        return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    };
    const CKTVisualScrollBarColorTheme empty;
    EXPECT_EQ(empty.m_brFill.GetColor().ToColorRef(), RGB(245, 245, 245));
    EXPECT_EQ(empty.m_brFace.GetColor().ToColorRef(), RGB(220, 220, 220));
    EXPECT_EQ(empty.m_brOutline.GetColor().ToColorRef(), RGB(128, 128, 128));
    EXPECT_TRUE(empty.m_brCollapsedFill.IsEmpty());

    const CKTVisualScrollBarColorTheme light(CKTColor::FromColorRef(RGB(240, 240, 240)));
    EXPECT_EQ(light.m_brFill.GetColor().ToColorRef(), RGB(240, 240, 240)) << "a very light colour is the fill";
    EXPECT_LT(lum(light.m_brOutline), lum(light.m_brFace));
    EXPECT_LT(lum(light.m_brFace), lum(light.m_brFill));

    const CKTVisualScrollBarColorTheme dark(CKTColor::FromColorRef(RGB(40, 40, 60)));
    EXPECT_GT(lum(dark.m_brOutline), lum(dark.m_brFill)) << "lighter parts on a dark colour";
    EXPECT_GT(lum(dark.m_brFacePressed), lum(dark.m_brFace));

    const CKTVisualScrollBarColorTheme middle(CKTColor::FromColorRef(RGB(180, 170, 160)));
    EXPECT_GT(lum(middle.m_brFill), lum(middle.m_brOutline)) << "a lightened fill, a darkened outline";
    EXPECT_EQ(middle.m_brCollapsedThumb.GetColor(), middle.m_brFacePressed.GetColor());

    CKTVisualScrollBarColorTheme copy;
    CKTVisualScrollBarColorTheme source(CKTColor::FromColorRef(RGB(40, 40, 60)));
    // The pressed face is removed from the source to show that copying fills this gap, while the
    // gradient face is left empty.
    source.m_brFacePressed = CKTBrush();
    copy.CopyFrom(source);
    EXPECT_FALSE(copy.m_brFacePressed.IsEmpty()) << "a missing pressed face is derived";
    EXPECT_TRUE(copy.m_brGradientFace.IsEmpty());
}

// Paints a bar through the GDI back end onto a 300 x 17 canvas.
void PaintBar(CKTVisualScrollBar& bar, PixelCanvas& canvas)
{
    CDC dc;
    // The canvas keeps ownership of its device context. Without the Detach below, the CDC
    // destructor would delete it, and the inner block makes sure the graphics manager is gone
    // before that.
    dc.Attach(canvas.dc());
    {
        CKTGraphicsManagerGDI gm(&dc, FALSE);
        bar.OnDraw(&gm);
        gm.EndDraw();
    }
    dc.Detach();
}

// Style 0 from the empty colour through the GDI back end: the track, thumb
// and outline colours at probed pixels.
TEST(KTVisualScrollBarDraw, FlatStylePixels)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    BarFixture f(1000.0);
    PixelCanvas canvas(300, 17);
    PaintBar(f.bar, canvas);
    // At offset 0 the thumb runs from 16.5 to about 87.8, so its centre is probed at x = 52 and x
    // = 150 is plain track. The rectangle starts at 0.5, which puts the one-pixel outline on row
    // 0.
    const int thumbX = static_cast<int>(f.bar.GetThumbRect().CenterPoint().x);
    EXPECT_EQ(canvas.rgb(150, 8), 0xF5F5F5u) << "track";
    EXPECT_EQ(canvas.rgb(thumbX, 8), 0xDCDCDCu) << "thumb";
    EXPECT_EQ(canvas.rgb(150, 0), 0x808080u) << "outline";
}

// Style 4 takes the system colours; without a look that draws (nothing
// installed, or rich drawing off) it paints as style 0 in those colours.
TEST(KTVisualScrollBarDraw, LookStyleWithoutALookIsFlat)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    KTSetVisualQueries(nullptr);
    for (BOOL rich : {TRUE, FALSE}) {
        // Rich drawing is on while the style is set and switched to the tested value afterwards,
        // so both rounds start from the same setup. The flat bar borrows the look bar's theme, so
        // a differing pixel can only come from the style.
        globalData.bRichDrawing = TRUE;
        BarFixture look(1000.0);
        look.bar.SetStyle(CKTVisualScrollBar::kVisualManager);
        globalData.bRichDrawing = rich;
        BarFixture flat(1000.0);
        flat.bar.SetColorTheme(look.bar.GetColorTheme());
        PixelCanvas lookCanvas(300, 17);
        PixelCanvas flatCanvas(300, 17);
        PaintBar(look.bar, lookCanvas);
        PaintBar(flat.bar, flatCanvas);
        int differing = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 300; ++x) differing += lookCanvas.rgb(x, y) != flatCanvas.rgb(x, y);
        EXPECT_EQ(differing, 0) << "rich drawing " << rich;
    }
    // globalData is shared by the whole test program, so the flag is put back for later tests.
    globalData.bRichDrawing = TRUE;
}

}  // namespace
