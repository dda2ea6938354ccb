// A pop-up calendar on a private X server, driven by real X input: it shows
// over its parent with its shadow, a press on its month caption opens the
// month list, a release two rows down shows that month, and Esc pressed
// while a second list is open closes that list alone. The same script runs
// headless in the pop-up tests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <chrono>
#include <functional>
#include <thread>

#include "CalendarFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/planner/PlannerOnX.h"
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"

namespace kt_calendar_x11_test {

using namespace calendartest;
using marlevo::testing::XvfbServer;

namespace {

using planner_on_x::PumpUntil;
using planner_on_x::Viewable;

bool HasXFocus(Display* x, HWND window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus != 0 && focus == Window(marlevo::x11::X11WindowOf(window));
}

// The pop-up's shadow: the shown layered top-level window that overlaps it.
HWND ShadowOf(HWND popup)
{
    struct Search {
        HWND popup;
        HWND found;
    } search{popup, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(data);
            RECT cast{}, shown{}, common{};
            ::GetWindowRect(window, &cast);
            ::GetWindowRect(wanted.popup, &shown);
            if (window == wanted.popup || !::IsWindowVisible(window) ||
                (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0 || !::IntersectRect(&common, &cast, &shown)) {
                return TRUE;
            }
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Key(Display* x, KeySym symbol, bool down)
{
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, symbol), down ? True : False, CurrentTime);
    XFlush(x);
}

void Button(Display* x, POINT at, bool down)
{
    XTestFakeMotionEvent(x, 0, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(x, 1, down ? True : False, CurrentTime);
    XFlush(x);
}

// Closes a window still open when a step fails.
struct WindowCloser {
    HWND window = nullptr;
    ~WindowCloser()
    {
        if (::IsWindow(window)) ::DestroyWindow(window);
    }
};

CKTMonthPickerWnd* PickerOf(CKTCalendar& calendar)
{
    return dynamic_cast<CKTMonthPickerWnd*>(CWnd::FromHandlePermanent(calendar.GetMonthPicker()));
}

}  // namespace

TEST(KTCalendarOnX, ACaptionPressChoosesAMonthAndEscClosesTheSecondPickerAlone)
{
    XvfbServer server(640, 480);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    const marlevo::testkit::ScopedTimeZone zone("UTC");
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    SetVirtualUtcTime(2027, 3, 10, 12, 0, 0);
    KTRebuildGlobalDataForTest();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    Display* x = server.display();
    {
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_WINDOW + 1)), "parent",
                                    WS_POPUP | WS_VISIBLE, CRect(40, 40, 460, 380), nullptr, 0));
        const HWND parentWindow = parent.GetSafeHwnd();
        const WindowCloser parentCloser{parentWindow};
        // The parent has the X focus before the pop-up opens: a late focus
        // event for it would take the focus from the pop-up and close it.
        ASSERT_TRUE(PumpUntil([&] { return Viewable(x, parentWindow) && HasXFocus(x, parentWindow); }))
            << "the parent is shown and holds the X focus";
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == parentWindow; }));

        auto* calendar = new CKTCalendar;  // a pop-up deletes itself
        ASSERT_TRUE(calendar->Create(WS_POPUP | WS_VISIBLE, CRect(80, 80, 270, 230), &parent, Stage::kCalendarId));
        const HWND popup = calendar->GetSafeHwnd();
        const WindowCloser popupCloser{popup};
        ASSERT_TRUE(calendar->HasShadow()) << "no rounded corners here: a shadow of its own";
        const HWND shadow = ShadowOf(popup);
        ASSERT_NE(nullptr, shadow);
        ASSERT_TRUE(PumpUntil([&] {
            return Viewable(x, popup) && Viewable(x, shadow) && HasXFocus(x, popup) && ::GetFocus() == popup;
        })) << "the pop-up and its shadow are shown, and the pop-up holds the X focus";
        ASSERT_TRUE(calendar->EnsureVisible(CalendarDay(2027, 3, 10)));
        ASSERT_EQ(1, calendar->GetShownMonths());
        ASSERT_EQ(3, calendar->GetFirstMonth());
        // The shadow lies under the pop-up, moved right and down.
        XWindowAttributes shown{}, cast{};
        ASSERT_TRUE(XGetWindowAttributes(x, Window(marlevo::x11::X11WindowOf(popup)), &shown));
        ASSERT_TRUE(XGetWindowAttributes(x, Window(marlevo::x11::X11WindowOf(shadow)), &cast));
        EXPECT_GT(cast.x, shown.x);
        EXPECT_GT(cast.y, shown.y);
        EXPECT_GT(cast.x + cast.width, shown.x + shown.width);
        EXPECT_GT(cast.y + cast.height, shown.y + shown.height);

        // Held on the caption: the month list opens and stays open.
        Button(x, CaptionPoint(*calendar, 0), true);
        ASSERT_TRUE(PumpUntil([&] { return PickerOf(*calendar) != nullptr && Viewable(x, calendar->GetMonthPicker()); }))
            << "the press opens the picker";
        CKTMonthPickerWnd* picker = PickerOf(*calendar);
        const POINT fifth = RowPoint(*picker, 5);
        XTestFakeMotionEvent(x, 0, fifth.x, fifth.y, CurrentTime);
        XFlush(x);
        ASSERT_TRUE(PumpUntil([&] { return PickerOf(*calendar) != nullptr && PickerOf(*calendar)->GetHighlightedRow() == 5; }))
            << "the row under the pointer is highlighted";
        Button(x, fifth, false);
        ASSERT_TRUE(PumpUntil([&] { return calendar->GetMonthPicker() == nullptr; })) << "the release closes the picker";
        ASSERT_TRUE(::IsWindow(popup)) << "choosing a month keeps the pop-up";
        EXPECT_EQ(5, calendar->GetFirstMonth()) << "two rows below March: May";

        // A second press on the caption opens the list again; Esc closes it alone.
        Button(x, CaptionPoint(*calendar, 0), true);
        ASSERT_TRUE(PumpUntil([&] { return PickerOf(*calendar) != nullptr && Viewable(x, calendar->GetMonthPicker()); }))
            << "a second press opens the picker again";
        EXPECT_EQ(popup, ::GetFocus()) << "the picker never takes the focus";
        Key(x, XK_Escape, true);
        Key(x, XK_Escape, false);
        ASSERT_TRUE(PumpUntil([&] { return calendar->GetMonthPicker() == nullptr; })) << "Esc closes the picker";
        Button(x, CaptionPoint(*calendar, 0), false);
        ASSERT_TRUE(PumpUntil([&] { return !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000); }));
        EXPECT_TRUE(::IsWindow(popup)) << "and leaves the pop-up";
        EXPECT_EQ(nullptr, calendar->GetMonthPicker());
        EXPECT_EQ(5, calendar->GetFirstMonth());
        EXPECT_TRUE(Viewable(x, popup));
        ::DestroyWindow(popup);
        EXPECT_FALSE(::IsWindow(shadow)) << "the shadow goes with the pop-up";
    }
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
    KTRebuildGlobalDataForTest();
}

}  // namespace kt_calendar_x11_test
