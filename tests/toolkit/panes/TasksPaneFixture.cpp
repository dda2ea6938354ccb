/*
 * Sets up a tasks pane inside a docking frame, drives it with injected mouse and keyboard input,
 * and captures what it draws. SetUp makes the frame and MakePane the pane, which the other fixture
 * methods need. Input helpers take screen coordinates, so points in the pane pass through
 * ScreenPoint first. Commands sent to the frame are recorded in OnCommand, where a test can read
 * them afterwards.
 */
#include "tests/toolkit/panes/TasksPaneFixture.h"

#include <string>

#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/DrawManager.h"

namespace taskspanetest {

BEGIN_MESSAGE_MAP(TasksFrame, CKTFrameWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnPrompt)
    ON_COMMAND(kHandled, OnHandled)
    ON_UPDATE_COMMAND_UI(kDisabled, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kRenamed, OnUpdateRenamed)
END_MESSAGE_MAP()

BOOL TasksFrame::Make(const CRect& rect)
{
    if (!Create(nullptr, "Tasks", WS_POPUP | WS_VISIBLE, rect)) return FALSE;
    return DockManager().Create(this);
}

BOOL TasksFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    allCommands.emplace_back(wParam, lParam);
    // Ids 4001 to 4100 are recorded and reported as handled without reaching the base class, so
    // the kHandled entry of the message map is not run by this route. Other commands take the
    // normal path.
    if (LOWORD(wParam) >= kHandled && LOWORD(wParam) < kHandled + 100) {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    return CKTFrameWnd::OnCommand(wParam, lParam);
}

void TasksPaneTest::SetUp()
{
    frame = new TasksFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Make(CRect(0, 0, 500, 460)));
}

void TasksPaneTest::TearDown()
{
    // A pane passed to MakePane must still exist here, as the pointer is used again. An owned one
    // is freed after its window is gone.
    if (pane != nullptr && pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
    owned.reset();
    frame->DestroyWindow();
}

void TasksPaneTest::MakePane(int width, int height, CKTTasksPane* given)
{
    if (given == nullptr) {
        owned = std::make_unique<CKTTasksPane>();
        given = owned.get();
    }
    pane = given;
    ASSERT_TRUE(pane->CreatePane("Tasks", frame, CRect(0, 0, width, height), FALSE, 0xE900,
                                 WS_CHILD | WS_VISIBLE));
    Resize(width, height);
}

void TasksPaneTest::Resize(int width, int height)
{
    pane->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PumpAppUntilIdle();
}

int TasksPaneTest::AddTasks(int page, LPCSTR caption, int count, UINT first)
{
    const int group = pane->AddGroup(page, caption);
    // Icons cycle through 0 to 3 while commands count up: five tasks from 4001 get icons 0, 1, 2,
    // 3, 0 and commands 4001 to 4005.
    for (int n = 0; n < count; ++n)
        pane->AddTask(group, ("Task " + std::to_string(n + 1)).c_str(), n % 4, first + UINT(n));
    return group;
}

CPoint TasksPaneTest::ScreenPoint(CPoint client) const
{
    pane->ClientToScreen(&client);
    return client;
}

void TasksPaneTest::Paint(marlevo::testkit::PixelCanvas& canvas)
{
    CDC dc;
    dc.Attach(canvas.dc());
    pane->DoPaint(&dc);
    // The device context is the canvas's own; detaching stops the local CDC from deleting it.
    dc.Detach();
}

void TasksPaneTest::CaptureFromScreen(marlevo::testkit::PixelCanvas& canvas)
{
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PumpAppUntilIdle();
    CRect window;
    pane->GetWindowRect(window);
    // The loop follows the canvas size, not the pane's: a larger canvas would also pick up desktop
    // pixels beside the pane.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(window.left + x, window.top + y);
            // COLORREF keeps red in the low byte, the canvas in the third, so the channels are
            // reordered: RGB(200, 40, 40) becomes 0xC82828.
            canvas.bits()[y * canvas.width() + x] =
                (uint32_t(GetRValue(pixel)) << 16) | (uint32_t(GetGValue(pixel)) << 8) | GetBValue(pixel);
        }
}

void TasksPaneTest::SetImages(CSize size, int count)
{
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    HBITMAP strip = CKTDrawManager::CreateDibSection24(CSize(size.cx * count, size.cy), nullptr);
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), strip);
    memory.FillSolidRect(CRect(0, 0, size.cx * count, size.cy), RGB(255, 0, 255));
    // Each square keeps a 2 pixel margin inside its own cell of the strip: with 16 x 16 images the
    // second one spans x from 18 to 30.
    for (int n = 0; n < count; ++n)
        memory.FillSolidRect(CRect(n * size.cx + 2, 2, (n + 1) * size.cx - 2, size.cy - 2), colours[n % 4]);
    ::SelectObject(memory.GetSafeHdc(), previous);
    pane->SetIconsList(strip, size.cx);
    ::DeleteObject(strip);
}

void MoveTo(CPoint screen)
{
    marlevo::user::InjectMouseMove(screen);
    marlevo::testkit::PumpAppUntilIdle();
}

void Press(CPoint screen)
{
    MoveTo(screen);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpAppUntilIdle();
}

void Release(CPoint screen)
{
    MoveTo(screen);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpAppUntilIdle();
}

void Click(CPoint screen)
{
    // Press handles its messages before Release injects anything, so the pane has already reacted
    // to the button going down.
    Press(screen);
    Release(screen);
}

void Key(UINT key)
{
    // Down and up are both injected before messages are pumped, unlike the mouse helpers, which
    // pump in between.
    marlevo::user::InjectKey(BYTE(key), true);
    marlevo::user::InjectKey(BYTE(key), false);
    marlevo::testkit::PumpAppUntilIdle();
}

::testing::AssertionResult MatchesTasksGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name)
{
    return outlooktest::MatchesPanesGolden(canvas, name, 2);
}

}  // namespace taskspanetest
