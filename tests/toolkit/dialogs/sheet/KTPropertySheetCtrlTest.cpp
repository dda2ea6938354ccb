// The property sheet as a child control: made in place of a place-holder,
// page margins (none beside a list or the themed tabs, measured once with
// the platform tabs), pages filling the area after a resize with one
// repaint, the margins following a DPI change, self-deletion when modeless,
// and drags on a page's background handed to the parent window.
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <string>

#include "platform/controls/CommCtrl.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/controls/KTPropertySheetCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWnd.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using sheettest::MemoryPage;
using sheettest::RectIn;

// WS_CLIPSIBLINGS is left out here, so finding it on the finished control shows that it was added
// while the control was made.
constexpr DWORD kCtrlStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The two ids differ, so after the substitution a lookup of this one finds nothing unless the
// place-holder is still there.
constexpr UINT kPlaceHolderId = 500;
constexpr UINT kSheetCtrlId = 600;

// A sheet control that tells when it is deleted.
class CountedSheetCtrl : public CKTPropertySheetCtrl {
public:
    explicit CountedSheetCtrl(bool* deleted) : m_deleted(deleted) {}
    ~CountedSheetCtrl() override { *m_deleted = true; }

private:
    // Not owned. The destructor writes through it, so the flag has to outlive the control.
    bool* m_deleted;
};

// Gives "left,top,right,bottom", such as "10,12,410,312", so a failed comparison prints both
// rectangles as readable text.
std::string Describe(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The platform tab control's page area: where a page of the sheet belongs.
CRect PlatformPageArea(CKTPropertySheet& sheet)
{
    HWND tabs = ::GetDlgItem(sheet.GetSafeHwnd(), AFX_IDC_TAB_CONTROL);
    // Starts from the tab control's whole rectangle in the sheet's client coordinates.
    // TCM_ADJUSTRECT with FALSE then shrinks it in place to the display area, so the result
    // compares directly with a page's RectIn.
    CRect area = RectIn(sheet.GetSafeHwnd(), tabs);
    ::SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

// The member order matters: the parent window is made through the spy, and `parent` wraps the
// handle made just before it. The destructor body runs before the members go, so the window is
// destroyed while the spy and the desktop still exist.
class SheetCtrlTest : public ::testing::Test {
protected:
    HeadlessDesktop desktop{1024, 768};
    MessageSpy spy;
    HWND parentHandle = spy.Create("parent", WS_POPUP | WS_VISIBLE | WS_CAPTION, 40, 40, 600, 420);
    CWnd* parent = CWnd::FromHandle(parentHandle);
    MemoryPage first{"First"};
    MemoryPage second{"Second"};

    // The tests measure `first`, the page the sheet opens on, so it has to be added before
    // `second`.
    void AddPages(CKTPropertySheet& sheet)
    {
        sheet.AddSheetPage(&first);
        sheet.AddSheetPage(&second);
    }
    ~SheetCtrlTest() override
    {
        if (::IsWindow(parentHandle)) ::DestroyWindow(parentHandle);
    }
};

TEST_F(SheetCtrlTest, ItTakesThePlaceHoldersPlaceAndItsStyles)
{
    ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 12, 400, 300, parentHandle,
                      reinterpret_cast<HMENU>(UINT_PTR(kPlaceHolderId)), nullptr, nullptr);
    CKTPropertySheetCtrl sheet;
    // The sheet lives on the stack. With auto-delete on, a modeless control deletes itself when
    // its window is destroyed, which must not happen to a local object.
    sheet.SetAutoDelete(FALSE);
    AddPages(sheet);
    CWnd* made = SubstituteDlgControl(parent, kPlaceHolderId, kSheetCtrlId, kCtrlStyle, TRUE, nullptr, sheet);
    ASSERT_EQ(made, &sheet);
    // The place-holder sat at 10,12 and was 400 x 300, so the right edge is 10 + 400 = 410 and the
    // bottom 12 + 300 = 312.
    EXPECT_EQ(RectIn(parentHandle, sheet.GetSafeHwnd()), CRect(10, 12, 410, 312));
    EXPECT_EQ(sheet.GetDlgCtrlID(), int(kSheetCtrlId));
    EXPECT_EQ(::GetDlgItem(parentHandle, kPlaceHolderId), nullptr);
    EXPECT_NE(sheet.GetStyle() & WS_CLIPSIBLINGS, 0u);
    // With this style the parent's dialog navigation goes into the sheet and reaches the controls
    // on its pages.
    EXPECT_NE(sheet.GetExStyle() & WS_EX_CONTROLPARENT, 0u);
    EXPECT_FALSE(sheet.HasSeparator());
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        SCOPED_TRACE(id);
        HWND button = ::GetDlgItem(sheet.GetSafeHwnd(), id);
        // A button may be missing or merely hidden; both pass.
        EXPECT_TRUE(button == nullptr || !::IsWindowVisible(button)) << "a control has no button row";
    }
}

struct MarginCase {
    int look;
    BOOL themed;
    bool measured;  // margins taken from the platform tabs
};

TEST_F(SheetCtrlTest, PagesFillTheAreaByLook)
{
    // Only the tabs without the themed look take margins from the platform control; the other
    // three looks must report exactly 0,0.
    const MarginCase cases[] = {
        {CKTPropertySheet::LookTabs, FALSE, true},
        {CKTPropertySheet::LookTabs, TRUE, false},
        {CKTPropertySheet::LookList, TRUE, false},
        {CKTPropertySheet::LookSlantedTabs, TRUE, false},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << (c.themed ? " themed" : ""));
        CKTPropertySheetCtrl sheet;
        sheet.SetAutoDelete(FALSE);
        sheet.SetLook(c.look, 120);
        if (c.themed) sheet.EnableThemedLook(TRUE);
        AddPages(sheet);
        ASSERT_NE(sheet.CreateInPlace(parent, kSheetCtrlId, kCtrlStyle, CRect(0, 0, 420, 300)), nullptr);
        // Read before any resize, as the value that both later sizes are compared with.
        const CSize margins = sheet.GetPageMargins();
        if (!c.measured) {
            EXPECT_EQ(margins, CSize(0, 0));
        } else {
            EXPECT_GT(margins.cx, 0);
            EXPECT_GT(margins.cy, 0);
        }
        // From the initial 420 x 300 the first size grows the sheet and the second shrinks it
        // below where it began, so the layout is tried in both directions.
        for (const CSize size : {CSize(480, 340), CSize(360, 260)}) {
            SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
            sheet.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            PumpUntilIdle();
            EXPECT_EQ(sheet.GetPageMargins(), margins) << "measured once";
            const CRect page = RectIn(sheet.GetSafeHwnd(), first.GetSafeHwnd());
            if (c.measured) {
                EXPECT_EQ(page, PlatformPageArea(sheet));
            } else if (c.look == CKTPropertySheet::LookList) {
                EXPECT_EQ(page.right, size.cx) << "to the right edge";
                EXPECT_EQ(page.bottom, size.cy) << "to the bottom";
                const CRect list = RectIn(sheet.GetSafeHwnd(), sheet.GetNavigationList().GetSafeHwnd());
                EXPECT_GE(page.left, list.right) << "beside the list, not over it";
            } else {
                EXPECT_EQ(page, sheet.GetThemedTabs().GetWindowsAreaRect()) << "the tab window's page area";
            }
        }
        // The next case adds the same two pages to a new sheet under the same id, so this window
        // has to go first.
        sheet.DestroyWindow();
    }
}

// A sheet control that counts its paints.
class PaintCountingSheetCtrl : public CKTPropertySheetCtrl {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts the message and still passes it on; the base class has to paint, or the window
        // would stay invalid and get WM_PAINT again.
        if (message == WM_PAINT) ++paints;
        return CKTPropertySheetCtrl::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SheetCtrlTest, AResizeRepaintsOnce)
{
    PaintCountingSheetCtrl sheet;
    sheet.SetAutoDelete(FALSE);
    AddPages(sheet);
    ASSERT_NE(sheet.CreateInPlace(parent, kSheetCtrlId, kCtrlStyle, CRect(0, 0, 420, 300)), nullptr);
    PumpUntilIdle();
    // The first pump drew the new window; clearing the count here leaves only the paints caused by
    // the resize.
    sheet.paints = 0;
    sheet.SetWindowPos(nullptr, 0, 0, 460, 330, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle();
    EXPECT_EQ(sheet.paints, 1) << "drawing frozen during the layout, one paint after it";
    // No area is left waiting for a paint, so the count of one isn't just a second paint still to
    // come.
    EXPECT_FALSE(::GetUpdateRect(sheet.GetSafeHwnd(), nullptr, FALSE));
    EXPECT_EQ(Describe(RectIn(sheet.GetSafeHwnd(), first.GetSafeHwnd())), Describe(PlatformPageArea(sheet)));
}

TEST_F(SheetCtrlTest, TheMarginsFollowADpiChange)
{
    marlevo::display::ScreenConfig config;
    // The monitors lie side by side and meet at x = 1024, so the parent's x alone decides which
    // DPI applies.
    config.monitors = {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true},
                       {RECT{1024, 0, 2560, 1152}, RECT{1024, 0, 2560, 1120}, 144, false}};
    marlevo::display::Screen::instance().configure(config);
    const DPI_AWARENESS_CONTEXT before = ::GetThreadDpiAwarenessContext();
    // Without per-monitor awareness the system would hide the second monitor's DPI from the
    // windows. The global data is rebuilt afterwards so that it matches the new setting.
    ASSERT_TRUE(::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    KTRebuildGlobalDataForTest();
    {
        CKTPropertySheetCtrl sheet;
        sheet.SetAutoDelete(FALSE);
        AddPages(sheet);
        ASSERT_NE(sheet.CreateInPlace(parent, kSheetCtrlId, kCtrlStyle, CRect(0, 0, 420, 300)), nullptr);
        const CSize at96 = sheet.GetPageMargins();
        const struct {
            int x;
            int dpi;
        } moves[] = {{1100, 144}, {40, 96}, {1100, 144}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.dpi);
            ::SetWindowPos(parentHandle, nullptr, move.x, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Only the parent was moved; the child control has to report the DPI of the monitor it
            // was carried to.
            ASSERT_EQ(globalUtils.GetWindowDpi(sheet.GetSafeHwnd()), move.dpi);
            // The size is scaled as well: at 144 DPI, 420 x 300 becomes 630 x 450.
            sheet.SetWindowPos(nullptr, 0, 0, 420 * move.dpi / 96, 300 * move.dpi / 96,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            PumpUntilIdle();
            // Expected values come from the 96-DPI margins each time, not from the last move. A
            // margin of 3 would give 4.5 at 144 DPI, which lround takes to 5, and 3 again at 96.
            EXPECT_EQ(sheet.GetPageMargins(), CSize(std::lround(at96.cx * move.dpi / 96.0), std::lround(at96.cy * move.dpi / 96.0)));
            EXPECT_EQ(Describe(RectIn(sheet.GetSafeHwnd(), first.GetSafeHwnd())), Describe(PlatformPageArea(sheet)));
        }
        sheet.DestroyWindow();
    }
    ::SetProcessDpiAwarenessContext(before);
    // Runs after the old awareness is back, so later tests don't work with data built for this
    // one.
    KTRebuildGlobalDataForTest();
}

TEST_F(SheetCtrlTest, AModelessControlDeletesItselfOnlyWithAutoDelete)
{
    for (const BOOL autoDelete : {TRUE, FALSE}) {
        SCOPED_TRACE(autoDelete);
        bool deleted = false;
        // On the heap, because in the first round the control deletes itself.
        auto* sheet = new CountedSheetCtrl(&deleted);
        sheet->SetAutoDelete(autoDelete);
        MemoryPage page("Only");
        sheet->AddSheetPage(&page);
        ASSERT_NE(sheet->CreateInPlace(parent, kSheetCtrlId, kCtrlStyle, CRect(0, 0, 300, 200)), nullptr);
        ::DestroyWindow(sheet->GetSafeHwnd());
        // Reads the local flag and not the sheet, whose pointer is no longer valid once it has
        // deleted itself.
        EXPECT_EQ(deleted, autoDelete != FALSE);
        if (!deleted) {
            // Without auto-delete the object outlives its window, with its handle cleared, and the
            // test has to delete it.
            EXPECT_EQ(sheet->GetSafeHwnd(), nullptr);
            delete sheet;
            EXPECT_TRUE(deleted);
        }
    }
}

TEST_F(SheetCtrlTest, ADragOnAPagesBackgroundMovesTheParent)
{
    int captionPresses = 0;
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        // Returning false leaves every other message to its normal handling.
        if (window != parentHandle || message != WM_NCLBUTTONDOWN) return false;
        if (wParam == HTCAPTION) ++captionPresses;
        result = 0;  // no move loop in the test
        return true;
    });
    for (const BOOL option : {TRUE, FALSE}) {
        SCOPED_TRACE(option);
        captionPresses = 0;
        CKTPropertySheetCtrl sheet;
        sheet.SetAutoDelete(FALSE);
        // Set before the window and its pages are made; the loop runs once with the option on and
        // once with it off.
        sheet.Impl().m_bDragByClientArea = option;
        AddPages(sheet);
        ASSERT_NE(sheet.CreateInPlace(parent, kSheetCtrlId, kCtrlStyle, CRect(0, 0, 420, 300)), nullptr);
        CRect page;
        first.GetClientRect(page);
        // Ten pixels in from the page's lower right corner; the check below makes sure that no
        // child control covers the point, since it would take the press in real use.
        const CPoint empty(page.right - 10, page.bottom - 10);
        ASSERT_EQ(::ChildWindowFromPoint(first.GetSafeHwnd(), empty), first.GetSafeHwnd()) << "no control there";
        first.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(empty.x, empty.y));
        first.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(empty.x, empty.y));
        // Nothing is pumped after the press, so the page has to hand it to the parent while
        // handling the sent message.
        EXPECT_EQ(captionPresses, option ? 1 : 0);
        sheet.DestroyWindow();
    }
}

}  // namespace
