// The drop-down toolbar button on the virtual clock: a short click runs the
// current command, holding opens the frame with a copy of the drop-down
// toolbar at the button (above it near the bottom of the work area),
// choosing there changes the button's command and image, and the frame
// closes cleanly when its toolbar or button goes away.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Menu.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTDropDownFrame.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserImages.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr UINT kInputsToolbar = 165;
constexpr UINT kPaneToolbarImages = 187;
constexpr UINT kDropDownBarId = 0xE901;
// The inputs toolbar: add, delete, separator, up, down, separator, expand, collapse.
constexpr UINT kAdd = 32860, kDelete = 32861, kMoveUp = 32911, kMoveDown = 32912;
constexpr UINT kPlain = 40001;

// The main frame: runs the commands (so that none is greyed for want of a
// handler) and records them and the status texts that reach it.
class CommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<UINT> statusTexts;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETMESSAGESTRING) statusTexts.push_back(UINT(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

protected:
    void OnCommandRange(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandFrame, CFrameWnd)
    ON_COMMAND_RANGE(kAdd, kPlain, OnCommandRange)
END_MESSAGE_MAP()

// A plain button of a fixed width in front of the drop-down button.
class PlainButton : public CKTToolbarButton {
public:
    PlainButton() : CKTToolbarButton(kPlain, -1, nullptr, FALSE, TRUE) {}
    SIZE CalcSize(CDC*, const CSize& defaultSize, BOOL) override { return CSize(30, defaultSize.cy); }
};

class KTDropDownToolbarTest : public toolbartest::ToolbarResourcesTest {
public:  // the table cases reach the bars
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new CommandFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
        MakeBars();
        ASSERT_TRUE(dropDown.IsLocked()) << "a drop-down toolbar always loads locked";
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        dropDown.DestroyWindow();
        frame->DestroyWindow();
        HeadlessDesktop::AdvanceTime(1000);
        ToolbarResourcesTest::TearDown();
    }
    // The hidden drop-down toolbar and a bar with a plain button and the drop-down button.
    void MakeBars()
    {
        ASSERT_TRUE(dropDown.CreateToolBar(frame, WS_CHILD | CBRS_TOP, kDropDownBarId));
        CKTToolBarParams params;
        params.normalId = kPaneToolbarImages;
        ASSERT_TRUE(dropDown.LoadFromResourceWithParams(kInputsToolbar, params));
        ASSERT_TRUE(bar.CreateToolBar(frame));
        bar.InsertButtonObject(new PlainButton);
        button = new CKTDropDownToolbarButton("Inputs", &dropDown);
        bar.InsertButtonObject(button);
        PlaceBar(CPoint(0, 0));
        frame->commands.clear();
        frame->statusTexts.clear();
    }
    // Fresh bars for the next case of a table (the frame stays).
    void SetUpAgain()
    {
        bar.DestroyWindow();
        dropDown.DestroyWindow();
        dropDown.RemoveAllButtons();
        bar.RemoveAllButtons();
        MakeBars();
    }
    void PlaceBar(CPoint at)
    {
        toolbartest::SetClientSize(bar, 300, 40, at);
        bar.LayoutButtons();
        PumpUntilIdle();
    }
    CRect ButtonOnScreen()
    {
        CRect rect = button->Rect();
        bar.ClientToScreen(&rect);
        return rect;
    }
    void Press()
    {
        marlevo::user::InjectMouseMove(ButtonOnScreen().CenterPoint());
        marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, true);
        PumpUntilIdle();
    }
    void Release()
    {
        marlevo::user::InjectMouseButton(marlevo::testkit::MouseButton::Left, false);
        PumpUntilIdle();
    }
    // The clock runs with the button held, the thread pumped after each step.
    void Wait(DWORD milliseconds)
    {
        for (DWORD passed = 0; passed < milliseconds; passed += 10) {
            HeadlessDesktop::AdvanceTime(10);
            PumpUntilIdle();
        }
    }
    // The bar as it paints itself.
    std::unique_ptr<marlevo::testkit::PixelCanvas> PaintBar()
    {
        CRect client;
        bar.GetClientRect(&client);
        auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), -client.Height());
        CDC dc;
        dc.Attach(canvas->dc());
        bar.DoPaint(&dc);
        dc.Detach();
        return canvas;
    }
    CKTDropDownToolBar* Copy() { return button->GetFrame() != nullptr ? button->GetFrame()->GetCopy() : nullptr; }
    // The copy's button of the command, on the screen.
    CPoint CopyButtonOnScreen(UINT command)
    {
        CKTDropDownToolBar* copy = Copy();
        CRect rect = copy->GetButton(copy->CommandToIndex(command))->Rect();
        copy->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    // Every button of the drop-down toolbar is still its own.
    void ExpectButtonsIntact()
    {
        ASSERT_EQ(dropDown.GetCount(), 8);
        for (int index = 0; index < dropDown.GetCount(); ++index) {
            EXPECT_EQ(dropDown.GetButton(index)->m_pWndParent, &dropDown) << index;
            EXPECT_EQ(dropDown.GetButton(index)->GetStyle() & CKTToolbarButton::kPressed, 0u) << index;
        }
    }

    HeadlessDesktop desktop{640, 480};
    CommandFrame* frame = nullptr;
    CKTDropDownToolBar dropDown;
    CKTToolBar bar;
    CKTDropDownToolbarButton* button = nullptr;  // owned by the bar
};

}  // namespace

TEST_F(KTDropDownToolbarTest, TheFirstCommandIsCurrentAndTheButtonMakesRoomForItsTriangle)
{
    EXPECT_EQ(button->m_nID, kAdd);
    EXPECT_EQ(button->GetCurrentImage(), 0);
    CKTToolbarButton plain(kAdd, 0, nullptr, FALSE, TRUE);
    plain.OnAttachToParent(&bar);
    const CSize size(23, 22);
    EXPECT_EQ(button->CalcSize(nullptr, size, TRUE).cx, plain.CalcSize(nullptr, size, TRUE).cx + 7 / 2 + 1);
}

TEST_F(KTDropDownToolbarTest, ReleaseBeforeTheDelayRunsTheCurrentCommandAndOpensNothing)
{
    const struct {
        DWORD held;
        bool opens;
    } cases[] = {{0, false}, {200, false}, {490, false}, {500, true}, {900, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        frame->commands.clear();
        Press();
        Wait(c.held);
        EXPECT_EQ(button->GetFrame() != nullptr, c.opens);
        EXPECT_EQ(CKTDropDownToolbarButton::WaitingButton(), c.opens ? nullptr : button);
        Release();
        EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0) << "a release closes what opened";
        EXPECT_EQ(CKTDropDownToolbarButton::WaitingButton(), nullptr);
        EXPECT_EQ(frame->commands, c.opens ? std::vector<UINT>{} : std::vector<UINT>{kAdd});
        EXPECT_EQ(button->GetStyle() & CKTToolbarButton::kPressed, 0u);
        ExpectButtonsIntact();
        HeadlessDesktop::AdvanceTime(1000);  // no double click with the next case
    }
}

TEST_F(KTDropDownToolbarTest, AReleaseAwayFromTheButtonBeforeTheDelayOpensNothingLater)
{
    Press();
    Wait(100);
    marlevo::user::InjectMouseMove(CPoint(350, 250));
    PumpUntilIdle();
    Release();
    Wait(1000);
    EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(KTDropDownToolbarTest, HoldingOpensTheFrameBelowTheButtonWithoutActivation)
{
    HWND active = ::GetActiveWindow();
    Press();
    Wait(500);
    CKTDropDownFrame* open = button->GetFrame();
    ASSERT_NE(open, nullptr);
    CRect rect;
    open->GetWindowRect(&rect);
    const CRect source = ButtonOnScreen();
    EXPECT_EQ(rect.TopLeft(), CPoint(source.left - 1, source.bottom));
    EXPECT_TRUE(open->IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), active);
    EXPECT_EQ(::GetCapture(), Copy()->GetSafeHwnd()) << "the copy follows the mouse";
    EXPECT_EQ(Copy()->GetDlgCtrlID(), int(CKTDropDownFrame::kCopyId));
    EXPECT_FALSE(Copy()->IsHorizontal()) << "a column under a horizontal bar";
    EXPECT_EQ(Copy()->GetCount(), dropDown.GetCount());
    CRect copyRect;
    Copy()->GetWindowRect(&copyRect);
    EXPECT_EQ(copyRect, CRect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2));
    EXPECT_TRUE(button->IsDroppedDown());
    Release();
    ExpectButtonsIntact();
}

TEST_F(KTDropDownToolbarTest, NearTheBottomOfTheWorkAreaTheFrameOpensAboveTheButton)
{
    PlaceBar(CPoint(0, 240));
    frame->MoveWindow(0, 200, 400, 280);
    PlaceBar(CPoint(0, 230));
    Press();
    Wait(500);
    ASSERT_NE(button->GetFrame(), nullptr);
    CRect rect;
    button->GetFrame()->GetWindowRect(&rect);
    const CRect source = ButtonOnScreen();
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_GT(source.bottom + rect.Height(), work.bottom) << "the fixture must overflow";
    EXPECT_LE(rect.bottom, source.top) << "the frame stands above the button";
    EXPECT_GE(rect.top, work.top);
    Release();
}

TEST_F(KTDropDownToolbarTest, ChoosingInTheFrameMakesTheCommandCurrentAndRunsIt)
{
    const struct {
        UINT command;
        int image;  // its place among the buttons that are no separators
    } cases[] = {{kDelete, 1}, {kMoveUp, 2}, {kMoveDown, 3}, {kAdd, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        frame->commands.clear();
        frame->statusTexts.clear();
        Press();
        Wait(500);
        ASSERT_NE(Copy(), nullptr);
        marlevo::user::InjectMouseMove(CopyButtonOnScreen(c.command));
        PumpUntilIdle();
        const int hot = dropDown.CommandToIndex(c.command);
        EXPECT_EQ(Copy()->m_iHighlighted, hot);
        EXPECT_NE(dropDown.GetButton(hot)->GetStyle() & CKTToolbarButton::kPressed, 0u) << "hot looks pressed";
        EXPECT_NE(std::find(frame->statusTexts.begin(), frame->statusTexts.end(), c.command), frame->statusTexts.end())
            << "the hot command's prompt is shown";
        Release();
        EXPECT_EQ(frame->commands, std::vector<UINT>{c.command});
        EXPECT_EQ(button->m_nID, c.command);
        EXPECT_EQ(button->GetCurrentImage(), c.image);
        EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0);
        ExpectButtonsIntact();
        HeadlessDesktop::AdvanceTime(1000);
    }
    frame->commands.clear();
    marlevo::testkit::ClickAt(ButtonOnScreen().CenterPoint());
    PumpUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kAdd}) << "a short click runs the command chosen last";
}

TEST_F(KTDropDownToolbarTest, ASeparatorOrTheBorderTakesNoHighlight)
{
    Press();
    Wait(500);
    ASSERT_NE(Copy(), nullptr);
    CKTDropDownToolBar* copy = Copy();
    CRect separator = copy->GetButton(2)->Rect();
    copy->ClientToScreen(&separator);
    marlevo::user::InjectMouseMove(separator.CenterPoint());
    PumpUntilIdle();
    EXPECT_EQ(copy->m_iHighlighted, -1);
    Release();  // inside the copy but over no button: the frame stays
    EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 1);
    EXPECT_TRUE(frame->commands.empty());
    marlevo::testkit::ClickAt(CPoint(350, 250));  // a press elsewhere closes it
    PumpUntilIdle();
    EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0);
    EXPECT_TRUE(frame->commands.empty());
    ExpectButtonsIntact();
}

// Whatever takes the copy's buttons or the button away while the frame is
// open closes the frame first: the copy never reaches freed buttons (ASan).
TEST_F(KTDropDownToolbarTest, TheFrameClosesBeforeItsToolbarOrButtonGoes)
{
    const struct {
        const char* why;
        void (*takeAway)(KTDropDownToolbarTest&);
        int buttonsLeft;
    } cases[] = {
        {"the source toolbar is destroyed", [](KTDropDownToolbarTest& t) { t.dropDown.DestroyWindow(); }, 8},
        {"a button of the source is removed", [](KTDropDownToolbarTest& t) { EXPECT_TRUE(t.dropDown.RemoveButtonAt(0)); }, 7},
        {"the parent button is removed", [](KTDropDownToolbarTest& t) {
             EXPECT_TRUE(t.bar.RemoveButtonAt(1));
             t.button = nullptr;
         }, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetUpAgain();
        Press();
        Wait(500);
        ASSERT_EQ(CKTDropDownFrame::OpenFrameCount(), 1);
        c.takeAway(*this);
        EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0);
        if (button != nullptr) {
            EXPECT_EQ(button->GetFrame(), nullptr);
        }
        Release();
        EXPECT_TRUE(frame->commands.empty());
        EXPECT_EQ(dropDown.GetCount(), c.buttonsLeft);
        for (int index = 0; index < dropDown.GetCount(); ++index)
            EXPECT_EQ(dropDown.GetButton(index)->m_pWndParent, &dropDown) << index;
        HeadlessDesktop::AdvanceTime(1000);
    }
}

TEST_F(KTDropDownToolbarTest, TheArchiveFindsItsToolbarByIdAndTakesTheCommand)
{
    button->SetDefaultCommand(kMoveDown);
    const toolbartest::Bytes bytes = toolbartest::Store([this](CArchive& archive) { button->SerializeButton(archive); });
    CKTDropDownToolbarButton loaded;
    ASSERT_TRUE(toolbartest::Load(bytes, [&loaded](CArchive& archive) { loaded.SerializeButton(archive); }));
    EXPECT_EQ(loaded.GetDropDownToolBar(), &dropDown);
    EXPECT_EQ(loaded.GetName(), CString("Inputs"));
    EXPECT_EQ(loaded.m_nID, kMoveDown);
    EXPECT_EQ(loaded.GetCurrentImage(), 3);

    dropDown.DestroyWindow();  // a toolbar without a window is not found
    CKTDropDownToolbarButton orphan;
    ASSERT_TRUE(toolbartest::Load(bytes, [&orphan](CArchive& archive) { orphan.SerializeButton(archive); }));
    EXPECT_EQ(orphan.GetDropDownToolBar(), nullptr);
    EXPECT_EQ(orphan.GetCurrentImage(), 0);
}

TEST_F(KTDropDownToolbarTest, TheButtonAndItsOpenFrameDraw)
{
    button->SetDefaultCommand(kMoveUp);
    bar.LayoutButtons();
    std::unique_ptr<marlevo::testkit::PixelCanvas> painted = PaintBar();
    marlevo::testkit::PixelCanvas& barCanvas = *painted;
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        barCanvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/dropdown_button.png", 0,
        "dropdown_button"));

    Press();
    Wait(500);
    ASSERT_NE(button->GetFrame(), nullptr);
    // The frame as the screen shows it.
    CRect frameRect;
    button->GetFrame()->GetWindowRect(&frameRect);
    marlevo::testkit::PixelCanvas frameCanvas(frameRect.Width(), -frameRect.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(frameCanvas.dc(), 0, 0, frameRect.Width(), frameRect.Height(), screen, frameRect.left, frameRect.top,
             SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        frameCanvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/dropdown_frame.png", 0,
        "dropdown_frame"));
    Release();
}

// Hidden behind a narrow bar's chevron the button offers its toolbar's
// commands as a sub-menu named after it; choosing one runs that command.
TEST_F(KTDropDownToolbarTest, BehindTheChevronTheButtonIsASubMenuOfItsCommands)
{
    bar.ShowCustomizeButton(TRUE, 0);
    toolbartest::SetClientSize(bar, 45, 40);
    bar.LayoutButtons();
    auto* chevron = static_cast<CCustomizeButton*>(bar.GetCustomizeButton());
    ASSERT_EQ(chevron->HiddenButtons().GetCount(), 1);
    ASSERT_EQ(chevron->HiddenButtons().GetHead(), button);
    HMENU menu = chevron->CreateMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(menu), 1);
    char text[64] = {};
    ::GetMenuStringA(menu, 0, text, int(sizeof text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Inputs");
    HMENU sub = ::GetSubMenu(menu, 0);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(::GetMenuItemCount(sub), dropDown.GetCount());
    for (int index = 0; index < dropDown.GetCount(); ++index) {
        SCOPED_TRACE(index);
        const CKTToolbarButton* source = dropDown.GetButton(index);
        if (source->IsSeparator()) {
            EXPECT_NE(::GetMenuState(sub, UINT(index), MF_BYPOSITION) & MF_SEPARATOR, 0u);
            continue;
        }
        EXPECT_EQ(::GetMenuItemID(sub, index), source->m_nID);
        ::GetMenuStringA(sub, UINT(index), text, int(sizeof text), MF_BYPOSITION);
        EXPECT_EQ(CString(text), CKTToolbarButton::CommandTip(source->m_nID)) << "the command's short name";
    }
    EXPECT_STREQ((::GetMenuStringA(sub, 0, text, int(sizeof text), MF_BYPOSITION), text), "Add Input");
    ::DestroyMenu(menu);
}

// Beside a vertical bar's button the frame opens at the button's top right
// with a row of buttons; near the right edge of the work area it moves to
// the bar's left side.
TEST_F(KTDropDownToolbarTest, OnAVerticalBarTheFrameOpensBesideTheButton)
{
    bar.SetBarStyle((bar.GetBarStyle() & ~DWORD(0xF000)) | 0x1000);  // docked left
    ASSERT_FALSE(bar.IsHorizontal());
    const struct {
        const char* why;
        int frameLeft;
        bool besideOnTheLeft;
    } cases[] = {{"room on the right", 0, false}, {"at the right edge of the work area", 580, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        frame->MoveWindow(c.frameLeft, 0, 400, 300);
        bar.MoveWindow(0, 0, 40, 200);
        bar.LayoutButtons();
        PumpUntilIdle();
        Press();
        Wait(500);
        ASSERT_NE(button->GetFrame(), nullptr);
        EXPECT_TRUE(Copy()->IsHorizontal()) << "a row beside a vertical bar";
        CRect rect, barRect;
        button->GetFrame()->GetWindowRect(&rect);
        bar.GetWindowRect(&barRect);
        const CRect source = ButtonOnScreen();
        if (c.besideOnTheLeft) {
            EXPECT_EQ(rect.right, barRect.left);
        } else {
            EXPECT_EQ(rect.TopLeft(), CPoint(source.right + 1, source.top));
        }
        EXPECT_EQ(rect.top, source.top);
        Release();
        HeadlessDesktop::AdvanceTime(1000);
    }
}

// The frame never takes the activation, and leaving the application closes it.
TEST_F(KTDropDownToolbarTest, TheFrameRefusesActivationAndClosesWhenTheApplicationIsLeft)
{
    Press();
    Wait(500);
    ASSERT_NE(button->GetFrame(), nullptr);
    CKTDropDownFrame* open = button->GetFrame();
    EXPECT_EQ(open->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()), 0),
              LRESULT(MA_NOACTIVATE));
    open->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    PumpUntilIdle();
    ASSERT_EQ(CKTDropDownFrame::OpenFrameCount(), 1);
    open->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    PumpUntilIdle();
    EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0);
    EXPECT_EQ(button->GetFrame(), nullptr);
    Release();
    EXPECT_TRUE(frame->commands.empty());
}

// A drop-down toolbar that is deleted leaves its buttons without one: they
// still measure, paint and run their current command.
TEST_F(KTDropDownToolbarTest, AButtonOutlivesItsDeletedToolbar)
{
    auto* own = new CKTDropDownToolBar;
    ASSERT_TRUE(own->CreateToolBar(frame, WS_CHILD | CBRS_TOP, kDropDownBarId + 1));
    CKTToolBarParams params;
    params.normalId = kPaneToolbarImages;
    ASSERT_TRUE(own->LoadFromResourceWithParams(kInputsToolbar, params));
    auto* orphan = new CKTDropDownToolbarButton("Own", own);
    bar.InsertButtonObject(orphan);
    orphan->SetDefaultCommand(kMoveUp);
    PlaceBar(CPoint(0, 0));
    own->DestroyWindow();
    delete own;
    EXPECT_EQ(orphan->GetDropDownToolBar(), nullptr);
    EXPECT_EQ(button->GetDropDownToolBar(), &dropDown) << "the other button keeps its own";
    PlaceBar(CPoint(0, 0));  // measures
    PaintBar();  // a button without its toolbar paints
    CRect rect = orphan->Rect();
    bar.ClientToScreen(&rect);
    frame->commands.clear();
    marlevo::testkit::HoldButton(rect.CenterPoint(), 700);
    PumpUntilIdle();
    EXPECT_EQ(CKTDropDownFrame::OpenFrameCount(), 0) << "nothing to open";
    EXPECT_EQ(frame->commands, std::vector<UINT>{kMoveUp});
}

// A current command whose button uses a user image draws it from the
// application's user-image store, and no image without one.
TEST_F(KTDropDownToolbarTest, AUserImageComesFromTheUserImageStore)
{
    CKTToolbarButton* source = dropDown.GetButton(dropDown.CommandToIndex(kMoveUp));
    ASSERT_NE(source, nullptr);
    source->SetUserImageFlag(TRUE);
    source->SetImageIndex(1);
    button->SetDefaultCommand(kMoveUp);
    bar.LayoutButtons();

    CKTToolBarImages store;
    store.SetImageSize(CSize(16, 15));
    // Image 0 green, image 1 red.
    for (DWORD colour : {0xFF00FF00u, 0xFFFF0000u}) {
        HBITMAP bitmap = toolbartest::Dib(16, 15, [colour](int, int) { return colour; });
        ASSERT_GE(store.AddImage(bitmap), 0);
        ::DeleteObject(bitmap);
    }
    // The pixels of the colour inside the button.
    const auto countPixels = [&](uint32_t rgb) {
        std::unique_ptr<marlevo::testkit::PixelCanvas> canvas = PaintBar();
        int count = 0;
        const CRect rect = button->Rect();
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) count += (canvas->pixel(x, y) & 0xFFFFFFu) == rgb ? 1 : 0;
        return count;
    };
    EXPECT_EQ(countPixels(0xFF0000u), 0) << "no store: no image";
    KTSetUserImages(&store);
    EXPECT_GE(countPixels(0xFF0000u), 16 * 15 / 2) << "the user image of the button";
    EXPECT_EQ(countPixels(0x00FF00u), 0) << "not the store's first image";
    KTSetUserImages(nullptr);
}

// The open frame placed itself under the button; its bar laid out again
// (a look or DPI change) leaves it where it is.
TEST_F(KTDropDownToolbarTest, TheOpenFrameStaysWhereItIsWhenItsBarIsLaidOutAgain)
{
    Press();
    Wait(500);
    CKTDropDownFrame* open = button->GetFrame();
    ASSERT_NE(open, nullptr);
    CRect placed;
    open->GetWindowRect(&placed);
    open->SetWindowPos(nullptr, placed.left + 40, placed.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Copy()->RecalcLayout();
    CRect after;
    open->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), placed.TopLeft() + CPoint(40, 30));
    Release();
    ExpectButtonsIntact();
}
