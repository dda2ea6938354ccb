// The themed scroll-bar control: when it is themed, who draws it (look,
// owner, own colours), repaints only when something visible changed,
// the owner's part records, compact erase through the owner, custom
// colours, and pan scrolling.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "ScrollBarTestSupport.h"
#include "platform/com/Variant.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

using controls_test::BarStage;
using controls_test::ScrollLook;
using marlevo::testkit::PumpUntilIdle;
using Strings = std::vector<std::string>;

class ScrollBarControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        look = new ScrollLook;
    }
    void TearDown() override
    {
        CKTVisualManager::DestroyCurrent();
        globalData.bIsWindows8 = savedWindows8;
    }
    BOOL savedWindows8 = globalData.bIsWindows8;

    // The bar's own pixel at a client point.
    static COLORREF PixelOf(CKTScrollBar& bar, int x, int y)
    {
        const auto picture = controls_test::ScreenOf(bar, true);
        const uint32_t rgb = picture->rgb(x, y);
        // The picture's value is 0xRRGGBB and a COLORREF has red in the low byte, so the channels
        // are swapped through RGB.
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }

    ScrollLook* look = nullptr;
};

// Records the owner-drawn parts as "part first hot pressed disabled compact".
Strings* g_ownerParts = nullptr;

// Installed as a stage's extraHandler and called with the parent's messages. It is a plain
// function without a place for state, so the list to fill comes from g_ownerParts. False passes a
// message on; true with result 1 answers it.
bool RecordOwnerPart(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != VIVI_ON_DRAW_SCROLLBAR || g_ownerParts == nullptr) return false;
    const auto* info = reinterpret_cast<const DAVI_SCROLLBAR_DRAW_INFO*>(lParam);
    const CRect rect(info->rect);
    // A record reads "7: 1 10000 0,0,17,17": wParam 7, part 1, the five flags in the order named
    // above with just the first set, then the rectangle. A null bar or DC adds " incomplete",
    // which makes the comparison with the expected text fail.
    g_ownerParts->push_back(std::to_string(wParam) + ": " + std::to_string(info->nPart) + " " +
                            std::to_string(info->bFirst) + std::to_string(info->bHot) + std::to_string(info->bPressed) +
                            std::to_string(info->bDisabled) + std::to_string(info->bCompact) + " " +
                            std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                            std::to_string(rect.right) + "," + std::to_string(rect.bottom) +
                            (info->pScrollBar != nullptr && info->pDC != nullptr ? "" : " incomplete"));
    result = 1;
    return true;
}

TEST_F(ScrollBarControlTest, StyleAndLookDecideWhoDrawsTheBar)
{
    struct Case {
        int style;
        BOOL lookDrawsBars;
        BOOL themed;
        bool lookDraws, ownerDraws;
    };
    // Styles 1, 3 and 7 are themed just when the look draws bars, and then 3 goes to the owner and
    // the others to the look. Style 4 paints its own colours and is themed either way. Style 0
    // leaves the bar to the system.
    const std::vector<Case> cases = {
        {0, TRUE, FALSE, false, false}, {0, FALSE, FALSE, false, false}, {1, TRUE, TRUE, true, false},
        {1, FALSE, FALSE, false, false}, {3, TRUE, TRUE, false, true},  {3, FALSE, FALSE, false, false},
        {4, TRUE, TRUE, false, false},  {4, FALSE, TRUE, false, false}, {7, TRUE, TRUE, true, false},
        {7, FALSE, FALSE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.lookDrawsBars ? " look draws" : " look does not draw"));
        look->drawsBars = c.lookDrawsBars;
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
        Strings owner;
        g_ownerParts = &owner;
        stage.extraHandler = &RecordOwnerPart;
        stage.Bar().m_nStyle = c.style;
        // Set for all the styles, though the checks below expect these colours on the screen for
        // style 4 alone.
        stage.Bar().m_clrTrack = RGB(0x30, 0x30, 0x30);
        stage.Bar().UpdateCustomColors();
        look->calls.clear();
        stage.Bar().RedrawWindow();
        EXPECT_EQ(stage.Bar().IsThemed(), c.themed);
        EXPECT_EQ(look->Count("thumb") == 1, c.lookDraws);
        // One record for each of the two arrows, the thumb and the two stretches of track.
        EXPECT_EQ(owner.size() == 5, c.ownerDraws);
        if (c.style == 4) {
            // y 66 lies in the thumb at 62..72, and y 40 in the track before it.
            EXPECT_EQ(PixelOf(stage.Bar(), 8, 66), stage.Bar().m_clrThumb);
            EXPECT_EQ(PixelOf(stage.Bar(), 8, 40), RGB(0x30, 0x30, 0x30));
        }
        if (!c.themed) {
            EXPECT_NE(PixelOf(stage.Bar(), 8, 66), controls_test::kLookThumb);
        }
        // owner is declared after stage and so destroyed before it; the pointer has to be cleared
        // first, or a message during the stage's end could reach a dead list.
        g_ownerParts = nullptr;
    }
}

TEST_F(ScrollBarControlTest, RangeAndPositionMessagesRepaintOnceOnlyWhenSomethingVisibleChanged)
{
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    CKTScrollBar& bar = stage.Bar();
    struct Step {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int thumbDraws;
    };
    // The fields are size, mask, minimum, maximum, page, position and track position. The mask
    // names the page alone, so the zeros for the range do not change it.
    SCROLLINFO samePage{sizeof samePage, SIF_PAGE, 0, 0, 10, 0, 0};
    SCROLLINFO newPage{sizeof newPage, SIF_PAGE, 0, 0, 20, 0, 0};
    SCROLLINFO quietPage{sizeof quietPage, SIF_PAGE, 0, 0, 30, 0, 0};
    // The steps build on one another, so their order matters: the position is still 20 when the
    // range grows to 0..199, and the page goes from 10 to 20 to 30. Values set without redraw are
    // stored and show at the next paint.
    const std::vector<Step> steps = {
        {"same position", SBM_SETPOS, 45, TRUE, 0},
        {"new position without redraw", SBM_SETPOS, 46, FALSE, 0},
        {"new position", SBM_SETPOS, 20, TRUE, 1},
        {"same range", SBM_SETRANGEREDRAW, 0, 99, 0},
        {"new range", SBM_SETRANGEREDRAW, 0, 199, 1},
        {"same page", SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&samePage), 0},
        {"new page", SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&newPage), 1},
        {"new page without redraw", SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&quietPage), 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        look->calls.clear();
        bar.SendMessage(step.message, step.wParam, step.lParam);
        // The toolkit paints within the message itself. An invalid area left over would bring a
        // second paint, and the thumb count would be 2.
        EXPECT_FALSE(::GetUpdateRect(bar.GetSafeHwnd(), nullptr, FALSE));  // nothing left for the system to paint
        PumpUntilIdle();
        EXPECT_EQ(look->Count("thumb"), step.thumbDraws);
    }
    // What shows is the toolkit's bar at the last values: position 20 of 0..199 with page 30.
    SCROLLINFO info = {};
    bar.CKTScrollBarImpl::GetScrollInfo(&bar, info);
    EXPECT_EQ(info.nPos, 20);
    // Page 30 of 200 positions on 100 track pixels is a thumb of 15. Position 20 of the last one,
    // 170, takes 10 of the 85 free pixels, so it stands at 27..42.
    const CRect thumb = bar.GetThumbRect(TRUE, info);
    bar.RedrawWindow();
    // One pixel inside the thumb and one before it, so both the place and the colour of the edge
    // are checked.
    EXPECT_EQ(PixelOf(bar, 8, thumb.top + 1), controls_test::kLookThumb);
    EXPECT_EQ(PixelOf(bar, 8, thumb.top - 1), controls_test::kLookTrack);
}

TEST_F(ScrollBarControlTest, EnablingArrowsRepaintsWhenTheBitsChange)
{
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    look->calls.clear();
    EXPECT_TRUE(stage.Bar().EnableScrollBar(ESB_DISABLE_UP));
    EXPECT_EQ(look->Count("arrow first disabled"), 1);
    EXPECT_EQ(look->Count("arrow second"), 1);
    look->calls.clear();
    // The same bits as before, so nothing is drawn at all.
    stage.Bar().EnableScrollBar(ESB_DISABLE_UP);
    EXPECT_TRUE(look->calls.empty());
    stage.Bar().EnableScrollBar(ESB_DISABLE_BOTH);
    EXPECT_EQ(look->Count("thumb"), 0);  // both arrows off: no thumb
    EXPECT_EQ(look->Count("track before disabled"), 1);
}

TEST_F(ScrollBarControlTest, OwnerGetsOneRecordPerPartWithArrowsSwappedRightToLeft)
{
    struct Case {
        DWORD style, exStyle;
        CSize size;
        Strings parts;
    };
    // Records come as the two arrows, the thumb, then the track before and after it. Right to
    // left, the arrow at x 0 is no longer the first one; the one at 117 is. The thumb stays at
    // 62..72 because position 45 is the middle of 0..90 and its mirror image falls on the same
    // pixels.
    const std::vector<Case> cases = {
        {SBS_VERT, 0, CSize(17, 134),
         {"7: 1 10000 0,0,17,17", "7: 1 00000 0,117,17,134", "7: 2 00000 0,62,17,72", "7: 0 10000 0,17,17,62",
          "7: 0 00000 0,72,17,117"}},
        {SBS_HORZ, WS_EX_LAYOUTRTL, CSize(134, 17),
         {"7: 1 00000 0,0,17,17", "7: 1 10000 117,0,134,17", "7: 2 00000 62,0,72,17", "7: 0 10000 17,0,62,17",
          "7: 0 00000 72,0,117,17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exStyle != 0 ? "right to left" : "vertical");
        BarStage stage(96, c.size, c.style, 0, 99, 10, 45);
        // Added to the finished bar, before the redraw that is recorded, so the layout must follow
        // the style as it is now.
        if (c.exStyle != 0) stage.Bar().ModifyStyleEx(0, c.exStyle);
        Strings owner;
        g_ownerParts = &owner;
        stage.extraHandler = &RecordOwnerPart;
        stage.Bar().m_nStyle = CKTScrollBar::kStyleOwnerDraw;
        stage.Bar().RedrawWindow();
        // Compares the whole list, so the order of the records and a missing or extra one count
        // too.
        EXPECT_EQ(owner, c.parts);
        g_ownerParts = nullptr;
    }
}

TEST_F(ScrollBarControlTest, OwnerThatDoesNotEraseTheCompactBackgroundTurnsCompactModeOff)
{
    look->compactBars = TRUE;
    struct Case {
        LRESULT answer;
        BOOL compactAfter;
    };
    for (const Case& c : {Case{1, TRUE}, Case{0, FALSE}}) {
        SCOPED_TRACE(c.answer);
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
        stage.eraseCompactAnswer = c.answer;
        stage.Bar().EnableCompact(TRUE);
        look->calls.clear();
        stage.Bar().RedrawWindow();
        EXPECT_EQ(stage.Bar().IsCompactActive(), c.compactAfter);
        // An owner that answers 1 has erased the background, so the look draws no track. After 0
        // the same redraw goes on as a full bar, track included.
        EXPECT_EQ(look->Count("track"), c.answer != 0 ? 0 : 1);
        // A second paint shows that compact mode does not come back by itself.
        stage.Bar().RedrawWindow();
        EXPECT_EQ(stage.Bar().IsCollapsed(), c.compactAfter);  // for good
    }
}

TEST_F(ScrollBarControlTest, CustomColoursDeriveTheUnsetOnes)
{
    struct Case {
        const char* name;
        COLORREF track;
        BOOL hot, gradient;
    };
    const std::vector<Case> cases = {{"dark track", RGB(0x20, 0x20, 0x30), FALSE, FALSE},
                                     {"light track", RGB(0xF0, 0xF0, 0xE0), FALSE, FALSE},
                                     {"dark, hot tracking", RGB(0x20, 0x20, 0x30), TRUE, FALSE},
                                     {"light, hot tracking and gradient", RGB(0xF0, 0xF0, 0xE0), TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No window is created; the colours are worked out from the fields alone.
        CKTScrollBar bar;
        bar.m_clrTrack = c.track;
        bar.m_bHotTracking = c.hot;
        bar.m_bGradient = c.gradient;
        bar.UpdateCustomColors();
        const bool dark = CKTDrawManager::IsDarkColor(c.track);
        // The thumb moves away from the track in brightness: 0.3 lighter on a dark track, 0.2
        // darker on a light one.
        EXPECT_EQ(bar.m_clrThumb, dark ? CKTDrawManager::LightenColor(c.track, 0.3, FALSE)
                                       : CKTDrawManager::DarkenColor(c.track, 0.2, FALSE));
        EXPECT_NE(bar.m_clrThumb, c.track);
        // Judged by the thumb's own brightness and not the track's, since a lightened thumb need
        // not be dark any more.
        const COLORREF hot = CKTDrawManager::IsDarkColor(bar.m_clrThumb) ? CKTDrawManager::LightenColor(bar.m_clrThumb, 0.1, FALSE)
                                                                         : CKTDrawManager::DarkenColor(bar.m_clrThumb, 0.1, FALSE);
        // COLORREF(-1) marks a colour as unset; it remains when the option that needs the colour
        // is off.
        EXPECT_EQ(bar.m_clrThumbHot, c.hot ? hot : COLORREF(-1));
        const COLORREF gradient = CKTDrawManager::LightenColor(bar.m_clrThumb, 0.5, FALSE);
        EXPECT_EQ(bar.m_clrThumbGradient, c.gradient ? gradient : COLORREF(-1));
        // Pressed has no colour of its own here, so it shares the gradient of the plain thumb.
        EXPECT_EQ(bar.m_clrThumbPressedGradient, c.gradient ? gradient : COLORREF(-1));
        EXPECT_EQ(bar.m_clrThumbHotGradient,
                  c.hot && c.gradient ? CKTDrawManager::LightenColor(hot, 0.5, FALSE) : COLORREF(-1));
    }
}

TEST_F(ScrollBarControlTest, PanScrollDrivesTheBarAsTheMouseWouldInsideOnly)
{
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    // Both points are at x 30, beside the bar of 17, so the answer is 0 and the parent hears
    // nothing.
    EXPECT_EQ(stage.Bar().PanScroll(stage.Screen(30, 65), stage.Screen(30, 95)), 0);
    EXPECT_TRUE(stage.TakeScrolls().empty());
    // Inside the bar the answer is 1 even when there is nothing to scroll; the result tells where
    // the pan started, not whether it moved.
    EXPECT_EQ(stage.Bar().PanScroll(stage.Screen(8, 65), stage.Screen(8, 65)), 1);
    EXPECT_TRUE(stage.TakeScrolls().empty());  // no movement along the bar

    EXPECT_EQ(stage.Bar().PanScroll(stage.Screen(8, 65), stage.Screen(8, 95)), 1);
    const Strings panned = stage.TakeScrolls();
    // The pan runs as a full drag: the thumb taken at 45, one move, the final position and the end
    // of scrolling. The new position is not spelled out, but the move, the final notice and the
    // bar have to agree on it.
    ASSERT_EQ(panned.size(), 4u);
    EXPECT_EQ(panned[0], "5 45");
    EXPECT_EQ(panned[1].substr(0, 2), "5 ");
    EXPECT_EQ(panned[2], "4 " + panned[1].substr(2));
    EXPECT_EQ(panned[3], "8 0");
    EXPECT_EQ(stage.Bar().GetScrollPos(), std::stoi(panned[1].substr(2)));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ScrollBarControlTest, AccessibilityChildrenAnswerHitTestsLocationsNamesAndStates)
{
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);  // thumb 62..72
    CKTScrollBar& bar = stage.Bar();
    // Accessibility calls name a child by a VT_I4 variant. Id 0 is the bar itself, 1 to 5 its
    // parts.
    const auto child = [](long id) {
        VARIANT variant{};
        variant.vt = VT_I4;
        variant.lVal = id;
        return variant;
    };
    struct Hit {
        int y;
        long child;
    };
    // The ids run along the bar: first arrow, track before, thumb, track after, second arrow. They
    // are not the engine's part numbers, where 2 is the second arrow and 4 the track before the
    // thumb.
    for (const Hit& hit : {Hit{5, 1}, Hit{30, 2}, Hit{65, 3}, Hit{100, 4}, Hit{125, 5}}) {
        const CPoint at = stage.Screen(8, hit.y);
        VARIANT answer{};
        EXPECT_EQ(bar.accHitTest(at.x, at.y, &answer), S_OK);
        EXPECT_EQ(answer.lVal, hit.child) << "at y " << hit.y;
    }
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(bar.accLocation(&left, &top, &width, &height, child(3)), S_OK);
    // Locations are in screen coordinates, given as a corner and a size: the thumb at 62..72 is 17
    // wide and 10 high.
    EXPECT_EQ(CRect(CPoint(left, top), CSize(width, height)), CRect(stage.Screen(0, 62), CSize(17, 10)));
    EXPECT_EQ(bar.accLocation(&left, &top, &width, &height, child(0)), S_OK);
    EXPECT_EQ(CRect(CPoint(left, top), CSize(width, height)), CRect(stage.Screen(0, 0), CSize(17, 134)));
    BSTR name = nullptr;
    EXPECT_EQ(bar.get_accName(child(0), &name), S_OK);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), u"Vertical");
    // The caller owns the returned BSTR and has to free it.
    SysFreeString(name);

    const auto stateOf = [&](long id) {
        VARIANT state{};
        bar.get_accState(child(id), &state);
        // Keeps the two bits under test; other state bits may be set without upsetting the
        // comparison.
        return state.lVal & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE);
    };
    EXPECT_EQ(stateOf(2), 0);
    // At position 0 the thumb touches the first arrow, so the track before it has no length and
    // turns invisible, yet not unavailable.
    bar.SetScrollPos(0);  // nothing before the thumb
    EXPECT_EQ(stateOf(2), static_cast<LONG>(STATE_SYSTEM_INVISIBLE));
    // Page 100 covers the whole range 0..99, so there is nothing to scroll and both stretches of
    // track become unavailable as well.
    SCROLLINFO whole{sizeof whole, SIF_PAGE, 0, 0, 100, 0, 0};
    bar.SetScrollInfo(&whole);  // no thumb
    EXPECT_EQ(stateOf(2), static_cast<LONG>(STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE));
    EXPECT_EQ(stateOf(4), static_cast<LONG>(STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE));
    bar.EnableWindow(FALSE);
    EXPECT_EQ(stateOf(0) & STATE_SYSTEM_UNAVAILABLE, static_cast<LONG>(STATE_SYSTEM_UNAVAILABLE));
}

}  // namespace
