// The backstage item whose page is a property sheet: the sheet made on first
// show with its navigation groups and the item's pages, deleted with the view
// while the pages stay their creator's; the caption row in the page size;
// the pages' leave check only while the sheet is in use; the transition
// taken from the ribbon or the item; and the page captions the sheet draws
// (indent, line, none in high contrast), with the view as a golden picture
// at 96 and 144 DPI (tolerance 2 levels per channel for the text's edges).
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/afxdlg/DataExchange.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/backstage/KTBackstagePropertySheetCtrl.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemPropertySheet.h"

namespace backstagesheettest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;

constexpr UINT kSheetCommand = 4807;
constexpr UINT kGeneralPage = 4706, kNetworkPage = 4707;
// A label on the network page that lies close to its left edge; the caption tests hide or move it
// to see how the indent reacts.
constexpr UINT kNetworkLabel = 4771;
constexpr int kSheetItemIndex = 5;  // after the five form pages
constexpr int kGoldenTolerance = 2;

// A page that counts its leave checks (data saved and validated).
class CheckedPage : public CKTPropertyPage {
public:
    explicit CheckedPage(UINT templateId) : CKTPropertyPage(templateId) {}
    int checks = 0;

protected:
    // Counts the direction from controls to data, which runs when a page is left, and not the
    // loading of the controls. The count goes up before the base call, so a check that fails and
    // throws there is counted as well.
    void DoDataExchange(CDataExchange* dx) override
    {
        if (dx->m_bSaveAndValidate) ++checks;
        CKTPropertyPage::DoDataExchange(dx);
    }
};

// The pages outlive the view and its sheet: they are their creator's.
struct SheetPages {
    // general and archive share a template but are separate objects with windows of their own.
    // Tests declare this struct before the host, so the host and its sheet are destroyed first.
    CheckedPage general{kGeneralPage}, network{kNetworkPage}, archive{kGeneralPage};
};

struct SheetOptions {
    BOOL captionRow = TRUE;
    BOOL followRibbon = TRUE;
    // -1 leaves the choice to the sheet; any other value used here is taken as the width.
    int navigationWidth = -1;
};

// Builds the item and puts it into the ribbon before the view opens. A group covers the pages
// added after it, so the calls' order gives the navigation list: Stream, general, network,
// Storage, archive.
void AddSheetItem(BackstageHost& host, SheetPages& pages, const SheetOptions& options = {})
{
    auto* button = new CKTRibbonButton(kSheetCommand, "O&ptions");
    auto* item = new CKTRibbonBackstageViewItemPropertySheet("Options");
    item->AddGroup("Stream");
    item->AddPage(&pages.general);
    item->AddPage(&pages.network);
    item->AddGroup("Storage");
    item->AddPage(&pages.archive);
    item->ShowNavigationCaptionRow(options.captionRow);
    item->FollowRibbonTransitions(options.followRibbon);
    // Effect and duration differ from every value the transition test gives the ribbon, so the
    // sheet's values show which source was used.
    item->SetPageTransitionEffect(CKTPageTransitionManager::kSlide, 450);
    item->SetNavigationWidth(options.navigationWidth);
    button->AddSubItem(item);
    host.source->Insert(button, kSheetItemIndex);
}

// Finds the item through the open view, so call it after host.Open. The cast gives null when the
// element's item is of another kind.
CKTRibbonBackstageViewItemPropertySheet* OpenItem()
{
    return dynamic_cast<CKTRibbonBackstageViewItemPropertySheet*>(
        CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kSheetCommand)));
}

// A COLORREF keeps red in its lowest byte, while the canvas reports red in the highest: RGB(1, 2,
// 3) is 0x030201 and becomes 0x010203.
uint32_t RgbOf(COLORREF color)
{
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

TEST(KTRibbonBackstageSheetItem, TheSheetIsMadeOnFirstShowWithGroupsAndPagesAndGoesWithTheViewLeavingThePages)
{
    SheetPages pages;
    {
        // The inner block ends the host's life while the pages live on, so they can be checked
        // after it.
        BackstageHost host;
        AddSheetItem(host, pages);
        // Opens on another page on purpose: opening directly on the sheet's item would make the
        // sheet before its absence could be checked.
        ASSERT_NE(host.Open(0), nullptr);
        CKTRibbonBackstageViewItemPropertySheet* item = OpenItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetSheet(), nullptr) << "made only when first shown";
        BackstageHost::Panel()->SelectItem(BackstageHost::Element(kSheetCommand));
        RibbonFrameHost::Pump();
        ASSERT_NE(item, nullptr);
        CKTBackstagePropertySheetCtrl* sheet = item->GetSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetSafeHwnd(), nullptr);
        EXPECT_EQ(sheet->GetParent(), BackstageHost::View());
        EXPECT_TRUE(sheet->IsWindowVisible());
        EXPECT_EQ(sheet->GetStyle() & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
                  DWORD(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        EXPECT_TRUE(sheet->IsBackstage());
        EXPECT_TRUE(sheet->IsThemedLook());
        // The sheet must not delete itself when its window goes, because the item holds a pointer
        // to it.
        EXPECT_FALSE(sheet->IsAutoDelete());
        EXPECT_EQ(sheet->GetLook(), int(CKTPropertySheet::LookList));
        EXPECT_EQ(sheet->GetNavigationWidth(), 100) << "-1 takes the sheet's default, 100 scaled";
        ASSERT_EQ(sheet->GetPageCount(), 3);
        EXPECT_EQ(sheet->GetPage(0), &pages.general);
        EXPECT_EQ(sheet->GetPage(2), &pages.archive);
        // The page lies beside the navigation list, not over it.
        CRect pageRect, listRect;
        // Both rectangles are in screen coordinates, so their edges can be compared directly.
        pages.general.GetWindowRect(pageRect);
        sheet->GetNavigationList().GetWindowRect(listRect);
        EXPECT_GE(pageRect.left, listRect.right);
        // Two group captions and three pages in the navigation list.
        CKTListBox& list = sheet->GetNavigationList();
        ASSERT_NE(list.GetSafeHwnd(), nullptr);
        EXPECT_EQ(list.GetCount(), 5);
        CString text;
        list.GetText(0, text);
        EXPECT_STREQ(text, "Stream");
        // Index 3 follows from the order of the calls in AddSheetItem: one caption and two pages
        // come before the second group.
        list.GetText(3, text);
        EXPECT_STREQ(text, "Storage");
        // The regular size: the sheet's size at creation, the navigation width and the caption.
        const CSize regular = item->GetRegularSize(nullptr);
        EXPECT_GT(regular.cy, item->GetCaptionHeight());
        EXPECT_GT(regular.cx, 100);
        // The page area holds the caption row: the list's entry height on top of the regular size.
        const int row = int(list.SendMessage(LB_GETITEMHEIGHT, 0, 0));
        EXPECT_GT(row, 0);
        EXPECT_EQ(item->GetNavigationCaptionHeight(), row);
        EXPECT_EQ(BackstageHost::Panel()->GetPageSize().cy, regular.cy + row);
        // The button stores the page selected last, index 5, and not index 0 with which the view
        // was opened.
        EXPECT_EQ(host.mainButton.m_nBackstagePage, kSheetItemIndex);
        // The sheet took the focus when it was made and keeps it while no key tips show,
        // key tips merely allowed or not; a layout while they show gives it to the view.
        ASSERT_TRUE(host.bar->AreKeyTipsEnabled());
        ASSERT_LT(host.bar->GetKeyTipLevel(), 0);
        const HWND focus = ::GetFocus();
        // The focus may sit on the sheet itself or on one of its controls; both count as the sheet
        // having it.
        EXPECT_TRUE(focus == sheet->GetSafeHwnd() || ::IsChild(sheet->GetSafeHwnd(), focus));
        host.bar->ShowKeyTips(BackstageHost::Panel(), FALSE);
        ASSERT_GE(host.bar->GetKeyTipLevel(), 0);
        CRect viewRect;
        BackstageHost::View()->GetWindowRect(viewRect);
        // Ten pixels less width at the same place are enough to force a layout, the step in which
        // the focus moves while key tips show.
        BackstageHost::View()->SetWindowPos(nullptr, 0, 0, viewRect.Width() - 10, viewRect.Height(),
                                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RibbonFrameHost::Pump();
        EXPECT_EQ(::GetFocus(), BackstageHost::View()->GetSafeHwnd());
        host.bar->ExitKeyTipMode(FALSE);
        // Makes sure the page has a window now; otherwise the null handle after closing would
        // prove nothing.
        ASSERT_NE(pages.general.GetSafeHwnd(), nullptr);
        BackstageHost::View()->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
        EXPECT_EQ(BackstageHost::View(), nullptr);
        EXPECT_EQ(pages.general.GetSafeHwnd(), nullptr) << "the page windows go with the sheet";
    }
    // The page objects are still the test's and usable.
    EXPECT_EQ(pages.network.GetSafeHwnd(), nullptr);
}

TEST(KTRibbonBackstageSheetItem, WithoutTheCaptionRowThePageSizeIsTheRegularSize)
{
    SheetPages pages;
    BackstageHost host;
    SheetOptions options;
    options.captionRow = FALSE;
    // Differs from the sheet's default of 100, so the width found below must come from the item.
    options.navigationWidth = 140;
    AddSheetItem(host, pages, options);
    ASSERT_NE(host.Open(kSheetItemIndex), nullptr);
    CKTRibbonBackstageViewItemPropertySheet* item = OpenItem();
    ASSERT_NE(item->GetSheet(), nullptr);
    EXPECT_EQ(item->GetSheet()->GetNavigationWidth(), 140);
    EXPECT_EQ(item->GetNavigationCaptionHeight(), 0);
    // With no caption row nothing is added to the height, so the two sizes must match exactly.
    EXPECT_EQ(BackstageHost::Panel()->GetPageSize(), item->GetRegularSize(nullptr));
    EXPECT_GT(item->GetRegularSize(nullptr).cx, 140);
}

TEST(KTRibbonBackstageSheetItem, PagesAreCheckedOnLeavingOnlyWhileTheSheetIsInUse)
{
    SheetPages pages;
    BackstageHost host;
    AddSheetItem(host, pages);
    ASSERT_NE(host.Open(kSheetItemIndex), nullptr);
    CKTRibbonBackstageViewItemPropertySheet* item = OpenItem();
    CKTBackstagePropertySheetCtrl* sheet = item->GetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->ArePagesActive());
    // Opening the view may already have run data exchanges, so the count starts from zero just
    // before the page change.
    pages.general.checks = 0;
    ASSERT_TRUE(sheet->SetActivePage(1));
    EXPECT_EQ(pages.general.checks, 1) << "in use: the page left is checked";
    // Puts the item away without closing the view; the sheet and its pages stay, but their leave
    // checks are off.
    item->SetPageActive(FALSE);
    EXPECT_FALSE(sheet->ArePagesActive());
    // The network page is the one being left now, so its counter is the one that must stay at
    // zero.
    pages.network.checks = 0;
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_EQ(pages.network.checks, 0) << "put away: no check";
    item->SetPageActive(TRUE);
    EXPECT_TRUE(sheet->ArePagesActive());
}

// The ribbon's values are what the test sets; effect and duration are what the sheet must end up
// with.
struct TransitionCase {
    const char* name;
    BOOL followRibbon;
    int ribbonEffect, ribbonDuration;
    int effect, duration;
};

TEST(KTRibbonBackstageSheetItem, TheSheetTakesTheRibbonsTransitionOrTheItemsOwn)
{
    // The second case shows that following the ribbon includes having no effect: the sheet takes
    // kNone with 300 and does not fall back to the item's slide with 450.
    const TransitionCase cases[] = {
        {"following the ribbon", TRUE, CKTPageTransitionManager::kFade, 200, CKTPageTransitionManager::kFade, 200},
        {"the ribbon without one", TRUE, CKTPageTransitionManager::kNone, 300, CKTPageTransitionManager::kNone, 300},
        {"the item's own", FALSE, CKTPageTransitionManager::kFade, 200, CKTPageTransitionManager::kSlide, 450},
    };
    for (const TransitionCase& test : cases) {
        SCOPED_TRACE(test.name);
        SheetPages pages;
        BackstageHost host;
        SheetOptions options;
        options.followRibbon = test.followRibbon;
        AddSheetItem(host, pages, options);
        // Set before the view opens, because the sheet is made on first show and has to find the
        // ribbon's values then.
        host.bar->SetBackstagePageTransitionEffect(test.ribbonEffect, test.ribbonDuration);
        ASSERT_NE(host.Open(kSheetItemIndex), nullptr);
        CKTBackstagePropertySheetCtrl* sheet = OpenItem()->GetSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageTransitionEffect(), test.effect);
        EXPECT_EQ(sheet->GetPageTransitionDuration(), test.duration);
    }
}

// ---- the page captions ----

struct CaptionCase {
    const char* name;
    int page;
    BOOL hideNearControl;  // the network page's label near its left edge hidden first
    BOOL highContrast;
};

// The expected indent is worked out from the page as the sheet should do it: 20 scaled pixels at
// most, or less if a visible control starts further left.
TEST(KTRibbonBackstageSheetItem, ThePageCaptionIsIndentedToThePagesControlsWithALineUnderIt)
{
    const CaptionCase cases[] = {
        {"controls far in: 20 scaled pixels", 0, FALSE, FALSE},
        {"a control near the edge: its left edge", 1, FALSE, FALSE},
        {"a hidden control does not count", 1, TRUE, FALSE},
        {"high contrast: no line", 0, FALSE, TRUE},
    };
    for (const CaptionCase& test : cases) {
        SCOPED_TRACE(test.name);
        SheetPages pages;
        BackstageHost host;
        AddSheetItem(host, pages);
        ASSERT_NE(host.Open(kSheetItemIndex), nullptr);
        CKTBackstagePropertySheetCtrl* sheet = OpenItem()->GetSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(test.page));
        CPropertyPage* page = sheet->GetPage(test.page);
        // Null for the general page, which has no such control. Only cases on the network page
        // hide it, so the pointer is valid wherever ShowWindow is called.
        CWnd* nearLabel = page->GetDlgItem(int(kNetworkLabel));
        // The label must be hidden before anything asks for the indent, since the sheet keeps the
        // first value it measures.
        if (test.hideNearControl) nearLabel->ShowWindow(SW_HIDE);
        const int most = globalUtils.ScaleIntForWindow(20, sheet->GetSafeHwnd());
        int expected = most;
        if (nearLabel != nullptr && nearLabel->IsWindowVisible()) {
            CRect label;
            nearLabel->GetWindowRect(label);
            // The indent is measured from the page's own left edge, so the label's screen
            // rectangle is converted first.
            page->ScreenToClient(label);
            ASSERT_LT(label.left, most) << "the fixture's near control lies within 20 scaled pixels";
            expected = label.left;
        }
        // This flag is shared by the whole program, so it is set just for the drawing and put back
        // directly after it, before any check could leave the test.
        globalData.bIsBlackHighContrast = test.highContrast;
        marlevo::testkit::PixelCanvas canvas(300, -40);
        const CRect strip(0, 0, 300, 40);
        sheet->DrawPageCaption(CDC::FromHandle(canvas.dc()), test.page, strip);
        globalData.bIsBlackHighContrast = FALSE;
        // The text begins at the indent.
        const RECT drawn = canvas.boundsExcept(0xFFFFFF);
        ASSERT_LT(drawn.left, drawn.right) << "nothing drawn";
        EXPECT_GE(drawn.left, expected);
        // A few pixels of room, because a glyph's ink need not begin exactly where its text does.
        EXPECT_LE(drawn.left, expected + 3);
        EXPECT_EQ(sheet->GetCaptionIndent(page), expected);
        // The line: across the strip from the indent, below the text's middle.
        const uint32_t shadow = RgbOf(globalData.clrBtnShadow);
        // Looks for a row with the shadow colour both at the indent and in the last column, 299,
        // which a letter cannot satisfy. -1 means no line, as high contrast requires.
        int lineRow = -1;
        for (int y = 0; y < 40; ++y)
            if (canvas.rgb(299, y) == shadow && canvas.rgb(expected, y) == shadow) lineRow = y;
        if (test.highContrast) {
            EXPECT_EQ(lineRow, -1);
        } else {
            EXPECT_GT(lineRow, 20) << "below the vertical middle";
            EXPECT_NE(canvas.rgb(expected - 1, lineRow), shadow) << "the line starts at the indent";
        }
    }
}

TEST(KTRibbonBackstageSheetItem, TheIndentIsKeptOnceMeasuredAndABadPageDrawsNothing)
{
    SheetPages pages;
    BackstageHost host;
    AddSheetItem(host, pages);
    ASSERT_NE(host.Open(kSheetItemIndex), nullptr);
    CKTBackstagePropertySheetCtrl* sheet = OpenItem()->GetSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPropertyPage* page = sheet->GetPage(1);
    const int first = sheet->GetCaptionIndent(page);
    // Moves the label to the very edge of the page. A new measurement would give 0, so an
    // unchanged indent shows that the first value was kept.
    page->GetDlgItem(int(kNetworkLabel))->SetWindowPos(nullptr, 0, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(sheet->GetCaptionIndent(page), first);
    // The sheet has pages 0 to 2, so these are the nearest invalid indexes on either side.
    for (int bad : {-1, 3}) {
        marlevo::testkit::PixelCanvas canvas(200, -40);
        sheet->DrawPageCaption(CDC::FromHandle(canvas.dc()), bad, CRect(0, 0, 200, 40));
        const RECT drawn = canvas.boundsExcept(0xFFFFFF);
        // Bounds whose left edge is not before the right one are empty: no pixel differs from the
        // white background.
        EXPECT_GE(drawn.left, drawn.right) << "page " << bad;
    }
    // The third page has no window until shown.
    ASSERT_EQ(pages.archive.GetSafeHwnd(), nullptr);
    marlevo::testkit::PixelCanvas canvas(200, -40);
    // Index 2 is valid, but its page has no window to measure or take a caption from, so again
    // nothing is drawn.
    sheet->DrawPageCaption(CDC::FromHandle(canvas.dc()), 2, CRect(0, 0, 200, 40));
    const RECT drawn = canvas.boundsExcept(0xFFFFFF);
    EXPECT_GE(drawn.left, drawn.right);
}

class BackstageSheetGolden : public ::testing::TestWithParam<int> {};

TEST_P(BackstageSheetGolden, TheSheetPageWithItsNavigationGroupsAndPageCaption)
{
    const int dpi = GetParam();
    SheetPages pages;
    // The window grows with the DPI, 640 x 420 at 96 and 960 x 630 at 144, so both pictures show
    // the same layout at different scales.
    BackstageHost host(dpi, 640 * dpi / 96, 420 * dpi / 96);
    // Switched on before the view opens, so the sheet is laid out with room for the caption from
    // the start.
    host.bar->EnableBackstagePageCaptions(TRUE);
    AddSheetItem(host, pages);
    ASSERT_NE(host.Open(kSheetItemIndex), nullptr);
    RibbonFrameHost::Pump();
    CKTRibbonBackstageView* view = BackstageHost::View();
    CRect client;
    view->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    // Has the view draw its background, its client area and its child windows into the canvas, so
    // the sheet and its page are in the picture too.
    view->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    const std::string name = "backstage_sheet_page_" + std::to_string(dpi);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kGoldenTolerance, name));
}

INSTANTIATE_TEST_SUITE_P(Dpi, BackstageSheetGolden, ::testing::Values(96, 144));

}  // namespace backstagesheettest
