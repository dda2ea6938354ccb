/*
 * Drives the menu bar of a frame window with injected keys, mouse moves and clicks on a headless
 * desktop, then checks what the window was told, what was drawn and what was chosen. Most tests
 * call Watch first, inject their input and let PumpUntilIdle dispatch it, with the menu loop
 * running inside that call. The handler set by Watch turns menu messages into the lists popups,
 * selected and commands, which are compared afterwards. Input that depends on what is already on
 * screen is passed to Watch as steps, which run while the loop waits. Scripts end with a choice,
 * an Escape or a click outside, so that the loop ends too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::ClickAt;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectKey;
using marlevo::user::InjectMouseMove;
using Sequence = std::vector<std::string>;

namespace {

enum : UINT { kOpen = 101, kSave = 102, kUndo = 201, kRedo = 202, kStatus = 301 };

// A frame at (20, 20) with the bar File (Open, Save), Edit (Undo, Redo), View (Status).
class MenuBar : public ::testing::Test {
protected:
    // The window class comes from MessageSpy, so the frame's messages reach spy, and the title
    // "frame" is the name they carry there, as in "frame:WM_COMMAND". Clearing spy after the first
    // pump keeps the messages of creating and showing the window out of what the tests count.
    void SetUp() override
    {
        file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, kOpen, "&Open");
        AppendMenuA(file, MF_STRING, kSave, "&Save");
        edit = CreatePopupMenu();
        AppendMenuA(edit, MF_STRING, kUndo, "&Undo");
        AppendMenuA(edit, MF_STRING, kRedo, "&Redo");
        view = CreatePopupMenu();
        AppendMenuA(view, MF_STRING, kStatus, "S&tatus");
        bar = CreateMenu();
        AppendMenuA(bar, MF_POPUP, UINT_PTR(file), "&File");
        AppendMenuA(bar, MF_POPUP, UINT_PTR(edit), "&Edit");
        AppendMenuA(bar, MF_POPUP, UINT_PTR(view), "&View");
        frame = CreateWindowExA(0, MessageSpy::ClassName(), "frame", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, nullptr,
                                bar, nullptr, nullptr);
        ShowWindow(frame, SW_SHOW);
        PumpUntilIdle();
        spy.Clear();
    }
    void TearDown() override
    {
        spy.SetHandler(nullptr);  // handlers may hold the test body's locals
        // Destroying the window also destroys the bar assigned to it and the popups attached to
        // that bar, so the four menu handles are not freed separately.
        DestroyWindow(frame);
    }

    // Records which popups open and which commands arrive, and runs the next
    // of `steps` each time the loop waits for input.
    void Watch(std::vector<std::function<void()>> steps = {})
    {
        // The handler keeps its own copy of `steps`, so the caller's list may be gone when they
        // run. It returns false in every case, which leaves the menu messages to their default
        // handling.
        spy.SetHandler([this, steps](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_INITMENUPOPUP)
                popups.push_back(Name(reinterpret_cast<HMENU>(wParam)));
            if (message == WM_UNINITMENUPOPUP)
                popups.push_back("-" + Name(reinterpret_cast<HMENU>(wParam)));
            if (message == WM_COMMAND)
                commands.push_back(LOWORD(wParam));
            // A high word of 0xFFFF reports that the menu was closed, not a selection. For an item
            // that opens a popup the low word is its position, so the name comes from the submenu
            // there; for other items it is the command, recorded as text such as "201".
            if (message == WM_MENUSELECT && HIWORD(wParam) != 0xFFFF)
                selected.push_back((HIWORD(wParam) & MF_POPUP) ? Name(GetSubMenu(reinterpret_cast<HMENU>(lParam), LOWORD(wParam)))
                                                               : std::to_string(LOWORD(wParam)));
            // WM_ENTERIDLE comes when the menu loop has run out of input, so a step sees the
            // result of everything injected before it. The index moves on before the step runs, so
            // each step runs once; further idle messages do nothing.
            if (message == WM_ENTERIDLE && step < steps.size())
                steps[step++]();
            return false;
        });
    }
    std::string Name(HMENU menu) const
    {
        // An unexpected handle becomes "?", which shows up as a mismatch in the compared list.
        return menu == file ? "file" : menu == edit ? "edit" : menu == view ? "view" : "?";
    }
    static void AltAlone()
    {
        // It is the release that enters the menu, provided nothing else happened since the press,
        // so the two must follow each other directly.
        InjectKey(VK_MENU, true);
        InjectKey(VK_MENU, false);
    }
    // The middle of the menu line, `x` pixels into the bar.
    POINT OnBar(int x) const
    {
        RECT r;
        GetWindowRect(frame, &r);
        // Skips the 8-pixel border and the 23-pixel caption, then goes 10 pixels down into the
        // 20-pixel menu line. With the frame at (20, 20), OnBar(5) is (33, 61).
        return POINT{r.left + 8 + x, r.top + 8 + 23 + 10};
    }
    static HWND OpenPopup()
    {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM out) -> BOOL {
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            // "#32768" is the window class of popup menus. The enumeration goes on after a match,
            // so the last visible one would win; the menus here are one level deep. Null means
            // that no popup is showing.
            if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(window))
                *reinterpret_cast<HWND*>(out) = window;
            return TRUE;
        }, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Declared before spy, so the desktop is constructed first and is still there when spy is
    // destroyed. The size leaves free space around the frame, which covers 20 to 320 across and 20
    // to 220 down.
    HeadlessDesktop desktop{640, 480};
    MessageSpy spy;
    HMENU bar = nullptr, file = nullptr, edit = nullptr, view = nullptr;
    HWND frame = nullptr;
    std::vector<std::string> popups;
    std::vector<std::string> selected;
    std::vector<UINT> commands;
    // Index of the next step for Watch. Watch does not reset it, so a second call in the same test
    // would carry on from the old position.
    size_t step = 0;
};

// The filter for comparing the order of a whole menu session; painting, mouse and key messages
// stay out of the comparison.
const std::vector<UINT> kLoopMessages = {WM_SYSCOMMAND, WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                         WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND};

}  // namespace

TEST_F(MenuBar, AltAloneSelectsTheBarThenArrowsWalkItAndEnterChooses)
{
    Watch();
    AltAlone();
    PressKey(VK_RIGHT);   // Edit
    PressKey(VK_DOWN);    // drops Edit, Undo selected
    PressKey(VK_DOWN);    // Redo
    PressKey(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(selected, (std::vector<std::string>{"file", "edit", std::to_string(kUndo), std::to_string(kRedo)}));
    EXPECT_EQ(popups, (std::vector<std::string>{"edit", "-edit"}));
    EXPECT_EQ(commands, std::vector<UINT>{kRedo});
    // The command arrives after WM_EXITMENULOOP, so the window handles it with the menu already
    // gone. WM_INITMENU comes once for the bar, before the popup's own WM_INITMENUPOPUP.
    EXPECT_EQ(spy.Take(kLoopMessages),
              (Sequence{"frame:WM_SYSCOMMAND", "frame:WM_ENTERMENULOOP", "frame:WM_INITMENU", "frame:WM_INITMENUPOPUP",
                        "frame:WM_UNINITMENUPOPUP", "frame:WM_EXITMENULOOP", "frame:WM_COMMAND"}));
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, 0u) << "the bar item is drawn normal again";
}

TEST_F(MenuBar, AltWithAMnemonicDropsThatMenuAndItsMnemonicsChoose)
{
    Watch();
    InjectKey(VK_MENU, true);
    // Sent while Alt is still down, which makes F a mnemonic of the bar. The later S comes without
    // Alt and is looked up in the open File popup.
    PressKey('F');
    InjectKey(VK_MENU, false);
    PressKey('S');
    PumpUntilIdle();
    EXPECT_EQ(popups, (std::vector<std::string>{"file", "-file"}));
    EXPECT_EQ(commands, std::vector<UINT>{kSave});
}

TEST_F(MenuBar, F10EntersTheBarLikeAlt)
{
    Watch();
    PressKey(VK_F10);
    PressKey(VK_LEFT);    // wraps to View
    PressKey(VK_RETURN);  // drops it
    PressKey(VK_RETURN);  // Status
    PumpUntilIdle();
    EXPECT_EQ(popups, (std::vector<std::string>{"view", "-view"}));
    EXPECT_EQ(commands, std::vector<UINT>{kStatus});
}

TEST_F(MenuBar, EscapeStepsBackToTheBarThenLeaves)
{
    Watch();
    AltAlone();
    PressKey(VK_DOWN);    // drops File
    PressKey(VK_ESCAPE);  // back on the bar, File still selected
    PressKey(VK_RIGHT);   // Edit, not dropped
    PressKey(VK_ESCAPE);  // leaves
    PumpUntilIdle();
    EXPECT_EQ(popups, (std::vector<std::string>{"file", "-file"}));
    // File appears once: going back from the popup to the bar does not announce it again. The last
    // entry, "edit", has no counterpart in popups, because after the Escape the arrows move the
    // selection without dropping anything.
    EXPECT_EQ(selected, (std::vector<std::string>{"file", std::to_string(kOpen), "edit"}));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(spy.Count("frame", WM_EXITMENULOOP), 1);
}

TEST_F(MenuBar, ArrowsAcrossTheBarCarryTheOpenPopupAlong)
{
    Watch();
    InjectKey(VK_MENU, true);
    PressKey('E');
    InjectKey(VK_MENU, false);
    PressKey(VK_RIGHT);   // View dropped
    PressKey(VK_RIGHT);   // wraps to File
    PressKey(VK_LEFT);    // back to View
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    PumpUntilIdle();
    // Each move closes the old popup before the next one opens, so openings and closings
    // alternate. The first Escape gives the last "-view" and the second leaves the bar.
    EXPECT_EQ(popups, (std::vector<std::string>{"edit", "-edit", "view", "-view", "file", "-file", "view", "-view"}));
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuBar, AnUnknownMnemonicIsOfferedToTheWindow)
{
    WPARAM asked = 0;
    // Takes the place of Watch, because WM_MENUCHAR needs an answer: returning true makes `result`
    // count. Closings are not recorded here, so the expected list holds "view" without "-view".
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message == WM_INITMENUPOPUP)
            popups.push_back(Name(reinterpret_cast<HMENU>(wParam)));
        if (message == WM_MENUCHAR) {
            asked = wParam;
            // The low word is the item's position counted from zero, the high word the action,
            // where 2 is MNC_EXECUTE.
            result = MAKELRESULT(2, 2);  // execute the third item: View
            // Queued for after the answer: the first Escape closes the View popup, the second
            // leaves the bar.
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
            return true;
        }
        return false;
    });
    InjectKey(VK_MENU, true);
    PressKey('Q');
    InjectKey(VK_MENU, false);
    PumpUntilIdle();
    EXPECT_EQ(LOWORD(asked), WPARAM('q'));
    EXPECT_EQ(HIWORD(asked), 0u) << "asked about the bar, not a popup";
    EXPECT_EQ(popups, std::vector<std::string>{"view"});
}

TEST_F(MenuBar, AClickDropsAMenuThePointerCarriesItAndAClickChooses)
{
    // The pointer slides along the bar while File is open, to the right end
    // where View is; then the first item of the open popup is clicked.
    Watch({[this] {
               // Moves in 14 small steps, so that the pointer passes over Edit on its way and does
               // not jump from File to View.
               for (int x = 20; x <= 150; x += 10)
                   InjectMouseMove(OnBar(x));
           },
           [] {
               RECT popup{};
               // Looked up inside the step, because the popup window does not exist until the loop
               // has opened it.
               GetWindowRect(OpenPopup(), &popup);
               ClickAt(POINT{popup.left + 20, popup.top + 12});
           }});
    ClickAt(OnBar(5));
    PumpUntilIdle();
    EXPECT_EQ(popups, (std::vector<std::string>{"file", "-file", "edit", "-edit", "view", "-view"}));
    EXPECT_EQ(commands, std::vector<UINT>{kStatus});
}

TEST_F(MenuBar, AClickOutsideLeavesTheMenu)
{
    // The point lies on the 640 by 480 desktop but beyond the frame and its popups. It is clicked
    // from a step, so the File popup is already open by then.
    Watch({[] { ClickAt(POINT{600, 400}); }});
    ClickAt(OnBar(5));
    PumpUntilIdle();
    EXPECT_EQ(popups, (std::vector<std::string>{"file", "-file"}));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBar, TheSelectedBarItemIsDrawnHighlighted)
{
    COLORREF seen = 0;
    Watch({[&] {
        // The highlight lasts only as long as the bar is selected, so the pixel is read from
        // inside the loop; the Escape then lets the pump return.
        seen = HeadlessDesktop::Pixel(OnBar(3).x, OnBar(3).y);
        PressKey(VK_ESCAPE);
    }});
    const COLORREF before = HeadlessDesktop::Pixel(OnBar(3).x, OnBar(3).y);
    AltAlone();
    PumpUntilIdle();
    EXPECT_EQ(before, GetSysColor(COLOR_MENU));
    EXPECT_EQ(seen, GetSysColor(COLOR_HIGHLIGHT));
    PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(OnBar(3).x, OnBar(3).y), GetSysColor(COLOR_MENU));
}

TEST_F(MenuBar, AltInAChildOpensTheMenusOfItsFrame)
{
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame);
    SetFocus(child);
    Watch();
    spy.Clear();
    AltAlone();
    PressKey(VK_RETURN);  // drops File with Open selected
    PressKey(VK_RETURN);  // Open
    PumpUntilIdle();
    EXPECT_EQ(commands, std::vector<UINT>{kOpen});
    // The key goes to the focused child, whose default handling turns it into WM_SYSCOMMAND. The
    // child has no menu bar, so the command is passed up to the frame, and the loop starts there.
    EXPECT_EQ(spy.Take({WM_SYSKEYUP, WM_SYSCOMMAND, WM_ENTERMENULOOP}),
              (Sequence{"child:WM_SYSKEYUP", "child:WM_SYSCOMMAND", "frame:WM_SYSCOMMAND", "frame:WM_ENTERMENULOOP"}));
}

TEST_F(MenuBar, ABarTooLongForItsFrameWrapsOntoMoreLinesAndStillWorks)
{
    RECT client;
    GetClientRect(frame, &client);
    const int oneLine = client.bottom;
    // Window height less two borders, the caption and one menu line: 200 - 16 - 23 - 20 = 141.
    EXPECT_EQ(oneLine, 200 - 2 * 8 - 23 - 20);
    for (const char* title : {"&Tools", "&Debug", "&Analyze", "E&xtensions", "&Window"})
        AppendMenuA(bar, MF_STRING, 400, title);
    AppendMenuA(bar, MF_STRING, 403, "&Help");  // a command right on the bar
    GetClientRect(frame, &client);
    EXPECT_EQ(client.bottom, oneLine) << "the frame follows when the bar is drawn again";
    DrawMenuBar(frame);
    GetClientRect(frame, &client);
    const int extra = oneLine - client.bottom;
    EXPECT_GT(extra, 0);
    EXPECT_EQ(extra % 20, 0) << "whole menu lines";
    RECT window;
    GetWindowRect(frame, &window);
    // The middle of the last line. If the bar grew by one line, extra is 20 and the point is 30
    // pixels below the top of the bar, inside the second line.
    const POINT lastLine{window.left + 8 + 5, window.top + 8 + 23 + extra + 10};
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(lastLine.x, lastLine.y)), HTMENU);

    Watch();
    InjectKey(VK_MENU, true);
    PressKey('H');
    InjectKey(VK_MENU, false);
    PumpUntilIdle();
    EXPECT_EQ(commands, std::vector<UINT>{403}) << "a command on the bar is chosen at once";
    EXPECT_TRUE(popups.empty());

    // Only the width changes, so any difference in client height comes from the bar being laid out
    // again.
    SetWindowPos(frame, nullptr, 0, 0, 1000, 200, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(frame, &client);
    EXPECT_EQ(client.bottom, oneLine) << "wide enough again: one line";
}

TEST_F(MenuBar, RandomKeysAndClicksAlwaysLeaveTheMenuClosedAndClean)
{
    // Scripts of arrows, Enter, Esc, letters and clicks on the bar, on open
    // popups and in the client area, each ended by enough Esc presses.
    std::mt19937 random(20261212);
    // One byte per key, so `sizeof keys` below is also the number of keys.
    const BYTE keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE, 'F', 'E', 'V', 'S', 'Q'};
    RECT window;
    GetWindowRect(frame, &window);
    Watch();
    for (int round = 0; round < 40; ++round) {
        HeadlessDesktop::AdvanceTime(1000);
        AltAlone();
        for (int event = 0; event < 30; ++event) {
            // Six in ten events are keys, two are clicks on the bar and two are clicks below it.
            // Using the generator's raw output with % keeps the scripts the same under every
            // standard library, which the distribution classes would not.
            const unsigned pick = random() % 10;
            if (pick < 6) {
                PressKey(keys[random() % (sizeof keys)]);
            } else if (pick < 8) {
                ClickAt(OnBar(int(random() % 200)));
            } else {
                // Below the bar: over a popup when one is open, else the client area.
                ClickAt(POINT{window.left + 10 + int(random() % 200), window.top + 8 + 23 + 20 + 5 + int(random() % 60)});
            }
            HeadlessDesktop::AdvanceTime(600);  // no double clicks
        }
        // An open popup needs two presses, one for the popup and one for the bar; the others find
        // nothing to close.
        for (int escape = 0; escape < 4; ++escape)
            PressKey(VK_ESCAPE);
        PumpUntilIdle();
        // Fatal checks, so the test stops at the first bad round and does not run the next script
        // on a menu left open.
        ASSERT_EQ(GetCapture(), nullptr) << "round " << round;
        ASSERT_EQ(OpenPopup(), nullptr) << "round " << round;
        for (int item = 0; item < GetMenuItemCount(bar); ++item)
            ASSERT_EQ(GetMenuState(bar, UINT(item), MF_BYPOSITION) & MF_HILITE, 0u) << "round " << round;
    }
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_GT(popups.size(), 40u) << "the scripts did open popups";
    EXPECT_FALSE(commands.empty()) << "and chose commands";
}

TEST_F(MenuBar, AltOrF10CountOnlyAloneWithNothingElsePressedOrHeld)
{
    Watch();
    InjectKey(VK_CONTROL, true);  // held through the F10
    PressKey(VK_F10);
    InjectKey(VK_CONTROL, false);
    InjectKey(VK_MENU, true);
    PressKey(VK_SHIFT);  // another key in between
    InjectKey(VK_MENU, false);
    RECT window;
    GetWindowRect(frame, &window);
    InjectKey(VK_MENU, true);
    ClickAt(POINT{window.left + 60, window.bottom - 40});  // a click in between, taken by no default handling
    InjectKey(VK_MENU, false);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_ENTERMENULOOP), 0);
    // The counterpart to the three refused attempts: the same kind of input without a disturbance
    // does enter the loop, so the zero above is not just input that never arrived.
    AltAlone();
    PressKey(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_ENTERMENULOOP), 1) << "alone it still does";
}
