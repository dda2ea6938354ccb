// The dialogs on a small screen (800 x 600 and 640 x 480) with too much in
// them: each lies on the work area, each of its buttons can be reached by
// the mouse and the keyboard, each overfull list shows its last row by the
// scroll bar, the wheel and the keys, and Esc (or Close) leaves its modal
// loop. The windows show on a private X server of the screen's size as
// well, where each must lie on the X screen. Each case prints one line of
// what it found.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <afx.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/controls/ListBox.h"
#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/Reachability.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/dialogs/KTFindReplaceDialogThemed.h"
#include "toolkit/dialogs/KTMessageBox.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"

// Opens each dialog on every small screen and checks that a person could use it and get out of it.
// SetUp builds a headless desktop and, where one starts, an X server of the same size, then an
// owner window that fills the screen. A modal case hands RunModalAndLeave one function that runs
// the dialog and one that looks at it while it is up; the find and replace case pumps messages
// itself. The findings gather in a Seen record, which is printed first and then judged by
// ExpectReachable, so a failing case still prints its line.
HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::ModalExit;
using marlevo::testkit::SmallScreen;

// What a person met in one window, and how its loop was left.
struct Seen {
    marlevo::testkit::WindowReach window;
    // The starting value is not one that ExpectReachable accepts, so a record whose exit was never
    // filled in fails.
    ModalExit exit = ModalExit::NeverIdle;
};

// The private X server the windows show on, when one can start.
marlevo::testing::XvfbServer* g_server = nullptr;

// The window's X window lies on the X screen.
bool OnTheXScreen(HWND window)
{
    // Without an X server there is nothing to compare, and the case rests on the headless checks
    // alone.
    if (g_server == nullptr) return true;
    // Pending window requests must reach the server before the geometry is asked for; otherwise
    // the answer could describe an earlier position.
    marlevo::x11::FlushX11Display();
    const Window x = Window(marlevo::x11::X11WindowOf(window));
    // A window that has no X window counts as a failure, since it would not be visible at all.
    if (x == 0) return false;
    Window root = 0, child = 0;
    int left = 0, top = 0, rootX = 0, rootY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    Display* display = g_server->display();
    if (!XGetGeometry(display, x, &root, &left, &top, &width, &height, &border, &depth)) return false;
    // XGetGeometry gives a position relative to the parent window, so the window's own origin is
    // translated to the root to get screen coordinates.
    XTranslateCoordinates(display, x, root, 0, 0, &rootX, &rootY, &child);
    const Screen* screen = DefaultScreenOfDisplay(display);
    // Touching the edge is allowed: on an 800 pixel wide screen a window 800 wide passes at 0 and
    // fails at 1. The unsigned sizes are cast to int so that the sums stay signed.
    return rootX >= 0 && rootY >= 0 && rootX + int(width) <= WidthOfScreen(screen) &&
           rootY + int(height) <= HeightOfScreen(screen);
}

// Looks at one window while it is up. The X finding is appended after the assignment, which
// replaces the whole record and would wipe an earlier entry.
void Look(HWND window, Seen& seen)
{
    seen.window = marlevo::testkit::LookAtWindow(window);
    if (!OnTheXScreen(window)) seen.window.reach.unreachable.push_back("the X window leaves the X screen");
}

// The screen name gets " on Xvfb" added when the server is there, so the printed line tells
// whether the X check took part.
void Print(const char* window, const SmallScreen& screen, const Seen& seen)
{
    const std::string where = std::string(screen.name) + (g_server != nullptr ? " on Xvfb" : "");
    marlevo::testkit::PrintReachLine(window, where.c_str(), seen.window, marlevo::testkit::ModalExitName(seen.exit));
}

void ExpectReachable(const Seen& seen, bool needsList)
{
    EXPECT_TRUE(seen.window.reach.Reachable()) << seen.window.reach.Describe();
    // A window in which no button was found would otherwise pass, as there would be nothing out of
    // reach.
    EXPECT_GT(seen.window.reach.buttons, 0);
    // The same guard for lists: with none found, the check of their last rows would have nothing
    // to test.
    if (needsList) EXPECT_GT(seen.window.lists, 0u) << "the oversized list";
    EXPECT_TRUE(seen.window.ListsReachable()) << "a list's last row by the scroll bar, the wheel and the keys";
    // Close is accepted here as well as Esc. The cases that insist on Esc check that themselves.
    EXPECT_TRUE(seen.exit == ModalExit::Escape || seen.exit == ModalExit::Close)
        << "left by " << marlevo::testkit::ModalExitName(seen.exit);
}

// Sets itself as the message box answerer for as long as it lives, and takes itself off again when
// it goes out of scope.
class KeepBoxesOpen : public MessageBoxAnswerer {
public:
    KeepBoxesOpen() { SetMessageBoxAnswerer(this); }
    ~KeepBoxesOpen() override { SetMessageBoxAnswerer(nullptr); }
    // A copy would clear the answerer in its destructor while the first object still relied on it.
    KeepBoxesOpen(const KeepBoxesOpen&) = delete;
    KeepBoxesOpen& operator=(const KeepBoxesOpen&) = delete;
    // Shift on its own neither picks a button nor closes a box, so the box stays up to be looked
    // at and is left by RunModalAndLeave.
    MessageBoxAnswer Answer(HWND, const PresentedMessageBox&) override { return MessageBoxAnswer{0, VK_SHIFT}; }
};

class SmallScreenDialogsTest : public ::testing::TestWithParam<SmallScreen> {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(GetParam().width, GetParam().height);
        server = std::make_unique<marlevo::testing::XvfbServer>(GetParam().width, GetParam().height);
        // Set only when the server started and the display connection opened. A machine without an
        // X server still runs each case, without the X check.
        if (server->problem().empty() && marlevo::x11::StartX11Display(server->name().c_str()))
            g_server = server.get();
        // The message loops run on the current thread object, so one is made if the process has
        // none yet.
        if (AfxGetThread() == nullptr) thread = std::make_unique<CWinThread>();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, GetParam().width, GetParam().height), nullptr, 0));
    }
    // Takes things down in reverse: the owner window while its desktop still exists, then the
    // display connection, then the server it was connected to. Clearing g_server keeps the next
    // case from using a server that is gone.
    void TearDown() override
    {
        owner.DestroyWindow();
        marlevo::user::ResetInputState();
        if (g_server != nullptr) marlevo::x11::StopX11Display();
        g_server = nullptr;
        server.reset();
        thread.reset();
        desktop.reset();
        AfxSetResourceHandle(m_previous);
    }
    // The record holds pointers and not copies, so the text must outlive the box.
    DAVI_MSGBOXPARAMS Params(UINT style, LPCSTR text)
    {
        DAVI_MSGBOXPARAMS params;
        // Comes before the assignments, since it fills the whole record with its starting values.
        InitMessageBoxParams(&params);
        params.hwndOwner = owner.GetSafeHwnd();
        params.lpszText = text;
        params.lpszCaption = "Outputs";
        params.dwStyle = style;
        return params;
    }

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> desktop;
    std::unique_ptr<marlevo::testing::XvfbServer> server;
    std::unique_ptr<CWinThread> thread;
    CWnd owner;

private:
    HINSTANCE m_previous = nullptr;
};

// Message boxes: a text of 100,000 characters, a word of 3,000, a header
// of 500 characters and four wide buttons.
TEST_P(SmallScreenDialogsTest, MessageBoxes)
{
    // Each line carries its own offset: the first is "Output 0 stopped." with 18 characters
    // including the line break, so the second says 18. The loop stops once the length has reached
    // 100,000, up to one line over.
    std::string tall;
    while (tall.size() < 100000) tall += "Output " + std::to_string(tall.size()) + " stopped.\n";
    // One word without a space, so there is no word boundary at which to wrap it.
    const std::string word(3000, 'w');
    const std::string header(500, 'H');
    // Grows from 8 characters by 28 at a time, so seven rounds give 204.
    std::string label = "Continue";
    while (label.size() < 200) label += " and keep the output running";
    struct Row {
        const char* name;
        const std::string* text;
        bool header;
        bool wideButtons;
        // Whether a list must be found. Only the very long text is expected to be shown in one.
        bool list;
    } rows[] = {
        {"message box, 100,000 characters", &tall, false, false, true},
        {"message box, a 3,000-character word", &word, false, false, false},
        {"message box, 500-character header, four wide buttons", &word, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DAVI_MSGBOXPARAMS params = Params(MB_OKCANCEL, row.text->c_str());
        if (row.header) params.lpszHeader = header.c_str();
        // The flag is part of the loop condition, so a row without wide buttons leaves the custom
        // buttons as they were initialised. With it the ids run from 100 to 103.
        for (int i = 0; row.wideButtons && i < 4; ++i) {
            params.nCustomButtonIds[i] = 100 + i;
            params.lpszCustomButtons[i] = label.c_str();
        }
        Seen seen;
        int result = 0;
        // Must be in place before the box opens and stay until it has closed; each row gets a
        // fresh one.
        KeepBoxesOpen person;
        // The first function blocks inside the box's modal loop. The second is called with the
        // box's window during that time, and the box is then left, which lets the first one return
        // and set the result.
        seen.exit = marlevo::testkit::RunModalAndLeave([&] { result = DoThemedMessageBox(&params); },
                                                       [&](HWND box) { Look(box, seen); });
        Print(row.name, GetParam(), seen);
        ExpectReachable(seen, row.list);
        // Esc and Close both count as Cancel, also for the row with its own four buttons.
        EXPECT_EQ(result, IDCANCEL);
    }
}

// The colour dialog, modal over the owner.
TEST_P(SmallScreenDialogsTest, ColourDialog)
{
    CKTColorDialog dialog(RGB(10, 20, 30), 0, &owner);
    Seen seen;
    INT_PTR result = 0;
    seen.exit = marlevo::testkit::RunModalAndLeave([&] { result = dialog.DoModal(); },
                                                   [&](HWND window) { Look(window, seen); });
    Print("colour dialog", GetParam(), seen);
    ExpectReachable(seen, false);
    // Stricter than ExpectReachable, which would also accept Close.
    EXPECT_EQ(seen.exit, ModalExit::Escape) << "Esc closes it, wherever the focus is in its pages";
    EXPECT_EQ(result, IDCANCEL);
}

// A themed dialog of a list of 2,000 rows, modal.
TEST_P(SmallScreenDialogsTest, ThemedDialogWithALongList)
{
    class ListDialog : public CKTDialog {
    public:
        explicit ListDialog(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
        BOOL OnInitDialog() override
        {
            const BOOL result = CKTDialog::OnInitDialog();
            // The controls exist by now, so the rows can be added. The list box keeps its own copy
            // of each string, which is why a temporary is enough.
            for (int row = 0; row < 2000; ++row)
                SendDlgItemMessage(300, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Service " + std::to_string(row)).c_str()));
            return result;
        }
        INT_PTR Run(CWnd* parent)
        {
            // The dialog reads the template through this pointer when DoModal creates the window,
            // so the bytes live in a member as long as the dialog does.
            InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), parent);
            return DoModal();
        }

    private:
        std::vector<BYTE> m_bytes;
    };
    // Positions are in dialog units. The list is 100 units high, far too low for 2,000 rows, so
    // its last row can only be seen by scrolling.
    const std::vector<BYTE> bytes = dlgtest::MakeTemplate(
        {{"ListBox", 300, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, {7, 7, 187, 107}},
         {"Button", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {80, 115, 130, 129}, "OK"},
         {"Button", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {135, 115, 185, 129}, "Cancel"}},
        RECT{0, 0, 195, 140}, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    ListDialog dialog(bytes);
    Seen seen;
    INT_PTR result = 0;
    seen.exit = marlevo::testkit::RunModalAndLeave([&] { result = dialog.Run(&owner); },
                                                   [&](HWND window) { Look(window, seen); });
    Print("themed dialog, 2,000 rows", GetParam(), seen);
    ExpectReachable(seen, true);
    EXPECT_EQ(result, IDCANCEL);
}

// A themed dialog whose template is larger than either screen (about 1,050
// x 810 pixels): it takes the work area, its OK and Cancel at the far
// corner and its last control come into view by the scroll bars, the
// wheel and Tab, and Esc leaves it.
TEST_P(SmallScreenDialogsTest, ThemedDialogLargerThanTheScreen)
{
    class LargeDialog : public CKTDialog {
    public:
        explicit LargeDialog(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
        INT_PTR Run(CWnd* parent)
        {
            InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), parent);
            return DoModal();
        }

    private:
        std::vector<BYTE> m_bytes;
    };
    constexpr int kLastEdit = 320;
    // At roughly 1.5 pixels a unit across and 1.6 down, OK starts near 870 by 770 pixels, outside
    // both screens. The last edit field, at 440 units down, lies below 700 pixels and is out of
    // view too.
    const std::vector<BYTE> bytes = dlgtest::MakeTemplate(
        {{"Edit", 310, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {7, 7, 207, 21}},
         {"ListBox", 300, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP, {7, 30, 307, 230}},
         {"Edit", kLastEdit, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {500, 440, 690, 454}},
         {"Button", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {580, 475, 630, 489}, "OK"},
         {"Button", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {640, 475, 690, 489}, "Cancel"}},
        RECT{0, 0, 700, 500}, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    LargeDialog dialog(bytes);
    Seen seen;
    CRect window, work;
    marlevo::testkit::ScrollReach lastControl;
    INT_PTR result = 0;
    seen.exit = marlevo::testkit::RunModalAndLeave([&] { result = dialog.Run(&owner); },
                                                   [&](HWND hwnd) {
                                                       ::GetWindowRect(hwnd, &window);
                                                       // Both rectangles are read here because the window
                                                       // no longer exists once the modal loop has returned.
                                                       work = CKTGlobalUtils::GetWorkAreaOfWindow(hwnd);
                                                       Look(hwnd, seen);
                                                       const HWND last = ::GetDlgItem(hwnd, kLastEdit);
                                                       // A failed assertion leaves only this function, not
                                                       // the test. The record of the last control then
                                                       // keeps its starting values, and the dialog is still
                                                       // left as usual.
                                                       ASSERT_NE(last, nullptr);
                                                       lastControl = marlevo::testkit::ReachByScrolling(last, hwnd, hwnd);
                                                   });
    Print("themed dialog larger than the screen", GetParam(), seen);
    // Equality and not mere containment: a dialog too large for the screen must fill the work area
    // exactly.
    EXPECT_EQ(window, work) << "it takes the work area: " << window.left << "," << window.top << " "
                            << window.Width() << "x" << window.Height();
    // No list is demanded, since the list box of this dialog is given no rows.
    ExpectReachable(seen, false);
    EXPECT_GE(seen.window.reach.scrolledTo, 2) << "OK and Cancel lay out of view until scrolled to";
    EXPECT_TRUE(lastControl.mouse) << "the last control by the scroll bars";
    EXPECT_TRUE(lastControl.wheel) << "by the wheel";
    EXPECT_TRUE(lastControl.keyboard) << "by Tab";
    EXPECT_EQ(result, IDCANCEL);
}

// The themed find and replace dialog (modeless, left by Esc through the
// thread's pump).
TEST_P(SmallScreenDialogsTest, FindReplace)
{
    auto* find = new CKTFindReplaceDialogThemed;  // deletes itself with its window
    // FALSE asks for the replace form and not the find-only one. The 300-character search text is
    // there to strain the layout.
    ASSERT_TRUE(find->Create(FALSE, std::string(300, 'f').c_str(), "replacement", FR_DOWN, &owner));
    const HWND window = find->GetSafeHwnd();
    // Lets the posted messages run, so that the window is looked at in its settled state.
    marlevo::testkit::PumpAppUntilIdle();
    Seen modeless;
    Look(window, modeless);
    ::SetFocus(::GetNextDlgTabItem(window, nullptr, FALSE));
    // A key goes to the window with the focus, which is why the first tab stop was given it just
    // before.
    marlevo::testkit::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpAppUntilIdle();
    // There is no modal loop here to report how it was left, so Esc is assumed and the record is
    // corrected below if the window is still there: first to Close, then to Forced.
    modeless.exit = ModalExit::Escape;
    if (::IsWindow(window)) {
        modeless.exit = ModalExit::Close;
        ::SendMessageA(window, WM_CLOSE, 0, 0);
        marlevo::testkit::PumpAppUntilIdle();
    }
    // The last resort, so that no window stays behind for TearDown. ExpectReachable does not
    // accept Forced, and the case fails.
    if (::IsWindow(window)) {
        modeless.exit = ModalExit::Forced;
        ::DestroyWindow(window);
    }
    Print("find and replace dialog", GetParam(), modeless);
    ExpectReachable(modeless, false);
    EXPECT_EQ(modeless.exit, ModalExit::Escape);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenDialogsTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             // Gives names such as Screen800x600. GoogleTest takes only letters,
                             // digits and underscores here, and the names must differ from one
                             // another.
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
