// The small window classes of the main window: the monitor view behind the
// panes, the panes' toolbar class with its saved state, and the trademarks
// dialog with its two pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/res/Resource.h"
#include "platform/display/Png.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "ui/frame/DolbyTrademarkDialog.h"
#include "ui/frame/MonitorView.h"
#include "ui/frame/MyDAVIToolBar.h"

// Exercises the main window's small window classes on a headless desktop, with the application's
// own resources. The fixture empties the registry store and creates a frame window with dock bars,
// in which MakeBar docks toolbars that share one control id. Because they share it, what one bar
// stores is what the next one restores, and the tests use this to set the pane toolbar against the
// toolkit's plain one. The monitor view and the trademarks dialog are judged by the pixels that
// reach the desktop. The golden comparison runs outside the fixture, since it needs a desktop of
// its own for each DPI.
HINSTANCE MarlevoResources_app();

namespace {

constexpr UINT kTopDockBar = AFX_IDW_DOCKBAR_TOP;
// The trademarks dialog's picture statics, in dialog units.
constexpr int kTrademarkPictureWidth = 40;
constexpr int kTrademarkPictureHeight = 24;
constexpr int kNoticeTolerance = 16;
// Turns up in decimal in the section names, as in "RUDToolBar-901".
constexpr UINT kPaneBarId = 901;
constexpr UINT kPaneToolBarResource = 183;
constexpr UINT kPaneToolBarImages = 186;

class FrameWindowsApp : public CWinApp {
public:
    // The registry key and the application name form the start of the saved state's path,
    // "SOFTWARE\Korvadel\Marlevo", which the section name test spells out.
    FrameWindowsApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

class FrameWindowsTest : public ::testing::Test {
protected:
    FrameWindowsTest()
    {
        // The store is a single object for the whole process. State left by an earlier test would
        // otherwise be restored into this one's bars.
        CRegistryStore::Instance().Reset();
            AfxSetResourceHandle(MarlevoResources_app());
        m_frame = new CKTFrameWnd;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m_frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        // The dock bars must exist before MakeBar can dock anything at the top one.
        EXPECT_TRUE(m_frame->EnableDockSides(CBRS_ALIGN_ANY));
    }
    ~FrameWindowsTest() override
    {
        if (::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();
        CRegistryStore::Instance().Reset();
    }

    // A docked bar holding buttons of the given commands.
    template <class Bar>
    std::unique_ptr<Bar> MakeBar(std::initializer_list<UINT> commands)
    {
        auto bar = std::make_unique<Bar>();
        // The same control id for each bar gives them all the same section in the registry.
        EXPECT_TRUE(bar->CreateToolBar(m_frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kPaneBarId));
        for (UINT command : commands)
            bar->InsertButtonObject(new CKTToolbarButton(command, -1, "B"));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        // Only a docked bar has a dock row, which the row height test asks for; the layout that
        // follows gives the bar and its row their sizes.
        m_frame->DockBarAt(bar.get(), kTopDockBar);
        m_frame->RecalcLayout();
        return bar;
    }
    // The command ids in the order of the buttons, so that a comparison also notices a changed
    // order.
    static std::vector<UINT> Commands(const CKTToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetItemID(i));
        return ids;
    }

    // Declared before the application and the frame, so the desktop is there before the first
    // window is created and goes away after the last.
    marlevo::testkit::HeadlessDesktop m_desktop{640, 480};
    FrameWindowsApp m_app;
    CKTFrameWnd* m_frame;  // deletes itself with its window
};

TEST_F(FrameWindowsTest, PaneToolBarSectionNames)
{
    auto bar = MakeBar<CMyDAVIToolBar>({101});
    const CString base = "SOFTWARE\\Korvadel\\Marlevo\\RUDToolBars\\";
    const struct {
        int index;
        UINT uid;
        CString key;
        const char* why;
    } cases[] = {
        {-1, UINT(-1), base + "RUDToolBar-901", "index -1: the control id"},
        {3, UINT(-1), base + "RUDToolBar-3", "an index of its own"},
        {-1, 0x2A, base + "RUDToolBar-9012a", "a further id in hexadecimal"},
    };
    // The index takes the place of the control id unless it is -1, and a further id other than -1
    // is appended without a separator: 901 and 0x2A give "9012a".
    for (const auto& c : cases)
        EXPECT_EQ(bar->StateKey(nullptr, c.index, c.uid), c.key) << c.why;
}

TEST_F(FrameWindowsTest, APaneToolBarKeepsItsCodeDefinedButtons)
{
    {
        // An older version stored another button list in the same section.
        auto older = MakeBar<CKTToolBar>({201, 202, 203});
        ASSERT_TRUE(older->StoreState(nullptr));
        // Destroyed before the next bar is made, as that one uses the same control id in the same
        // frame.
        older->DestroyWindow();
    }
    auto plain = MakeBar<CKTToolBar>({101, 102});
    plain->RestoreState(nullptr);
    // Shows that the section really holds another list. Without this check the pane bar could pass
    // below simply because nothing was stored.
    EXPECT_EQ(Commands(*plain), (std::vector<UINT>{201, 202, 203})) << "the toolkit's bar takes the stored list";
    plain->DestroyWindow();

    auto bar = MakeBar<CMyDAVIToolBar>({101, 102});
    EXPECT_TRUE(bar->RestoreState(nullptr));
    EXPECT_EQ(Commands(*bar), (std::vector<UINT>{101, 102}));
    // Now the section holds the pane bar's own state, so the second restore reads what this class
    // writes and no longer what the plain bar left.
    EXPECT_TRUE(bar->StoreState(nullptr));
    EXPECT_TRUE(bar->RestoreState(nullptr));
    EXPECT_EQ(Commands(*bar), (std::vector<UINT>{101, 102})) << "a round trip keeps them";
}

// A pane bar keeps its reset list through its saved state, though it
// stores no buttons; having no resource, it is never reset to one.
TEST_F(FrameWindowsTest, APaneToolBarKeepsItsResetListAndIsNeverReset)
{
    {
        auto bar = MakeBar<CMyDAVIToolBar>({101, 102});
        EXPECT_FALSE(bar->CanBeRestored());
        // The result is the position of the new entry, 0 in a list that was empty.
        ASSERT_EQ(bar->InsertResetButton(CKTToolbarButton(301, -1, "Reset me"), -1), 0);
        ASSERT_TRUE(bar->StoreState(nullptr));
        bar->DestroyWindow();
    }
    auto again = MakeBar<CMyDAVIToolBar>({101, 102});
    // This bar was never given a reset button, so the one found below can only have come from the
    // stored state.
    EXPECT_TRUE(again->RestoreState(nullptr));
    EXPECT_EQ(Commands(*again), (std::vector<UINT>{101, 102}));
    ASSERT_EQ(again->ResetButtons().GetCount(), 1);
    // The list hands out a more general pointer, so it is cast to reach the command id.
    EXPECT_EQ(static_cast<const CKTToolbarButton*>(again->ResetButtons().GetHead())->m_nID, 301u);
}

TEST_F(FrameWindowsTest, LoadingStateFitsTheDockRowToTheBar)
{
    auto bar = MakeBar<CMyDAVIToolBar>({101, 102});
    ASSERT_TRUE(bar->StoreState(nullptr));
    CKTDockBarRow* row = bar->GetDockBarRow();
    ASSERT_NE(row, nullptr);
    // The height the bar itself asks for in a horizontal row, taken as the expected thickness.
    const int fitted = bar->CalcFixedLayout(TRUE, TRUE).cy;
    // Makes the row 30 pixels too thick on purpose; the check below makes sure this worked, so
    // that restoring has something to correct.
    row->GetDockBar()->ResizeRow(row, fitted + 30, FALSE);
    ASSERT_NE(row->GetThickness(), fitted);
    bar->RestoreState(nullptr);
    // Asks the bar for its row again, so the check does not rely on the earlier pointer after the
    // state was loaded.
    EXPECT_EQ(bar->GetDockBarRow()->GetThickness(), fitted);
}

TEST_F(FrameWindowsTest, APaneToolBarIsNeverLocked)
{
    CKTToolBar plain;
    CMyDAVIToolBar pane;
    // Both bars are created and loaded with the same arguments, so a difference in locking can
    // only come from the class.
    for (CKTToolBar* bar : {&plain, static_cast<CKTToolBar*>(&pane)}) {
        ASSERT_TRUE(bar->CreateToolBar(m_frame, WS_CHILD | CBRS_ALIGN_TOP, kPaneBarId));
        ASSERT_TRUE(bar->LoadFromResource(kPaneToolBarResource, 0, 0, TRUE, 0, 0, kPaneToolBarImages));
    }
    EXPECT_TRUE(plain.IsLocked()) << "loaded as a locked bar";
    EXPECT_FALSE(pane.IsLocked());
    // Refusing the lock must not cost any buttons: the three from the resource are all there.
    EXPECT_EQ(pane.GetCount(), 3);
}

TEST_F(FrameWindowsTest, TheMonitorViewIsEvenDarkBlueAfterEveryResize)
{
    CMonitorView view;
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 80), m_frame,
                            AFX_IDW_PANE_FIRST));
    // Create was asked for a plain border, but the view must end up without it and with a sunken
    // client edge instead.
    EXPECT_EQ(view.GetStyle() & WS_BORDER, 0u);
    EXPECT_NE(view.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    // Larger, larger again, then smaller than at the start, so both newly uncovered areas and a
    // shrunken view are painted.
    for (CSize size : {CSize(120, 90), CSize(300, 200), CSize(40, 30)}) {
        view.SetWindowPos(nullptr, 10, 10, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect client;
        view.GetClientRect(client);
        // The desktop is read in screen coordinates, while GetClientRect starts at 0, 0.
        view.ClientToScreen(client);
        int other = 0;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                other += marlevo::testkit::HeadlessDesktop::Pixel(x, y) != CMonitorView::kBackground;
        EXPECT_EQ(other, 0) << size.cx << "x" << size.cy;
    }
    // Erasing leaves the target as it is: the paint covers everything.
    marlevo::testkit::PixelCanvas canvas(20, 20);
    ::SetPixel(canvas.dc(), 5, 5, RGB(1, 2, 3));
    // TRUE tells Windows that the background is taken care of. The odd colour set at 5, 5 proves
    // that the view did so without drawing.
    EXPECT_EQ(view.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), TRUE);
    EXPECT_EQ(::GetPixel(canvas.dc(), 5, 5), RGB(1, 2, 3));
    view.DestroyWindow();
}

// Reads the dialog as it shows, then presses OK.
class ShownTrademarkDialog : public CDolbyTrademarkDialog {
public:
    BOOL OnInitDialog() override
    {
        // The base class goes first, so the texts are read after its own set-up.
        CDolbyTrademarkDialog::OnInitDialog();
        char text[256] = {};
        GetWindowText(text, sizeof text);
        caption = text;
        ::GetWindowTextA(::GetDlgItem(m_hWnd, IDOK), text, sizeof text);
        okText = text;
        ::PostMessageA(::GetDlgItem(m_hWnd, IDOK), BM_CLICK, 0, 0);
        return TRUE;
    }
    std::string caption;
    std::string okText;
};

TEST_F(FrameWindowsTest, TheTrademarksDialogClosesWithOk)
{
    ShownTrademarkDialog dialog;
    // DoModal runs its own message loop, so the test cannot press the button from outside; the
    // click posted in OnInitDialog waits until that loop fetches it.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.caption, "Trademarks");
    EXPECT_EQ(dialog.okText, "OK");
}

// The dialog's two pictures load at the size of the statics that show them.
TEST_F(FrameWindowsTest, TheTrademarkPicturesHaveTheirStaticsSize)
{
    CDolbyTrademarkDialog dialog;
    // A real dialog is needed although it is never looked at: MapDialogRect converts with the font
    // of this very dialog.
    ASSERT_TRUE(dialog.Create(CDolbyTrademarkDialog::kTemplateId, m_frame));
    for (const UINT id : {250u, 251u}) {
        SCOPED_TRACE(id);
        // Zero for width and height, without LR_DEFAULTSIZE, loads the bitmap in its own size, so
        // the comparison sees the picture's true measurements.
        HANDLE picture = ::LoadImageA(MarlevoResources_app(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
        ASSERT_NE(picture, nullptr);
        BITMAP bitmap{};
        ASSERT_NE(::GetObjectA(picture, sizeof bitmap, &bitmap), 0);
        CRect statics(0, 0, kTrademarkPictureWidth, kTrademarkPictureHeight);
        // Turns dialog units into pixels: a horizontal unit is a quarter of the base width, a
        // vertical one an eighth of the base height. With a base of 6 by 13 pixels, for instance,
        // 40 by 24 units become 60 by 39.
        dialog.MapDialogRect(statics);
        EXPECT_EQ(CSize(bitmap.bmWidth, bitmap.bmHeight), statics.Size());
        ::DeleteObject(picture);
    }
    dialog.DestroyWindow();
}

// The dialog as the screen shows it at 96 and 144 DPI: its notices within
// 16 levels per channel (font edges), everything else (frame, pictures,
// button) exact.
class TrademarkDialogPicture : public ::testing::TestWithParam<int> {};

TEST_P(TrademarkDialogPicture, MatchesItsGolden)
{
    const int dpi = GetParam();
    // The DPI belongs to the desktop, so it must be set up before the dialog is created and laid
    // out.
    marlevo::testkit::HeadlessDesktop desktop(640, 480, dpi);
    AfxSetResourceHandle(MarlevoResources_app());
    CDolbyTrademarkDialog dialog;
    ASSERT_TRUE(dialog.Create(CDolbyTrademarkDialog::kTemplateId, nullptr));
    dialog.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // Lets all pending painting finish; otherwise the copy below could catch a half-drawn dialog.
    marlevo::testkit::PumpUntilIdle();
    CRect window;
    dialog.GetWindowRect(window);
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    HDC screen = ::GetDC(nullptr);
    // Copied from the screen and not from the dialog's client area, so that the frame and caption
    // are in the picture too.
    EXPECT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
    ::ReleaseDC(nullptr, screen);
    // The notices' statics, in window coordinates.
    std::vector<RECT> notices;
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        ::GetClassNameA(child, className, sizeof className);
        // SS_LEFT is 0, and a plain push button has 0 in its type bits as well, so the style alone
        // is not enough and the class name is checked too. The picture statics have another type
        // and drop out.
        if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_LEFT || std::string(className) != "Static")
            continue;
        CRect rect;
        ::GetWindowRect(child, rect);
        // The canvas begins at the dialog's upper left corner, so screen positions are shifted by
        // that much.
        rect.OffsetRect(-window.left, -window.top);
        notices.push_back(rect);
    }
    // The region built from these decides where differences are forgiven; a missing or extra
    // notice would silently move that limit.
    ASSERT_EQ(notices.size(), 3u);
    const std::string name = "trademarks_" + std::to_string(dpi);
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png";
    // First the whole picture with the tolerance that the notices' font edges need.
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, kNoticeTolerance, name));
    const auto surface = marlevo::gdi::DcSurface(canvas.dc(), nullptr);
    const auto expected = marlevo::display::ReadPng(golden);
    ASSERT_NE(expected, nullptr);
    const marlevo::gdi::Region text = marlevo::gdi::Region::fromRects(notices);
    // Then once more with no tolerance, leaving out the notices' rectangles, so that a slight
    // change in the frame, pictures or button cannot hide behind the looser check.
    EXPECT_EQ(marlevo::testkit::CompareImages(*surface, *expected, 0, &text).mismatches, 0) << "outside the notices";
    dialog.DestroyWindow();
}

// Each value is a run of its own with its own golden, trademarks_96 and trademarks_144.
INSTANTIATE_TEST_SUITE_P(Dpi, TrademarkDialogPicture, ::testing::Values(96, 144));

}  // namespace
