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
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/Reachability.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/dialogs/KTMessageBox.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::ModalExit;
using marlevo::testkit::SmallScreen;

// What a person met in one window, and how its loop was left.
struct Seen {
    marlevo::testkit::WindowReach window;
    ModalExit exit = ModalExit::NeverIdle;
};

// The private X server the windows show on, when one can start.
marlevo::testing::XvfbServer* g_server = nullptr;

// The window's X window lies on the X screen.
bool OnTheXScreen(HWND window)
{
    if (g_server == nullptr) return true;
    marlevo::x11::FlushX11Display();
    const Window x = Window(marlevo::x11::X11WindowOf(window));
    if (x == 0) return false;
    Window root = 0, child = 0;
    int left = 0, top = 0, rootX = 0, rootY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    Display* display = g_server->display();
    if (!XGetGeometry(display, x, &root, &left, &top, &width, &height, &border, &depth)) return false;
    XTranslateCoordinates(display, x, root, 0, 0, &rootX, &rootY, &child);
    const Screen* screen = DefaultScreenOfDisplay(display);
    return rootX >= 0 && rootY >= 0 && rootX + int(width) <= WidthOfScreen(screen) &&
           rootY + int(height) <= HeightOfScreen(screen);
}

void Look(HWND window, Seen& seen)
{
    seen.window = marlevo::testkit::LookAtWindow(window);
    if (!OnTheXScreen(window)) seen.window.reach.unreachable.push_back("the X window leaves the X screen");
}

void Print(const char* window, const SmallScreen& screen, const Seen& seen)
{
    const std::string where = std::string(screen.name) + (g_server != nullptr ? " on Xvfb" : "");
    marlevo::testkit::PrintReachLine(window, where.c_str(), seen.window, marlevo::testkit::ModalExitName(seen.exit));
}

void ExpectReachable(const Seen& seen, bool needsList)
{
    EXPECT_TRUE(seen.window.reach.Reachable()) << seen.window.reach.Describe();
    EXPECT_GT(seen.window.reach.buttons, 0);
    if (needsList) EXPECT_GT(seen.window.lists, 0u) << "the oversized list";
    EXPECT_TRUE(seen.window.ListsReachable()) << "a list's last row by the scroll bar, the wheel and the keys";
    EXPECT_TRUE(seen.exit == ModalExit::Escape || seen.exit == ModalExit::Close)
        << "left by " << marlevo::testkit::ModalExitName(seen.exit);
}

class KeepBoxesOpen : public MessageBoxAnswerer {
public:
    KeepBoxesOpen() { SetMessageBoxAnswerer(this); }
    ~KeepBoxesOpen() override { SetMessageBoxAnswerer(nullptr); }
    KeepBoxesOpen(const KeepBoxesOpen&) = delete;
    KeepBoxesOpen& operator=(const KeepBoxesOpen&) = delete;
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
        if (server->problem().empty() && marlevo::x11::StartX11Display(server->name().c_str()))
            g_server = server.get();
        if (AfxGetThread() == nullptr) thread = std::make_unique<CWinThread>();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                                   CRect(0, 0, GetParam().width, GetParam().height), nullptr, 0));
    }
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
    DAVI_MSGBOXPARAMS Params(UINT style, LPCSTR text)
    {
        DAVI_MSGBOXPARAMS params;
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
    std::string tall;
    while (tall.size() < 100000) tall += "Output " + std::to_string(tall.size()) + " stopped.\n";
    const std::string word(3000, 'w');
    const std::string header(500, 'H');
    std::string label = "Continue";
    while (label.size() < 200) label += " and keep the output running";
    struct Row {
        const char* name;
        const std::string* text;
        bool header;
        bool wideButtons;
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
        for (int i = 0; row.wideButtons && i < 4; ++i) {
            params.nCustomButtonIds[i] = 100 + i;
            params.lpszCustomButtons[i] = label.c_str();
        }
        Seen seen;
        int result = 0;
        KeepBoxesOpen person;
        seen.exit = marlevo::testkit::RunModalAndLeave([&] { result = DoThemedMessageBox(&params); },
                                                       [&](HWND box) { Look(box, seen); });
        Print(row.name, GetParam(), seen);
        ExpectReachable(seen, row.list);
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
            for (int row = 0; row < 2000; ++row)
                SendDlgItemMessage(300, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Service " + std::to_string(row)).c_str()));
            return result;
        }
        INT_PTR Run(CWnd* parent)
        {
            InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), parent);
            return DoModal();
        }

    private:
        std::vector<BYTE> m_bytes;
    };
    const std::vector<BYTE> bytes = dlgtest::MakeTemplate(
        {{"ListBox", 300, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, {7, 7, 180, 100}},
         {"Button", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {80, 115, 50, 14}, "OK"},
         {"Button", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {135, 115, 50, 14}, "Cancel"}},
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

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenDialogsTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
