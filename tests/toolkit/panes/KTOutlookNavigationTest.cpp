/*
 * Checks how the navigation-pane look shares its pages between page buttons and a row of small
 * icons, and how the result is painted. MakeNavigation sizes a five-page bar for a chosen number
 * of page buttons; tests then change that number by command, by dragging the splitter or by
 * shrinking the window, and count the icons left in the row. A page without a button appears as an
 * icon, so with five pages three buttons leave two icons. The visual manager and the global
 * metrics are shared by all tests, so a test that changes them restores them before it ends.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarToolBar.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace kt_outlook_navigation_test {

using marlevo::testkit::PixelCanvas;
using outlooktest::OutlookBarTest;

namespace {

// Adds sizing, counting and dragging helpers to the common bar fixture; the bar they work on is
// made by MakeNavigation or by the test itself.
class KTOutlookNavigationTest : public OutlookBarTest {
protected:
    // A navigation-pane bar of five pages whose inner height leaves room for `room` page buttons.
    void MakeNavigation(int room)
    {
        // A provisional size, needed because button and row heights can only be measured once a
        // bar exists. The final size is set at the end.
        MakeBar(160, 400);
        bar->SetNavigationPaneLook(TRUE);
        AddPages(5);
        Tabs().ActivateTab(0);
        const int h = Tabs().GetButtonHeight();
        CRect window, client;
        Tabs().GetWindowRect(window);
        Tabs().GetClientRect(client);
        const int toolbar = ToolbarHeight();
        // For room 3 this is seven and a half button heights, plus the icon row and 2 pixels. The
        // extra half button keeps the result off an exact boundary without making room for a
        // further button.
        ResizeBar(160, (2 * room + 1) * h + toolbar + h / 2 + 2);
    }
    // The look with its caption, splitter, two page buttons and the icon row, painted as shown.
    void ExpectNavigationPicture(const char* name);
    int ToolbarHeight()
    {
        CRect rect;
        Tabs().GetToolBar().GetWindowRect(rect);
        // A row that has no height yet is taken as 16 + 6 + 8 = 30 pixels.
        return rect.Height() > 0 ? rect.Height() : 16 + 6 + 8;
    }
    int PageIcons()
    {
        int count = 0;
        CKTOutlookBarToolBar& row = Tabs().GetToolBar();
        // A negative page number marks a button in the row that stands for no page, so it is not
        // counted.
        for (int index = 0; index < row.GetCount(); ++index) count += row.PageOfButton(index) >= 0;
        return count;
    }
    CPoint Screen(CPoint point)
    {
        Tabs().ClientToScreen(&point);
        return point;
    }
    // Pressed on the splitter's top edge, moved by dy in half-button steps, released.
    void DragSplitterBy(int dy)
    {
        // The drag starts on the top edge, so the distance moved is measured from the splitter's
        // own top.
        const CPoint from = Screen(CPoint(Tabs().GetSplitterRect().CenterPoint().x, Tabs().GetSplitterRect().top));
        marlevo::user::InjectMouseMove(from);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::testkit::PumpAppUntilIdle();
        // At least 1, so that the loop advances even for a tiny button height.
        const int step = std::max(1, Tabs().GetButtonHeight() / 2);
        for (int moved = 0; moved != dy;) {
            // The last step is cut short to land exactly on dy. With a button height of 20 and dy
            // of -19 the moves are -10 and then -19, never -20. A dy of 0 makes no move at all.
            moved = dy < 0 ? std::max(dy, moved - step) : std::min(dy, moved + step);
            // Each position is computed from the starting point, so a splitter that moves during
            // the drag does not shift the later steps.
            marlevo::user::InjectMouseMove(CPoint(from.x, from.y + moved));
            marlevo::testkit::PumpAppUntilIdle();
        }
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        marlevo::testkit::PumpAppUntilIdle();
        // Lets time pass so that a second drag does not begin with a double click.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
};

}  // namespace

TEST_F(KTOutlookNavigationTest, ShowMoreStopsAtTheRoomShowFewerMovesEveryPageToTheIcons)
{
    MakeNavigation(3);
    ASSERT_EQ(Tabs().GetMostPageButtons(), 3);
    EXPECT_EQ(Tabs().GetShownPageButtons(), -1);  // all that fit
    EXPECT_FALSE(Tabs().CanShowMoreButtons());
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 3);
    EXPECT_EQ(PageIcons(), 2);
    // Runs through 2, 1 and 0 buttons, with 3, 4 and 5 icons: each button taken away must reappear
    // as an icon.
    for (int shown = 2; shown >= 0; --shown) {
        ASSERT_TRUE(Tabs().CanShowFewerButtons());
        Tabs().ShowFewerButtons();
        EXPECT_EQ(Tabs().GetShownPageButtons(), shown);
        EXPECT_EQ(Tabs().GetShownPageButtonCount(), shown);
        EXPECT_EQ(PageIcons(), 5 - shown);
    }
    EXPECT_FALSE(Tabs().CanShowFewerButtons());
    // From none shown, one step gives exactly one button and does not return to showing all that
    // fit.
    Tabs().ShowMoreButtons();
    EXPECT_EQ(Tabs().GetShownPageButtons(), 1);
}

TEST_F(KTOutlookNavigationTest, DraggingTheSplitterShowsWholeButtonsOnly)
{
    MakeNavigation(4);
    Tabs().SetShownPageButtons(1);
    // The new count must be laid out first, because the drag reads the splitter's position.
    Tabs().RecalcTabLayout();
    const int h = Tabs().GetButtonHeight();
    // One pixel short of a whole button, so the count must not change.
    DragSplitterBy(-(h - 1));
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 1) << "less than one button height";
    DragSplitterBy(-2 * h);
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 3) << "two button heights";
    CPoint cursor;
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.y, Screen(Tabs().GetSplitterRect().CenterPoint()).y) << "the cursor is put back on the splitter";
}

// A drag whose capture another window took is over: later moves without
// the button change nothing.
TEST_F(KTOutlookNavigationTest, ASplitterDragEndsWhenAnotherWindowTakesTheMouse)
{
    MakeNavigation(4);
    Tabs().SetShownPageButtons(1);
    Tabs().RecalcTabLayout();
    const int h = Tabs().GetButtonHeight();
    const CPoint from = Screen(CPoint(Tabs().GetSplitterRect().CenterPoint().x, Tabs().GetSplitterRect().top));
    marlevo::user::InjectMouseMove(from);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpAppUntilIdle();
    // Proves that the drag has really begun; without it the final check would pass for the wrong
    // reason.
    ASSERT_EQ(CWnd::GetCapture(), &Tabs());
    frame->SetCapture();  // a menu or another window takes the mouse and the release
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpAppUntilIdle();
    ::ReleaseCapture();
    // Two button heights above the splitter is a distance that would add two buttons if the drag
    // were still alive.
    Tabs().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, Tabs().GetSplitterRect().top - 2 * h));
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 1);
}

TEST_F(KTOutlookNavigationTest, ASmallIconActivatesItsPageAndShowsChecked)
{
    MakeNavigation(2);
    CKTOutlookBarToolBar& row = Tabs().GetToolBar();
    int index = -1;
    // Looks for the icon of the last page, which is in the row because only two pages have
    // buttons.
    for (int n = 0; n < row.GetCount() && index < 0; ++n)
        if (row.PageOfButton(n) == 4) index = n;
    ASSERT_GE(index, 0);
    EXPECT_TRUE(row.HandleButtonClick(*row.GetButton(index)));
    EXPECT_EQ(Tabs().GetActiveTab(), 4);
    EXPECT_NE(row.GetButtonStyle(index) & CKTToolbarButton::kChecked, 0u);
    // Buttons that stand for no page are skipped; of the page icons only the active one may be
    // checked.
    for (int n = 0; n < row.GetCount(); ++n)
        if (n != index && row.PageOfButton(n) >= 0) EXPECT_EQ(row.GetButtonStyle(n) & CKTToolbarButton::kChecked, 0u);
}

TEST_F(KTOutlookNavigationTest, AShortWindowShowsNoButtonsNeverAll)
{
    MakeNavigation(3);
    // One button height and 10 pixels cannot hold the icon row and a button as well.
    ResizeBar(160, Tabs().GetButtonHeight() + 10);
    EXPECT_EQ(Tabs().GetMostPageButtons(), 0);
    // The count must come out as 0, because -1 is the setting that means all that fit.
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 0);
    EXPECT_FALSE(Tabs().CanShowMoreButtons());
    EXPECT_FALSE(Tabs().CanShowFewerButtons());
}

TEST_F(KTOutlookNavigationTest, GoldenCaptionSplitterButtonsAndIcons)
{
    ExpectNavigationPicture("outlook_navigation_96");
}

TEST_F(KTOutlookNavigationTest, GoldenCaptionSplitterButtonsAndIconsAt144Dpi)
{
    {
        marlevo::testkit::HeadlessDesktop scaled(640, 480, 144);
        // The shared metrics are rebuilt after the scaled desktop exists, so that they take its
        // 144 DPI.
        KTRebuildGlobalDataForTest();
        ExpectNavigationPicture("outlook_navigation_144");
        // The bar is destroyed inside the block, while the desktop it was created on still exists.
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
    // Rebuilt once more after the scaled desktop has gone, so later tests do not inherit its
    // metrics.
    KTRebuildGlobalDataForTest();
}

// In the 2010 studio look the caption takes the page-button interior: the
// caption gradient with white text.
TEST_F(KTOutlookNavigationTest, GoldenInTheStudio2010Look)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2010));
    ExpectNavigationPicture("outlook_navigation_vs2010_96");
    // The look is shared by the whole process, so the default is put back and the current manager
    // destroyed for the tests that follow.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}

void KTOutlookNavigationTest::ExpectNavigationPicture(const char* name)
{
    MakeNavigation(2);
    const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0), RGB(120, 0, 160)};
    // Scaled to the window's DPI: 16 pixels at 96 DPI, 24 at 144.
    const int icon = KTGetGlobalUtils().ScaleIntForWindow(16, Tabs().GetSafeHwnd());
    std::vector<HICON> icons;
    for (int tab = 0; tab < 5; ++tab) {
        icons.push_back(outlooktest::MakeFlagIcon(CSize(icon, icon), colours[tab]));
        Tabs().SetTabIcon(tab, icons.back());
    }
    // The active page shows two buttons of its own.
    CKTOutlookBarPane* page = bar->CustomPages()[1];
    page->SetOwnImageListMode(TRUE);
    page->SetTextLabels(TRUE);
    // At 144 DPI this is 48, and the bar height below grows in proportion to 300 * 48 / 32 = 450.
    const int image = KTGetGlobalUtils().ScaleIntForWindow(32, Tabs().GetSafeHwnd());
    for (int n = 0; n < 2; ++n) {
        HBITMAP bitmap = outlooktest::MakeFlagBitmap(CSize(image, image), RGB(255, 0, 255), colours[n + 2]);
        page->InsertImageButton(page->AddBitmapImage(bitmap), n == 0 ? "Inbox" : "Calendar", UINT(1 + n));
        ::DeleteObject(bitmap);
    }
    // Tall enough for the page's buttons with their labels, two page buttons shown.
    ResizeBar(160, 300 * image / 32);
    // The count is set again explicitly, because the bar is now taller than the size
    // MakeNavigation chose for two buttons.
    Tabs().SetShownPageButtons(2);
    Tabs().ActivateTab(1);
    Tabs().RecalcTabLayout();
    CRect window;
    Tabs().GetWindowRect(window);
    PixelCanvas canvas(window.Width(), -window.Height());
    outlooktest::CaptureWindow(Tabs(), canvas);
    EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, name));
    // The icons belong to the test and are needed until the window has been captured.
    for (HICON made : icons) ::DestroyIcon(made);
}

// A new look lays the window out again at once: the 2010 office look's
// splitter is 6 pixels, the base look's 8.
TEST_F(KTOutlookNavigationTest, ANewLookLaysTheWindowOutAgainAtOnce)
{
    MakeNavigation(2);
    EXPECT_EQ(Tabs().GetSplitterRect().Height(), 8);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2010));
    // Read straight after the switch, with no resize or layout call between, so the change of look
    // itself must have caused the layout.
    EXPECT_EQ(Tabs().GetSplitterRect().Height(), 6) << "without a resize";
    // Five pages less two page buttons leave three icons.
    EXPECT_EQ(PageIcons(), 3) << "the row rebuilt";
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    EXPECT_EQ(Tabs().GetSplitterRect().Height(), 8);
}

// Icons only: no page button, no splitter, every page an icon from the left
// in a row Scale(12) + 8 high, the page area ending just above it.
TEST_F(KTOutlookNavigationTest, IconsOnlyPutsEveryPageInTheRowFromTheLeft)
{
    MakeBar(260, 300);
    bar->SetIconsOnlyLook(TRUE);
    AddPages(4);
    Tabs().ActivateTab(1);
    Tabs().RecalcTabLayout();
    EXPECT_TRUE(Tabs().IsNavigationLook());
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 0);
    EXPECT_TRUE(Tabs().GetSplitterRect().IsRectEmpty());
    CRect inner;
    Tabs().GetClientRect(inner);
    // Takes off a one-pixel border, since the row and the page area are placed inside it.
    inner.DeflateRect(1, 1);
    const int t = 12 + 8;
    EXPECT_EQ(ToolbarHeight(), t);
    // One pixel is left between the page area and the row. In a 300-pixel client area the inner
    // bottom is 299, so the page area ends at 278.
    EXPECT_EQ(Tabs().GetPageArea().bottom, inner.bottom - t - 1);
    CKTOutlookBarToolBar& row = Tabs().GetToolBar();
    ASSERT_EQ(PageIcons(), 4);
    int left = 0;
    for (int n = 0; n < row.GetCount(); ++n) {
        if (row.PageOfButton(n) < 0) continue;
        EXPECT_EQ(row.PageOfButton(n), n) << "in page order";
        // Each icon must start where the previous one ended, so the row has neither gaps nor
        // overlaps.
        EXPECT_EQ(row.GetButton(n)->Rect().left, left) << n;
        left = row.GetButton(n)->Rect().right;
    }
    CKTToolbarButton* checked = row.GetButton(1);
    row.UpdatePageStates();
    EXPECT_NE(row.GetButtonStyle(1) & CKTToolbarButton::kChecked, 0u) << checked->m_strText;
}

// A small image list of its own sets the row's image size; with alpha its
// half-transparent squares blend with the row, without they show in full.
TEST_F(KTOutlookNavigationTest, SmallImagesWithAndWithoutAlpha)
{
    const COLORREF blue = RGB(40, 40, 200);
    // 20-pixel images differ from the usual 16, so the row height shows whether the list's size is
    // used.
    HIMAGELIST list = ::ImageList_Create(20, 20, ILC_COLOR32, 3, 0);
    std::vector<HICON> icons;
    for (int n = 0; n < 3; ++n) {
        icons.push_back(outlooktest::MakeSquareIcon(CSize(20, 20), blue, TRUE));
        ::ImageList_ReplaceIcon(list, -1, icons.back());
    }
    MakeBar(200, 300);
    bar->SetNavigationPaneLook(TRUE);
    AddPages(3);
    Tabs().ActivateTab(0);
    // With no page buttons all three pages have to appear in the row.
    Tabs().SetShownPageButtons(0);
    // Indexed by the alpha flag: 0 holds the colours painted without alpha and 1 those with it.
    COLORREF centre[2] = {}, corner[2] = {};
    for (BOOL alpha : {FALSE, TRUE}) {
        Tabs().SetSmallImages(list, alpha);
        EXPECT_EQ(ToolbarHeight(), 20 + 6 + 8) << "the list's image height sets the row";
        CKTOutlookBarToolBar& row = Tabs().GetToolBar();
        ASSERT_EQ(PageIcons(), 3);
        CRect client;
        row.GetClientRect(client);
        PixelCanvas canvas(client.Width(), -client.Height());
        CDC dc;
        // The canvas keeps ownership of its device context. It is detached after painting, because
        // the CDC destructor would otherwise delete it.
        dc.Attach(canvas.dc());
        row.DoPaint(&dc);
        dc.Detach();
        const CRect button = row.GetButton(0)->Rect();
        const CPoint middle = button.CenterPoint();
        // Canvas pixels hold red in the high byte and COLORREF holds it in the low byte, so the
        // channels are taken apart and reassembled.
        const auto colour = [&](int x, int y) {
            const uint32_t value = canvas.rgb(x, y);
            return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        };
        centre[alpha] = colour(middle.x, middle.y);
        corner[alpha] = colour(middle.x - 8, middle.y - 8);  // outside the square: the row shows
    }
    // The test icon's colour bits are (40, 40, 200) at half strength: shown
    // without alpha they are opaque, with alpha they blend with the row.
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 2;
    };
    // Half of (40, 40, 200) is (20, 20, 100), and the comparison allows 2 per channel for
    // rounding.
    EXPECT_TRUE(near(centre[FALSE], RGB(20, 20, 100))) << std::hex << centre[FALSE];
    EXPECT_GT(GetRValue(centre[TRUE]), 100) << "half of the light row shows through " << std::hex << centre[TRUE];
    // Outside the square the image is fully transparent, so the row's own colour must show in both
    // modes.
    EXPECT_EQ(corner[FALSE], corner[TRUE]);
    EXPECT_NE(corner[FALSE], blue);
    // The window gives up the list before it is destroyed, so it does not keep a dead handle.
    Tabs().SetSmallImages(nullptr, FALSE);
    ::ImageList_Destroy(list);
    for (HICON icon : icons) ::DestroyIcon(icon);
}

}  // namespace kt_outlook_navigation_test
