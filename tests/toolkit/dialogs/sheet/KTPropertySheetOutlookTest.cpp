// The sheet's Outlook look: an Outlook bar left of the pages holding one
// pane of page buttons; every page a button (a plain platform page too), the
// images handed on, a click switching pages (through a slide when the sheet
// has one), the selected button checked and scrolled into view, the
// navigation width of the pane, and the preferences sheet as it shows in
// this look.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/gdi/ImageList.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "res/app/resource.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;
using sheettest::MemoryPage;
using sheettest::PlainMemoryPage;
using sheettest::ScriptedSheet;

// Fills and lines are exact; antialiased text may differ by a few levels.
constexpr int kOutlookSheetTolerance = 8;

// A list of square images, each filled with its own colour; 32 bits with alpha or 24.
HIMAGELIST MakeImages(int size, int count, bool alpha)
{
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    HIMAGELIST list = ImageList_Create(size, size, alpha ? ILC_COLOR32 : (ILC_COLOR24 | ILC_MASK), count, 1);
    for (int n = 0; n < count; ++n) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size;
        info.bmiHeader.biHeight = -size;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = alpha ? 32 : 24;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const COLORREF colour = colours[n % 4];
        if (alpha) {
            auto* pixels = static_cast<DWORD*>(bits);
            for (int i = 0; i < size * size; ++i)
                pixels[i] = 0xFF000000u | (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) |
                            GetBValue(colour);
        } else {
            HDC dc = ::CreateCompatibleDC(nullptr);
            HGDIOBJ previous = ::SelectObject(dc, bitmap);
            RECT all{0, 0, size, size};
            HBRUSH brush = ::CreateSolidBrush(colour);
            ::FillRect(dc, &all, brush);
            ::DeleteObject(brush);
            ::SelectObject(dc, previous);
            ::DeleteDC(dc);
        }
        ImageList_Add(list, bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    return list;
}

CPoint ScreenCentre(CKTPropSheetPane& pane, int button)
{
    CRect rect;
    pane.GetItemRect(button, rect);
    CPoint centre = rect.CenterPoint();
    pane.ClientToScreen(&centre);
    return centre;
}

void Click(CPoint screen)
{
    marlevo::user::InjectMouseMove(screen);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
}

std::vector<int> CheckedButtons(CKTPropSheetPane& pane)
{
    std::vector<int> checked;
    for (int i = 0; i < pane.GetCount(); ++i)
        if ((pane.GetButtonStyle(i) & CKTToolbarButton::kChecked) != 0) checked.push_back(i);
    return checked;
}

// A sheet in the Outlook look over four pages, the third a plain platform page.
class OutlookSheetTest : public ::testing::Test {
protected:
    void Build(int effect = 0, HIMAGELIST images = nullptr)
    {
        sheet.SetLook(CKTPropertySheet::LookOutlookPane, 120);
        sheet.EnableThemedLook(TRUE);
        if (effect != 0) sheet.SetPageTransitionEffect(effect, 300, 2);
        if (images != nullptr) sheet.SetNavigationImageList(images, FALSE);
        sheet.AddSheetPage(&one);
        sheet.AddSheetPage(&two);
        sheet.AddSheetPage(&plain);
        sheet.AddSheetPage(&four);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        if (sheet.GetSafeHwnd() != nullptr) sheet.DestroyWindow();
    }
    CKTPropSheetPane& Pane() { return sheet.GetNavigationPane(); }

    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet{"Outlook"};
    MemoryPage one{"One"}, two{"Two"}, four{"Four"};
    PlainMemoryPage plain{"Plain"};
};

TEST_F(OutlookSheetTest, TheBarAndItsPaneStandLeftOfThePages)
{
    Build();
    EXPECT_FALSE(sheet.IsStackedTabs());
    CKTOutlookBar& bar = sheet.GetNavigationBar();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetDlgItem(sheet.GetSafeHwnd(), int(CKTPropertySheet::kOutlookBarId)), bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetStyle() & 0x50001000u, 0x50001000u) << "child, visible, aligned left";
    EXPECT_EQ(sheet.GetNavigationControl(), &bar);
    EXPECT_EQ(Pane().GetDlgCtrlID(), int(CKTPropertySheet::kOutlookPaneId));
    EXPECT_EQ(Pane().GetStyle() & 0x50000000u, 0x50000000u) << "child and visible";
    EXPECT_EQ(Pane().GetOwner(), &sheet);
    EXPECT_EQ(Pane().m_pParent, &sheet);
    EXPECT_TRUE(Pane().IsSheetNavigationPane());
    CKTOutlookWnd* tabs = bar.GetOutlookWnd();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->GetHideSingleTab()) << "one page: no page button row";
    for (UINT id : {CKTPropertySheet::kTreeId, CKTPropertySheet::kTabsId, CKTPropertySheet::kListId})
        EXPECT_EQ(::GetDlgItem(sheet.GetSafeHwnd(), int(id)), nullptr) << id;

    // The bar fills the navigation strip; the pages lie right of it.
    const CRect barRect = sheettest::RectIn(sheet.GetSafeHwnd(), bar.GetSafeHwnd());
    const CRect page = sheettest::RectIn(sheet.GetSafeHwnd(), one.GetSafeHwnd());
    EXPECT_EQ(barRect.left, 1);
    EXPECT_EQ(barRect.Width(), 120 - 2);
    EXPECT_GE(page.left, barRect.right);
    EXPECT_FALSE(::IsWindowVisible(sheet.Tabs()));
}

TEST_F(OutlookSheetTest, EveryPageIsAButtonInOrderAPlainPageToo)
{
    Build(0, MakeImages(24, 4, true));
    ASSERT_EQ(Pane().GetCount(), 4);
    const char* labels[] = {"One", "Two", "Plain", "Four"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(Pane().GetButtonText(i)), labels[i]);
        EXPECT_EQ(Pane().GetButton(i)->GetImage(), i);
    }
    EXPECT_TRUE(sheet.HasAlphaNavigationImages());
    EXPECT_EQ(Pane().PaneImages().GetCount(), 4);
    EXPECT_EQ(Pane().PaneImageSize(), CSize(24, 24));
}

TEST_F(OutlookSheetTest, ImagesSetAfterCreationGoToThePaneUnlessCustomImagesWereUsed)
{
    Build();
    ASSERT_EQ(Pane().GetCount(), 4);
    sheet.SetNavigationImageList(MakeImages(32, 4, true), FALSE);
    EXPECT_EQ(Pane().PaneImageSize(), CSize(32, 32));
    EXPECT_EQ(Pane().PaneImages().GetCount(), 4);

    sheet.AddPageToNavigation(0, FALSE, 3);  // a page shown with another page's image
    sheet.SetNavigationImageList(MakeImages(16, 4, true), FALSE);
    EXPECT_EQ(Pane().PaneImageSize(), CSize(32, 32)) << "custom images stay";
}

TEST_F(OutlookSheetTest, AClickSwitchesPagesAndOnlyTheSelectedButtonIsChecked)
{
    Build();
    EXPECT_EQ(CheckedButtons(Pane()), std::vector<int>{0}) << "the first page's button from the start";
    Click(ScreenCentre(Pane(), 1));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(CheckedButtons(Pane()), std::vector<int>{1});
    Click(ScreenCentre(Pane(), 1));
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the active page's button does nothing";
    Click(ScreenCentre(Pane(), 2));
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(CheckedButtons(Pane()), std::vector<int>{2}) << "a plain platform page too";

    // A page that refuses to be left keeps the sheet and the pane on it.
    Click(ScreenCentre(Pane(), 3));
    EXPECT_EQ(sheet.GetActiveIndex(), 3);
    four.refuseToLeave = TRUE;
    Click(ScreenCentre(Pane(), 0));
    EXPECT_EQ(sheet.GetActiveIndex(), 3);
    EXPECT_EQ(CheckedButtons(Pane()), std::vector<int>{3}) << "the pane checks the page it stays on";
    four.refuseToLeave = FALSE;

    sheet.SendMessage(UM_SHEET_SELECT_PANE_BUTTON, 1);
    EXPECT_EQ(CheckedButtons(Pane()), std::vector<int>{1}) << "the message checks only its button";
}

TEST_F(OutlookSheetTest, WithASlideTheClickAnimatesAndThePaneStopsTracking)
{
    Build(CKTPageTransitionManager::kSlide);
    Click(ScreenCentre(Pane(), 1));
    ASSERT_TRUE(sheet.IsTransitionRunning());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    for (int i = 0; i < Pane().GetCount(); ++i)
        EXPECT_EQ(Pane().GetButtonStyle(i) & CKTToolbarButton::kPressed, 0u) << "the pane's tracking was cancelled";
    for (int t = 0; t < 300; t += CKTAnimationManager::kStepMs) {
        HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
        PumpAppUntilIdle();
    }
    EXPECT_FALSE(sheet.IsTransitionRunning());
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(CheckedButtons(Pane()), std::vector<int>{1});
}

TEST_F(OutlookSheetTest, TheSelectedButtonScrollsIntoAShortPaneAndBack)
{
    Build(0, MakeImages(32, 4, true));
    CRect bar;
    sheet.GetNavigationBar().GetClientRect(bar);
    CRect button;
    Pane().GetItemRect(0, button);
    // Room for a little more than one button.
    Pane().SetWindowPos(nullptr, 0, 0, bar.Width(), button.Height() + button.Height() / 2,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pane().LayoutButtons();
    CRect client;
    Pane().GetClientRect(client);

    Pane().EnsureButtonVisible(3);
    Pane().GetItemRect(3, button);
    EXPECT_GE(button.top, client.top);
    EXPECT_LE(button.bottom, client.bottom);
    EXPECT_GT(Pane().GetScrollOffset(), 0);

    Pane().EnsureButtonVisible(0);
    Pane().GetItemRect(0, button);
    EXPECT_GE(button.top, client.top);
    EXPECT_EQ(Pane().GetScrollOffset(), 0);

    // A pane lower than one button leaves it where it is.
    Pane().SetWindowPos(nullptr, 0, 0, bar.Width(), button.Height() / 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pane().LayoutButtons();
    Pane().EnsureButtonVisible(3);
    EXPECT_EQ(Pane().GetScrollOffset(), 0);
}

// The pane's width rule against the list's and the tree's, with labels
// narrower than the images: the pane takes the wider of the two, the list
// adds the image's width beside its labels, the tree shows no images.
TEST(KTPropertySheetOutlookWidthTest, ThePaneTakesTheWiderOfLabelAndImage)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        sheettest::DpiDesktop desktop{1024, 768, dpi};
        const auto widthOf = [](int look, bool images) {
            ScriptedSheet sheet("Width");
            MemoryPage first("A"), second("B");
            sheet.SetLook(look, 100);
            sheet.AddSheetPage(&first);
            sheet.AddSheetPage(&second);
            if (images) sheet.SetNavigationImageList(MakeImages(48, 2, true), FALSE);
            sheettest::MakeModeless(sheet);
            const int width = sheet.CalcNavigationWidth();
            sheet.DestroyWindow();
            return width;
        };
        const int margin = ::MulDiv(10, dpi, 96);
        const int plain = widthOf(CKTPropertySheet::LookList, false);
        const int label = plain - 2 * margin;
        ASSERT_LT(label, 48 + margin) << "the labels are narrower than an image";
        EXPECT_EQ(widthOf(CKTPropertySheet::LookOutlookPane, false), plain);
        EXPECT_EQ(widthOf(CKTPropertySheet::LookOutlookPane, true), 48 + margin + 2 * margin);
        EXPECT_EQ(widthOf(CKTPropertySheet::LookList, true), label + 48 + margin + 2 * margin);
        EXPECT_EQ(widthOf(CKTPropertySheet::LookTree, true), label + ::MulDiv(50, dpi, 96) + 2 * margin);
    }
}

// The application's preferences sheet in this look with two images of its
// header strip, the second page chosen, under the base look.
class OutlookGoldenTest : public ::testing::TestWithParam<int> {};

TEST_P(OutlookGoldenTest, ThePreferencesSheetWithTheSecondPageChosen)
{
    // A screen the sheet fits at 144 DPI (909 pixels high) as it is.
    sheettest::DpiDesktop desktop{1280, 1024, GetParam()};
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    {
        sheettest::PreferencesSheet sheet;
        sheet.SetLook(CKTPropertySheet::LookOutlookPane, 160);
        sheet.SetNavigationIcons(IDB_PREFERENCES_HEADERS, 48, COLORREF(-1), FALSE);
        // The strip's gear and check mark for the two pages (the three between are blank).
        for (int blank = 0; blank < 3; ++blank) ImageList_Remove(sheet.GetNavigationImages().GetSafeHandle(), 1);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        sheet.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        sheet.SetActivePage(1);
        PumpAppUntilIdle();
        EXPECT_EQ(CheckedButtons(sheet.GetNavigationPane()), std::vector<int>{1});
        CRect window;
        sheet.GetWindowRect(window);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        const std::string name = "sheet_preferences_outlook_" + std::to_string(GetParam());
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + name + ".png",
            kOutlookSheetTolerance, name.c_str()));
        sheet.DestroyWindow();
    }
    AfxSetResourceHandle(previous);
}

INSTANTIATE_TEST_SUITE_P(Dpi, OutlookGoldenTest, ::testing::Values(96, 144));

}  // namespace
