// Rules every common control keeps: what WM_PRINTCLIENT prints is what the
// screen shows, WM_ENABLE changes the look, WM_SETFONT is kept and answered,
// and a parent that destroys the control while it is being notified ends
// the gesture safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// One control class with what a test needs to create it and give it content. Tests find a row by
// its class name, and one of them keys a map with it, so two rows for the same class would hide
// one another.
struct Kind {
    const char* className;
    DWORD style;
    int width, height;
    std::function<void(HWND)> fill;  // gives the control something to show
};

// Builds the table anew on each call. The press points and out-of-range indexes in the tests below
// depend on the content set here: two tabs, one header item 80 wide and a trackbar at position 30.
std::vector<Kind> Kinds()
{
    return {
        {WC_TABCONTROLA, 0, 200, 80,
         [](HWND control) {
             for (const char* label : {"Alpha", "Beta"}) {
                 TCITEMA item{};
                 item.mask = TCIF_TEXT;
                 item.pszText = const_cast<char*>(label);
                 // Index 9 lies past the end in both passes, so the tabs are appended: Alpha
                 // becomes item 0 and Beta item 1. That makes 2 the first invalid index in the bad
                 // input table.
                 SendMessageA(control, TCM_INSERTITEMA, 9, LPARAM(&item));
             }
         }},
        {TRACKBAR_CLASSA, TBS_AUTOTICKS, 160, 40, [](HWND control) { SendMessageA(control, TBM_SETPOS, TRUE, 30); }},
        {PROGRESS_CLASSA, 0, 160, 18, [](HWND control) { SendMessageA(control, PBM_SETPOS, 45, 0); }},
        {UPDOWN_CLASSA, 0, 17, 30, [](HWND) {}},
        {WC_HEADERA, HDS_BUTTONS, 200, 22,
         [](HWND control) {
             HDITEMA item{};
             item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
             item.pszText = const_cast<char*>("Name");
             // Puts the item's right divider at x 80, the spot the header press in the destruction
             // test aims for.
             item.cxy = 80;
             item.fmt = HDF_STRING | HDF_SORTUP;
             SendMessageA(control, HDM_INSERTITEMA, 0, LPARAM(&item));
         }},
    };
}

// Returns the control's own drawing as one list of colours, row after row, so that == compares
// whole pictures. In a 200 wide control the pixel (3, 2) is element 2 * 200 + 3 = 403. The message
// goes straight to the control, so the result does not wait for a pending paint.
std::vector<uint32_t> Print(HWND control, int width, int height)
{
    PixelCanvas canvas(width, height);
    SendMessageA(control, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(canvas.rgb(x, y));
    return pixels;
}

}  // namespace

TEST(CommonControlRules, PrintedClientEqualsTheScreen)
{
    for (const Kind& kind : Kinds()) {
        HeadlessDesktop desktop(400, 300);
        // Declared after the desktop and therefore destroyed before it: the parent's destructor
        // still has a desktop on which to destroy its window, and the child control goes with that
        // window.
        ControlParent parent(320, 240);
        HWND control = parent.Child(kind.className, kind.style, 20, 30, kind.width, kind.height);
        kind.fill(control);
        EXPECT_TRUE(control_test::PrintEqualsScreen(control)) << kind.className;
    }
}

TEST(CommonControlRules, DisablingChangesTheLookAndEnablingRestoresIt)
{
    for (const Kind& kind : Kinds()) {
        // The names are plain C strings, so one side is made a std::string; otherwise == would
        // compare addresses.
        if (std::string(kind.className) == PROGRESS_CLASSA)
            continue;  // a progress bar looks the same either way
        HeadlessDesktop desktop(400, 300);
        ControlParent parent(320, 240);
        HWND control = parent.Child(kind.className, kind.style, 20, 30, kind.width, kind.height);
        kind.fill(control);
        // This picture serves twice: the disabled look must differ from it and the re-enabled look
        // must equal it, so a control that stays grey fails too.
        const auto enabled = Print(control, kind.width, kind.height);
        EnableWindow(control, FALSE);
        EXPECT_NE(Print(control, kind.width, kind.height), enabled) << kind.className;
        EXPECT_NE(GetUpdateRect(control, nullptr, FALSE), FALSE) << kind.className << ": repaint asked";
        EnableWindow(control, TRUE);
        EXPECT_EQ(Print(control, kind.width, kind.height), enabled) << kind.className;
    }
}

TEST(CommonControlRules, FontsAreKeptAndChangeTheText)
{
    for (const char* className : {WC_TABCONTROLA, WC_HEADERA}) {
        HeadlessDesktop desktop(400, 300);
        ControlParent parent(320, 240);
        const std::vector<Kind> kinds = Kinds();
        // The result is dereferenced without a comparison with end(), so a class named in the loop
        // must have a row in Kinds.
        const Kind kind = *std::find_if(kinds.begin(), kinds.end(),
                                        [&](const Kind& k) { return std::string(k.className) == className; });
        HWND control = parent.Child(kind.className, kind.style, 20, 30, kind.width, kind.height);
        kind.fill(control);
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), 0) << className << ": none set yet";
        const auto before = Print(control, kind.width, kind.height);
        LOGFONTA big{};
        // A negative height asks for 16 units of character height, not cell height. Together with
        // the bold weight it sets the text apart from the default font's.
        big.lfHeight = -16;
        big.lfWeight = FW_BOLD;
        strcpy(big.lfFaceName, "DejaVu Sans");
        HFONT font = CreateFontIndirectA(&big);
        SendMessageA(control, WM_SETFONT, WPARAM(font), TRUE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), font) << className;
        EXPECT_NE(Print(control, kind.width, kind.height), before) << className;
        // WM_SETFONT lends the handle and does not pass on ownership, so the test deletes the font
        // itself, and only after the window using it is gone.
        DestroyWindow(control);
        DeleteObject(font);
    }
}

TEST(CommonControlRules, AParentDestroyingTheControlInItsNotificationEndsTheGestureSafely)
{
    struct Case {
        const char* className;
        DWORD style;
        POINT press;  // client point of the control
        bool onScroll;  // destroy on WM_xSCROLL, else on WM_NOTIFY
    };
    // The points fit the sizes in Kinds: x 150 of 160 is well right of the trackbar's thumb at
    // position 30, y 4 of 30 is in the up-down's upper arrow, and x 78 is two pixels left of the
    // header's divider.
    const Case cases[] = {
        {TRACKBAR_CLASSA, 0, {150, 20}, true},
        {UPDOWN_CLASSA, 0, {8, 4}, false},
        {WC_HEADERA, HDS_BUTTONS, {78, 10}, false},
    };
    for (const Case& c : cases) {
        HeadlessDesktop desktop(400, 300);
        ControlParent parent(320, 240);
        const std::vector<Kind> kinds = Kinds();
        const Kind kind = *std::find_if(kinds.begin(), kinds.end(),
                                        [&](const Kind& k) { return std::string(k.className) == c.className; });
        HWND control = parent.Child(kind.className, c.style, 20, 30, kind.width, kind.height);
        kind.fill(control);
        // Set after the fill, so a notification sent while content is added cannot destroy the
        // control before the press.
        parent.onNotify = [&](const NMHDR&) { DestroyWindow(control); };
        if (c.onScroll) {
            // The trackbar tells its parent with WM_HSCROLL: destroy it from a subclass of the parent.
            static HWND victim;
            // A window procedure must be a plain function pointer, and a lambda converts to one
            // only if it captures nothing. Statics carry the two handles into it instead.
            static WNDPROC original;
            // Both statics are assigned before the subclass is installed, because the new
            // procedure reads them from its first message on.
            victim = control;
            original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent.window(), GWLP_WNDPROC));
            SetWindowLongPtrA(parent.window(), GWLP_WNDPROC,
                              LONG_PTR(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                                  if (message == WM_HSCROLL && IsWindow(victim))
                                      DestroyWindow(victim);
                                  // The message is forwarded even after the control is gone, so
                                  // ControlParent still records and answers it.
                                  return CallWindowProcA(original, window, message, wParam, lParam);
                              }));
        }
        POINT press = c.press;
        // The parent sits at the screen's origin and the control at (20, 30), so the trackbar's
        // (150, 20) becomes (170, 50).
        ClientToScreen(control, &press);
        marlevo::testkit::ClickAt(press);
        PumpUntilIdle();
        // Moving the clock on and pumping again lets a repeat timer left over from the press fire,
        // if there is one, after its window has been destroyed.
        HeadlessDesktop::AdvanceTime(1000);
        PumpUntilIdle();
        EXPECT_FALSE(IsWindow(control)) << c.className;
        // A capture that outlived its window would keep the mouse from other windows.
        EXPECT_EQ(GetCapture(), nullptr) << c.className;
    }
}

// One table of bad input across the controls: each row's message is refused
// with its documented answer and a probe shows that nothing changed.
TEST(CommonControlRules, BadInputIsRefusedWithClearAnswersAndChangesNothing)
{
    HeadlessDesktop desktop(400, 300);
    ControlParent parent(320, 240);
    const std::vector<Kind> kinds = Kinds();
    std::map<std::string, HWND> controls;
    int id = 100;
    for (const Kind& kind : kinds) {
        controls[kind.className] = parent.Child(kind.className, kind.style, 10, 10, kind.width, kind.height, id++);
        kind.fill(controls[kind.className]);
    }
    // Created directly because Child would add WS_CHILD and WS_VISIBLE, while a tooltip is a popup
    // owned by the parent.
    controls[TOOLTIPS_CLASSA] = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0,
                                                parent.window(), nullptr, nullptr, nullptr);
    controls[WC_IPADDRESSA] = parent.Child(WC_IPADDRESSA, 0, 10, 150, 150, 22, id++, "1.2.3.4");
    TCITEMA tabItem{};
    tabItem.mask = TCIF_TEXT;
    tabItem.pszText = const_cast<char*>("x");
    HDITEMA headerItem{};
    headerItem.mask = HDI_WIDTH;
    headerItem.cxy = 1;
    TOOLINFOA shortInfo{};
    // One byte less than the oldest layout of the record, so no version of it fits.
    shortInfo.cbSize = TTTOOLINFOA_V1_SIZE - 1;
    shortInfo.hwnd = parent.window();
    // The record itself is well formed; its row passes a count of 0 in wParam, and that is what
    // must be refused.
    UDACCEL accel{0, 1};
    struct Row {
        const char* why;
        const char* className;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
        UINT probe;  // a message whose answer must not change
    };
    // The rows share the controls and run in order without a reset, so a row must leave its
    // control fit for the next. The class name has to be a key of controls, since operator[] would
    // add a null window for an unknown one.
    const Row rows[] = {
        {"tab: select -1", WC_TABCONTROLA, TCM_SETCURSEL, WPARAM(-1), 0, -1, TCM_GETCURSEL},
        {"tab: item past the end", WC_TABCONTROLA, TCM_SETITEMA, 2, LPARAM(&tabItem), FALSE, TCM_GETITEMCOUNT},
        {"header: delete -1", WC_HEADERA, HDM_DELETEITEM, WPARAM(-1), 0, FALSE, HDM_GETITEMCOUNT},
        {"header: set past the end", WC_HEADERA, HDM_SETITEMA, 1, LPARAM(&headerItem), FALSE, HDM_GETITEMCOUNT},
        {"trackbar: tick -1", TRACKBAR_CLASSA, TBM_GETTICPOS, WPARAM(-1), 0, -1, TBM_GETNUMTICS},
        {"trackbar: tick past the table", TRACKBAR_CLASSA, TBM_GETTIC, 100, 0, -1, TBM_GETNUMTICS},
        {"trackbar: frequency 0", TRACKBAR_CLASSA, TBM_SETTICFREQ, 0, 0, 0, TBM_GETPOS},
        {"trackbar: frequency -5", TRACKBAR_CLASSA, TBM_SETTICFREQ, WPARAM(-5), 0, 0, TBM_GETPOS},
        {"trackbar: reversed range", TRACKBAR_CLASSA, TBM_SETRANGE, TRUE, MAKELPARAM(50, 10), 0, TBM_GETRANGEMAX},
        {"progress: reversed range", PROGRESS_CLASSA, PBM_SETRANGE32, 80, 20, 0, PBM_GETPOS},
        {"up-down: no acceleration", UPDOWN_CLASSA, UDM_SETACCEL, 0, LPARAM(&accel), FALSE, UDM_GETACCEL},
        {"up-down: base 8", UPDOWN_CLASSA, UDM_SETBASE, 8, 0, 0, UDM_GETBASE},
        {"tooltip: short record", TOOLTIPS_CLASSA, TTM_ADDTOOLA, 0, LPARAM(&shortInfo), FALSE, TTM_GETTOOLCOUNT},
        {"tooltip: no record", TOOLTIPS_CLASSA, TTM_ADDTOOLA, 0, 0, FALSE, TTM_GETTOOLCOUNT},
        {"tooltip: enumerate past the end", TOOLTIPS_CLASSA, TTM_ENUMTOOLSA, 5, LPARAM(&shortInfo), FALSE,
         TTM_GETTOOLCOUNT},
        {"ip: fifth field", WC_IPADDRESSA, IPM_SETRANGE, 4, MAKEIPRANGE(0, 9), FALSE, IPM_GETADDRESS},
        {"ip: reversed range", WC_IPADDRESSA, IPM_SETRANGE, 0, MAKEIPRANGE(9, 1), FALSE, IPM_GETADDRESS},
    };
    for (const Row& row : rows) {
        HWND control = controls[row.className];
        // Probes go out with zero parameters, so only their return value is compared. For
        // IPM_GETADDRESS that is the number of filled fields and not the address, which is why the
        // text is read after the loop.
        const LRESULT before = SendMessageA(control, row.probe, 0, 0);
        EXPECT_EQ(SendMessageA(control, row.message, row.wParam, row.lParam), row.answer) << row.why;
        EXPECT_EQ(SendMessageA(control, row.probe, 0, 0), before) << row.why << ": nothing changed";
    }
    char text[32] = {};
    GetWindowTextA(controls[WC_IPADDRESSA], text, sizeof text);
    EXPECT_STREQ(text, "1.2.3.4");
    DestroyWindow(controls[TOOLTIPS_CLASSA]);
}

TEST(CommonControlRules, DrawingSwitchedOffRepaintsNothingUntilSwitchedOn)
{
    for (const Kind& kind : Kinds()) {
        HeadlessDesktop desktop(400, 300);
        ControlParent parent(320, 240);
        HWND control = parent.Child(kind.className, kind.style, 20, 30, kind.width, kind.height);
        PumpUntilIdle();
        // Switched off before the fill and the disabling, so that neither of them may leave an
        // update region behind.
        SendMessageA(control, WM_SETREDRAW, FALSE, 0);
        kind.fill(control);
        EnableWindow(control, FALSE);
        EXPECT_FALSE(GetUpdateRect(control, nullptr, FALSE)) << kind.className << ": nothing to repaint while off";
        SendMessageA(control, WM_SETREDRAW, TRUE, 0);
        // Switching drawing on does not by itself bring the missed changes to the screen, so a
        // repaint is forced. The control is still disabled here, and that is the look compared
        // next.
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(control_test::PrintEqualsScreen(control)) << kind.className << ": shown once on";
    }
}
