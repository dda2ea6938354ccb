// The backstage print page over a two-page document view in the frame,
// with the spooler's printers set by the test (the PDF printer, another
// machine's laser printer and a local plotter that lists other papers):
// the page-range items the job allows and what each choice puts into the
// job and the print request; the printer labels, status texts and state
// pictures; the paper labels; copies and collation into the job or the
// device mode; a printer change and the paper it keeps; Print to File; no
// printers; Print closing the view and the view's print command; and the
// page's picture at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/PrintRecords.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterList.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/controls/KTPrintPreviewCtrl.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstagePagePrint.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"

namespace printpagetest {
namespace {

using namespace backstage_fixture;
using marlevo::print::InstalledPrinter;
using ribbon_fixture::RibbonFrameHost;
using Page = CKTRibbonBackstagePagePrint;

// Identifies the inserted button; Open() uses the same number to find the button's element again
// once the backstage view is up.
constexpr UINT kPrintPageCommand = 4807;
constexpr int kPrintPageIndex = 5;  // after the five form pages of the fixture
// Serves twice: as the command sent to the page to toggle the job's flag, and as the ID of the one
// gallery entry left when there are no printers.
constexpr UINT kPrintToFile = 17158;
constexpr int kTolerance = 2;

// Carries the default attribute and stands first in the fixture's list, so a freshly opened page
// has it selected at index 0.
InstalledPrinter PdfPrinter()
{
    InstalledPrinter p;
    p.name = "PDF";
    p.port = "FILE:";
    p.driver = "PDF Writer";
    p.attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT;
    // The order is part of the fixture: tests choose papers by position, so A4 must stay at index
    // 0 and A3 at index 3. Sizes are in tenths of a millimetre: {2100, 2970} is labelled 21 cm x
    // 29.7 cm.
    p.papers = {{DMPAPER_A4, {2100, 2970}, "A4"},
                {DMPAPER_LETTER, {2159, 2794}, "Letter"},
                {DMPAPER_LEGAL, {2159, 3556}, "Legal"},
                {DMPAPER_A3, {2970, 4200}, "A3"},
                {DMPAPER_A5, {1480, 2100}, "A5"}};
    return p;
}

// Another machine's printer: it lists A3 too.
InstalledPrinter LaserPrinter()
{
    InstalledPrinter p;
    // The name repeats the server, as names of shared printers do; the label drops that part again
    // and reads "Laser on office".
    p.server = "\\\\office";
    p.name = "\\\\office\\Laser";
    p.port = "IP_10.0.0.7";
    p.driver = "Laser Driver";
    p.attributes = PRINTER_ATTRIBUTE_NETWORK;
    p.status = 0x200 | 0x2;  // busy, error
    p.papers = {{DMPAPER_LETTER, {2159, 2794}, "Letter"}, {DMPAPER_A4, {2100, 2970}, "A4"},
                {DMPAPER_A3, {2970, 4200}, "A3"}};
    return p;
}

// A local plotter that lists no A3, and a paper whose name fills its whole slot.
InstalledPrinter Plotter()
{
    InstalledPrinter p;
    p.name = "Plotter";
    p.port = "USB001";
    p.driver = "Plot Driver";
    p.attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_FAX;
    // Letter comes first and is what the job falls back to when its old paper is not listed here.
    // The third paper has no size, so its label is the name alone, and its 70 characters exceed
    // the 64 of a paper-name slot.
    p.papers = {{DMPAPER_LETTER, {2159, 2794}, "Letter"},
                {DMPAPER_LEGAL, {2159, 3556}, "Legal"},
                {300, {0, 0}, std::string(70, 'R')}};
    return p;
}

// Two pages, each showing its number as that many squares.
class TwoPageView : public CView {
public:
    // Changes to the print job's flags, taken over in OnPreparePrinting. Set them before the page
    // opens, because the preview prepares its job then.
    DWORD setFlags = 0, clearFlags = 0;
    UINT pages = 2;
    std::vector<UINT>* commands = nullptr;  // the commands it got, kept by the test

    // Puts the page count and the test's flags into the job before DoPreparePrinting, so the
    // preparation already runs with them. Bits are cleared first and set afterwards, so a bit
    // named in both fields ends up set.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(pages);
        info->m_pPD->m_pd.Flags = (info->m_pPD->m_pd.Flags & ~clearFlags) | setFlags;
        return DoPreparePrinting(info);
    }
    void OnDraw(CDC*) override {}
    // Draws a bar, the page's squares and twelve text-like lines of three alternating lengths.
    // Squares are 200 wide and 260 apart: page 2 has them at x 100 and 360, so a golden picture
    // shows which page is where.
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        const int width = dc->GetDeviceCaps(HORZRES);
        dc->FillSolidRect(100, 100, width - 200, 60, RGB(43, 120, 197));
        for (UINT i = 0; i < info->m_nCurPage; ++i) dc->FillSolidRect(100 + int(i) * 260, 300, 200, 200, RGB(0, 0, 0));
        for (int line = 0; line < 12; ++line) dc->FillSolidRect(100, 600 + line * 80, width - 300 - (line % 3) * 150, 30,
                                                                RGB(150, 160, 175));
    }
    // Records the command ID from the low word and reports the command as handled, so it goes no
    // further than this view.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (commands != nullptr) commands->push_back(LOWORD(wParam));
        return TRUE;
    }
};

class PrintPageTest : public ::testing::Test {
protected:
    // Builds the frame, the ribbon button with its print item, and the document view, then opens
    // the backstage on that item. The view must be active in the frame before host->Open, because
    // the page's preview is made from it. The window grows with the DPI: 900 x 640 at 96 becomes
    // 1350 x 960 at 144.
    void Open(int dpi = 96, DWORD setFlags = 0, DWORD clearFlags = 0, UINT pages = 2)
    {
        host = std::make_unique<BackstageHost>(dpi, 900 * dpi / 96, 640 * dpi / 96);
        auto* button = new CKTRibbonButton(kPrintPageCommand, "&Print");
        auto* item = new CKTRibbonBackstageViewItemForm(Page::kTemplate, "Print", RUNTIME_CLASS(CKTRibbonBackstagePagePrint));
        item->SetPrintZoom(200);
        button->AddSubItem(item);
        host->source->Insert(button, kPrintPageIndex);
        view = new TwoPageView;
        view->setFlags = setFlags;
        view->clearFlags = clearFlags;
        view->pages = pages;
        // The list belongs to the fixture, so it can still be read after the view has deleted
        // itself.
        view->commands = &viewCommands;
        ASSERT_TRUE(view->CWnd::CreateEx(0, AfxRegisterWndClass(0), "document", WS_CHILD | WS_VISIBLE,
                                         CRect(0, 0, 200, 200), host->frame, AFX_IDW_PANE_FIRST));
        host->frame->SetActiveView(view);
        ASSERT_NE(host->Open(kPrintPageIndex), nullptr);
        RibbonFrameHost::Pump();
        // The form is reached through the element of the open view. A missing element gives null
        // here, and the assertion below reports it instead of a crash.
        auto* form = dynamic_cast<CKTRibbonBackstageViewItemForm*>(
            BackstageHost::Element(kPrintPageCommand) != nullptr
                ? static_cast<CKTRibbonButton*>(BackstageHost::Element(kPrintPageCommand))->GetSubItems().front()
                : nullptr);
        ASSERT_NE(form, nullptr);
        page = dynamic_cast<Page*>(form->GetPageWnd());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetPreview(), nullptr) << "the preview of the view started";
    }
    void TearDown() override
    {
        // The host has to go here and not with the members: viewCommands is declared after host
        // and so would be destroyed before it, while the view still holds a pointer to that list.
        host.reset();
        marlevo::print::ResetInstalledPrinters();
    }
    // The live record of the preview's job, not a copy, so a test sees changes at once and can
    // make its own. It needs an open page with a running preview.
    PRINTDLGA& Job() { return page->GetPreview()->GetPrintInfo()->m_pPD->m_pd; }
    // Copies the fixed part of the job's device mode, so the block is unlocked again before the
    // caller looks at it. If the block cannot be locked the result is all zeros.
    DEVMODEA Mode()
    {
        DEVMODEA copy{};
        if (auto* mode = static_cast<LPDEVMODEA>(::GlobalLock(Job().hDevMode))) {
            copy = *mode;
            ::GlobalUnlock(Job().hDevMode);
        }
        return copy;
    }
    // Reads the device name at its offset inside the DEVNAMES block; the offset counts characters,
    // which are single bytes here. The text is copied before the block is unlocked, and a block
    // that cannot be locked gives an empty name.
    std::string DeviceName()
    {
        auto* names = static_cast<DEVNAMES*>(::GlobalLock(Job().hDevNames));
        std::string device = names != nullptr ? reinterpret_cast<const char*>(names) + names->wDeviceOffset : "";
        ::GlobalUnlock(Job().hDevNames);
        return device;
    }
    // Chooses a gallery item as a click on it does: selected, then the page hears the gallery's command.
    void Choose(CKTRibbonComboGalleryCtrl& gallery, int index)
    {
        gallery.SelectItem(index);
        // SendMessage returns after the page has handled the command, so the job can be checked
        // right after Choose(). The packed ID and code, with the control's window as lParam, have
        // the form of a real button notification.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(gallery.GetDlgCtrlID(), BN_CLICKED),
                          reinterpret_cast<LPARAM>(gallery.GetSafeHwnd()));
    }
    // The text holds caption and description separated by a line break. An index out of range
    // throws from at() rather than reading past the strings.
    std::string ItemText(CKTRibbonComboGalleryCtrl& gallery, int index)
    {
        return std::string(gallery.GetGallery().m_itemStrings.at(size_t(index)).GetString());
    }

    // Declared first so that it is destroyed last: the job and the application can share printer
    // blocks, and the page must be gone before the application is.
    CWinApp app{"Marlevo"};
    // The order here gives the gallery indexes used throughout: 0 PDF, 1 laser, 2 plotter.
    marlevo::print::ScopedInstalledPrinters printers{{PdfPrinter(), LaserPrinter(), Plotter()}};
    std::unique_ptr<BackstageHost> host;
    TwoPageView* view = nullptr;  // deletes itself with its window
    std::vector<UINT> viewCommands;
    // Borrowed from the form item. It dangles once the backstage view closes or the host is reset,
    // until the next Open() sets it again.
    Page* page = nullptr;
};

}  // namespace

// Checks the rule without a window. Barring the selection removes one item, while barring page
// numbers removes both the current page and the custom range. A document from page 3 to page 3
// loses those two as well, even with no flag set.
TEST(PrintPageRanges, TheItemsAJobOffersByItsFlags)
{
    using R = Page::PageRange;
    const struct Row {
        const char* why;
        DWORD flags;
        UINT minPage, maxPage;
        std::vector<R> items;
    } rows[] = {
        {"everything allowed", 0, 1, 5, {Page::kAllPages, Page::kSelectionRange, Page::kCurrentPage, Page::kCustomRange}},
        {"no selection", Page::kNoSelection, 1, 5, {Page::kAllPages, Page::kCurrentPage, Page::kCustomRange}},
        {"no page numbers", Page::kNoPageNums, 1, 5, {Page::kAllPages, Page::kSelectionRange}},
        {"a single page", 0, 3, 3, {Page::kAllPages, Page::kSelectionRange}},
        {"neither", Page::kNoSelection | Page::kNoPageNums, 1, 5, {Page::kAllPages}},
    };
    // Whole vectors are compared, so the order counts too: an item's position in it is its index
    // in the gallery.
    for (const Row& row : rows) EXPECT_EQ(Page::PageRangesFor(row.flags, row.minPage, row.maxPage), row.items) << row.why;
}

TEST_F(PrintPageTest, EachPageRangeChoiceGoesIntoTheJobAndTheRequestByWhatItIs)
{
    // item is the gallery index, and from and to are the texts typed into the two edit fields.
    // fromPage and toPage are compared just for rows that expect PD_PAGENUMS.
    const struct Row {
        const char* why;
        DWORD setFlags, clearFlags;
        int item;
        const char *from, *to;
        DWORD rangeFlags;
        UINT fromPage, toPage;
    } rows[] = {
        {"all pages", 0, PD_NOSELECTION, 0, "1", "", 0, 1, 2},
        {"the selection", 0, PD_NOSELECTION, 1, "1", "", PD_SELECTION, 1, 2},
        {"the current page", 0, PD_NOSELECTION, 2, "1", "", PD_PAGENUMS, 2, 2},
        {"a custom range", 0, PD_NOSELECTION, 3, "1", "2", PD_PAGENUMS, 1, 2},
        {"an empty To prints the From page alone", 0, PD_NOSELECTION, 3, "2", "", PD_PAGENUMS, 2, 2},
        // Without a selection the items move up; each still does what it says.
        {"no selection: the current page", PD_NOSELECTION, 0, 1, "1", "", PD_PAGENUMS, 2, 2},
        {"no selection: a custom range", PD_NOSELECTION, 0, 2, "1", "2", PD_PAGENUMS, 1, 2},
    };
    // One page per job: the rows of a job run on it one after another.
    DWORD opened = ~0u;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Comparing setFlags is enough, since rows with equal setFlags also have equal clearFlags
        // and stand next to each other.
        if (row.setFlags != opened) {
            // Closes the old frame before the new one is built; the assignment in Open() alone
            // would construct the new host while the old one still exists.
            host.reset();
            Open(96, row.setFlags, row.clearFlags);
            // Page 2 differs from the "1" in the From field, so the current-page rows pass only if
            // the range comes from the preview and not from the edit field.
            page->GetPreview()->GoToPage(2);
            opened = row.setFlags;
        }
        page->GetPagesGallery().SelectItem(row.item);
        page->SetDlgItemText(17164, row.from);
        page->SetDlgItemText(17166, row.to);
        // Clears what the previous row left in this global, so the checks below see just what this
        // call wrote.
        g_ktPrintInfo = CKTPrintInfo{};
        ASSERT_TRUE(page->PreparePrintInfo());
        // Both bits are masked because the rows share one job: the current-page row runs after the
        // selection row and must have removed PD_SELECTION, not merely added PD_PAGENUMS.
        EXPECT_EQ(Job().Flags & (PD_SELECTION | PD_PAGENUMS), row.rangeFlags);
        if (row.rangeFlags == PD_PAGENUMS) {
            EXPECT_EQ(Job().nFromPage, row.fromPage);
            EXPECT_EQ(Job().nToPage, row.toPage);
            EXPECT_EQ(g_ktPrintInfo.m_nFromPage, row.fromPage);
            EXPECT_EQ(g_ktPrintInfo.m_nToPage, row.toPage);
        }
        EXPECT_TRUE(g_ktPrintInfo.m_bValid);
        // The request takes over four of the PRINTDLG bits: PD_SELECTION, PD_PAGENUMS, PD_COLLATE
        // and PD_PRINTTOFILE. A restriction such as PD_NOSELECTION stays in the job and must not
        // show up here.
        EXPECT_EQ(g_ktPrintInfo.m_dwFlags, Job().Flags & 0x33u);
    }
}

TEST_F(PrintPageTest, AJobWithoutPageNumbersOffersTheWholeDocumentAndDisablesFromAndTo)
{
    // One page makes the first and last page equal, which drops the current page and the custom
    // range. The job's own flags already bar the selection, which is why the range test above has
    // to clear PD_NOSELECTION to get that item.
    Open(96, 0, 0, 1);
    EXPECT_EQ(page->GetPageRanges(), std::vector<Page::PageRange>{Page::kAllPages});
    EXPECT_EQ(page->GetPagesGallery().GetCount(), 1);
    EXPECT_EQ(ItemText(page->GetPagesGallery(), 0), "Print All Pages\nPrint the entire document");
    EXPECT_FALSE(page->GetDlgItem(17164)->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(17166)->IsWindowEnabled());
}

TEST(PrintPagePrinters, StatusTexts)
{
    // Attributes and status are separate inputs. The offline attribute decides alone, so 0x400
    // with status 0x80 still reads "Offline"; otherwise the text of each known bit is joined with
    // "; ".
    const struct Row {
        const char* why;
        DWORD attributes, status;
        const char* text;
    } rows[] = {
        {"nothing set", 0, 0, "Ready"},
        {"working offline", 0x400, 0, "Offline"},
        {"one bit", 0, 0x8, "Paper Jam"},
        {"the table's order, not the bits'", 0, 0x1 | 0x200 | 0x8, "Busy; Paper Jam; Paused"},
        {"door open before error", 0, 0x2 | 0x400000, "Printer Door Open; Printer Error"},
        {"the last bits", 0, 0x1000000 | 0x800000, "Server Unknown; Power Save"},
        {"a bit no text names", 0, 0x2000000, "Status Unknown"},
        {"offline attribute with a status", 0x400, 0x80, "Offline"},
    };
    for (const Row& row : rows) {
        Page::XPrinterInfo info;
        info.m_dwAttributes = row.attributes;
        info.m_dwStatus = row.status;
        EXPECT_EQ(std::string(info.GetStatusText().GetString()), row.text) << row.why;
    }
}

TEST(PrintPagePrinters, StateImagesAndLabels)
{
    // The expected pictures add up: 1 for the default printer, 2 for a network printer, and so 4
    // for fax in the row that reaches 7.
    const struct Row {
        const char* why;
        const char *server, *name;
        DWORD attributes;
        int image;
        const char* label;
    } rows[] = {
        {"a local printer", "", "PDF", 0x40, 0, "PDF\nReady"},
        {"the default by its attribute", "", "PDF", 0x4, 1, "PDF\nReady"},
        {"the default by its name", "", "Main", 0, 1, "Main\nReady"},
        {"network", "\\\\office", "\\\\office\\Laser", 0x10, 2, "Laser on office\nReady"},
        {"fax on the network, default", "\\\\office", "\\\\office\\Fax", 0x4000 | 0x10 | 0x4, 7,
         "Fax on office\nReady"},
        // The server part goes only when the name starts with it and a separator.
        {"a name without the server", "\\\\office", "Laser", 0x10, 2, "Laser on office\nReady"},
        {"a name shorter than the server", "\\\\office", "\\\\of", 0x10, 2, "\\\\of on office\nReady"},
        {"another server's name", "\\\\office", "\\\\officeX\\Laser", 0x10, 2,
         "\\\\officeX\\Laser on office\nReady"},
    };
    for (const Row& row : rows) {
        Page::XPrinterInfo info;
        info.m_strServerName = row.server;
        info.m_strPrinterName = row.name;
        info.m_dwAttributes = row.attributes;
        // "Main" is the default printer's name for every row, so a printer counts as the default
        // by this name or by its attribute.
        EXPECT_EQ(info.GetImageIndex("Main"), row.image) << row.why;
        // With the server \\office, the name \\office\Laser loses the server and the separator and
        // becomes "Laser", then " on office" is added without the leading backslashes. The second
        // line is the status text, "Ready" for a status of 0.
        EXPECT_EQ(std::string(info.GetLabel().GetString()), row.label) << row.why;
    }
}

TEST(PrintPagePapers, LabelsAndPictures)
{
    // The picture follows the paper code: codes 2 and 300 have none of their own and get picture
    // 0. Sizes are tenths of a millimetre shown in centimetres without trailing zeros, so 4200
    // becomes 42 and 1842 becomes 18.42. One zero dimension is enough to leave the size line out.
    const struct Row {
        WORD code;
        const char* name;
        SIZE size;
        int image;
        const char* label;
    } rows[] = {
        {DMPAPER_A4, "A4", {2100, 2970}, 6, "A4\n21 cm x 29.7 cm"},
        {DMPAPER_LETTER, "Letter", {2159, 2794}, 1, "Letter\n21.59 cm x 27.94 cm"},
        {3, "Tabloid", {2794, 4318}, 2, "Tabloid\n27.94 cm x 43.18 cm"},
        {DMPAPER_LEGAL, "Legal", {2159, 3556}, 3, "Legal\n21.59 cm x 35.56 cm"},
        {7, "Executive", {1842, 2667}, 4, "Executive\n18.42 cm x 26.67 cm"},
        {DMPAPER_A3, "A3", {2970, 4200}, 5, "A3\n29.7 cm x 42 cm"},
        {DMPAPER_A5, "A5", {1480, 2100}, 7, "A5\n14.8 cm x 21 cm"},
        {300, "Roll", {0, 0}, 0, "Roll"},
        {2, "Letter Small", {2159, 0}, 0, "Letter Small"},
    };
    for (const Row& row : rows) {
        Page::XPaperInfo paper;
        paper.m_nPaper = row.code;
        paper.m_strName = row.name;
        paper.m_size = row.size;
        EXPECT_EQ(paper.GetImageIndex(), row.image) << row.name;
        EXPECT_EQ(std::string(paper.GetLabel().GetString()), row.label) << row.name;
    }
}

TEST_F(PrintPageTest, ThePrintersInOrderWithTheJobsOneSelected)
{
    Open();
    ASSERT_EQ(page->GetPrinters().size(), 3u);
    EXPECT_EQ(page->GetPrintersGallery().GetCount(), 3);
    EXPECT_EQ(ItemText(page->GetPrintersGallery(), 0), "PDF\nReady");
    EXPECT_EQ(ItemText(page->GetPrintersGallery(), 1), "Laser on office\nBusy; Printer Error");
    EXPECT_EQ(ItemText(page->GetPrintersGallery(), 2), "Plotter\nReady");
    // The selection and the job's device name must agree, because the user sees the first and the
    // job prints to the second.
    EXPECT_EQ(page->GetPrintersGallery().GetSelectedItem(), 0);
    EXPECT_EQ(DeviceName(), "PDF");
    EXPECT_EQ(page->GetPrinterImages().GetCount(), 8) << "the eight printer-state icons";
    // Its papers, the job's A4 selected.
    ASSERT_EQ(page->GetPapers().size(), 5u);
    EXPECT_EQ(page->GetPapersGallery().GetSelectedItem(), 0);
    EXPECT_EQ(ItemText(page->GetPapersGallery(), 0), "A4\n21 cm x 29.7 cm");
}

TEST_F(PrintPageTest, CopiesAndCollationGoToTheJobOrTheDeviceModeByItsFlag)
{
    // The copy count and the collation live in one of two places. The other place has to stay at
    // one uncollated copy, so every row checks both.
    const struct Row {
        const char* why;
        DWORD setFlags, clearFlags;
        bool collated;
        WORD jobCopies;
        bool jobCollate;
        short modeCopies, modeCollate;
    } rows[] = {
        {"the job keeps them", 0, PD_USEDEVMODECOPIES, true, 3, true, 1, DMCOLLATE_FALSE},
        {"the job keeps them, uncollated", 0, PD_USEDEVMODECOPIES, false, 3, false, 1, DMCOLLATE_FALSE},
        {"the device mode keeps them", PD_USEDEVMODECOPIES, 0, true, 1, false, 3, DMCOLLATE_TRUE},
        {"the device mode keeps them, uncollated", PD_USEDEVMODECOPIES, 0, false, 1, false, 3, DMCOLLATE_FALSE},
    };
    DWORD opened = ~0u;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The two rows of a job run on the same page, so the uncollated row also shows that the
        // collation stored by the row before it is taken back.
        if (row.setFlags != opened) {
            host.reset();
            Open(96, row.setFlags, row.clearFlags);
            opened = row.setFlags;
        }
        page->SetDlgItemText(17156, "3");
        page->GetCollateGallery().SelectItem(row.collated ? 0 : 1);
        // TRUE as the first argument stores the controls' values; FALSE, further down, loads them
        // back into the controls.
        page->TransferPrinterSettings(TRUE, FALSE);
        EXPECT_EQ(Job().nCopies, row.jobCopies);
        EXPECT_EQ((Job().Flags & PD_COLLATE) != 0, row.jobCollate);
        EXPECT_EQ(Mode().dmCopies, row.modeCopies);
        EXPECT_EQ(Mode().dmCollate, row.modeCollate);
        // Read back, the controls show what was stored.
        page->SetDlgItemText(17156, "1");
        page->TransferPrinterSettings(FALSE, FALSE);
        EXPECT_EQ(page->GetDlgItemInt(17156), 3u);
        EXPECT_EQ(page->GetCollateGallery().GetSelectedItem(), row.collated ? 0 : 1);
    }
}

TEST_F(PrintPageTest, AnotherPrinterKeepsThePaperOnlyWhenItListsIt)
{
    const struct Row {
        const char* why;
        int printer;
        const char* device;
        short paper;
        size_t papers;
    } rows[] = {
        {"the laser printer lists A3", 1, "\\\\office\\Laser", DMPAPER_A3, 3},
        {"the plotter does not: its own default", 2, "Plotter", DMPAPER_LETTER, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Open();
        // A3 is chosen first because it is not the PDF printer's initial paper: finding it after
        // the change means it was carried over. The laser printer lists it, while the plotter does
        // not and ends with Letter.
        Choose(page->GetPapersGallery(), 3);  // A3 on the PDF printer
        ASSERT_EQ(Mode().dmPaperSize, DMPAPER_A3);
        Choose(page->GetPrintersGallery(), row.printer);
        EXPECT_EQ(DeviceName(), row.device);
        // The printer is named in the DEVNAMES block and in the device mode. Both have to change
        // together, or the job would pair one printer's name with another's settings.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Mode().dmDeviceName)), row.device);
        EXPECT_EQ(Mode().dmPaperSize, row.paper);
        ASSERT_EQ(page->GetPapers().size(), row.papers);
        const int selected = page->GetPapersGallery().GetSelectedItem();
        // Guards the index below: -1 for no selection would turn into a huge size_t.
        ASSERT_GE(selected, 0);
        EXPECT_EQ(page->GetPapers()[size_t(selected)].m_nPaper, WORD(row.paper));
        // Compares the handles, not the contents: after the change the job and the application
        // refer to the same two blocks.
        EXPECT_EQ(app.m_hDevNames, Job().hDevNames) << "the application prints to the chosen printer too";
        EXPECT_EQ(app.m_hDevMode, Job().hDevMode);
        host.reset();
    }
}

TEST_F(PrintPageTest, AJobWithItsOwnPrinterBlocksFreesThemOnceWhenAnotherPrinterIsChosen)
{
    Open();
    // The job's printer blocks are its own, not the application's.
    CPrintDialog* job = page->GetPreview()->GetPrintInfo()->m_pPD;
    // PD_RETURNDEFAULT needs both handles to be null; the dialog then allocates new blocks for the
    // default printer and returns without showing itself. The blocks used so far remain with the
    // application, which still holds their handles.
    job->m_pd.hDevMode = job->m_pd.hDevNames = nullptr;
    const DWORD flags = job->m_pd.Flags;
    job->m_pd.Flags |= PD_RETURNDEFAULT;
    ASSERT_EQ(job->DoModal(), IDOK);
    // Takes PD_RETURNDEFAULT out of the job again, so that it does not affect later use of the
    // same record.
    job->m_pd.Flags = flags;
    // The case under test exists only while the two handles differ; if they were equal, the checks
    // after the choice would prove nothing.
    ASSERT_NE(Job().hDevNames, app.m_hDevNames);
    Choose(page->GetPrintersGallery(), 2);
    EXPECT_EQ(DeviceName(), "Plotter");
    EXPECT_EQ(app.m_hDevNames, Job().hDevNames);
    EXPECT_EQ(app.m_hDevMode, Job().hDevMode);
    // Closing the page and the application frees each block once (the sanitizer sees any second free or leak).
    host.reset();
}

TEST(PrintPageLabel, TheApplicationsTextIsFilledOnlyWhereANumberGoes)
{
    // The label takes the text up to the first line break. Only %u, %d, %i and their forms with a
    // length or width become the number, without padding: %5u gives "7". %s, %n and %x stay as
    // text, %% becomes one percent sign, a lone one at the end stays, and an empty text gives the
    // bare number.
    const struct Row {
        const char* description;
        const char* label;
    } rows[] = {
        {"Page %u\nPages %u-%u\n", "Page 7"},
        {"", "7"},
        {"%s page %d", "%s page 7"},
        {"%n%x %ld of %5u", "%n%x 7 of 7"},
        {"100%% %i%", "100% 7%"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(std::string(Page::PageLabelText(row.description, 7).GetString()), row.label) << row.description;
}

TEST_F(PrintPageTest, ThePageLabelShowsAPercentSInTheApplicationsTextAsItStands)
{
    Open();
    page->GetPreview()->GetPrintInfo()->m_strPageDesc = "%s: Seite %u\n";
    // The number is both the command that makes the page renew its label and the ID of the label
    // read below. The preview is still on page 1.
    page->SendMessage(WM_COMMAND, 17165, 0);
    CString label;
    page->GetDlgItemText(17165, label);
    EXPECT_STREQ(label, "%s: Seite 1");
}

TEST_F(PrintPageTest, APaperNameIsReadAtMostItsSlotsLength)
{
    Open();
    Choose(page->GetPrintersGallery(), 2);
    ASSERT_EQ(page->GetPapers().size(), 3u);
    // The plotter's name of 70 characters fills the 64-character slot completely, so reading has
    // to stop at the slot's length and not at a terminator.
    EXPECT_EQ(page->GetPapers()[2].m_strName.GetLength(), 64) << "64 characters, no terminator in the slot";
    EXPECT_EQ(std::string(page->GetPapers()[2].GetLabel().GetString()), std::string(64, 'R'));
}

TEST_F(PrintPageTest, PrintToFileTogglesTheJobsFlagAndShowsItsCheck)
{
    Open();
    // Stands in for a menu or button and records what the handler asks for. The initial -1 tells a
    // handler that never set the check from one that set it to 0.
    struct CheckRecorder : CCmdUI {
        BOOL enabled = FALSE;
        int check = -1;
        void Enable(BOOL on) override { enabled = on; }
        void SetCheck(int state) override { check = state; }
    };
    // Asks for the command's state by the route the framework uses for its own updates, with a
    // fresh recorder each time so that no earlier answer is reused.
    auto update = [&]() {
        CheckRecorder recorder;
        recorder.m_nID = kPrintToFile;
        page->OnCmdMsg(kPrintToFile, int(CN_UPDATE_COMMAND_UI), &recorder, nullptr);
        return recorder;
    };
    EXPECT_EQ(Job().Flags & PD_PRINTTOFILE, 0u);
    CheckRecorder before = update();
    EXPECT_TRUE(before.enabled);
    EXPECT_EQ(before.check, 0);
    page->SendMessage(WM_COMMAND, kPrintToFile);
    EXPECT_NE(Job().Flags & PD_PRINTTOFILE, 0u);
    EXPECT_EQ(update().check, 1);
    // The same command again must clear the flag, which shows that it toggles and does not merely
    // set.
    page->SendMessage(WM_COMMAND, kPrintToFile);
    EXPECT_EQ(Job().Flags & PD_PRINTTOFILE, 0u);
    EXPECT_EQ(update().check, 0);
}

TEST_F(PrintPageTest, WithNoPrintersOnlyPrintToFileIsOffered)
{
    Open();
    // The list is emptied after the page has opened, so FillPrinters must also remove the entries
    // of the three printers it had.
    marlevo::print::SetInstalledPrinters({});
    page->FillPrinters();
    EXPECT_TRUE(page->GetPrinters().empty());
    // The count covers printer items alone; Print to File is a separate entry, found among the
    // gallery's sub-items below.
    EXPECT_EQ(page->GetPrintersGallery().GetCount(), 0);
    const auto& entries = page->GetPrintersGallery().GetGallery().GetSubItems();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->GetID(), kPrintToFile);
    EXPECT_EQ(std::string(entries.front()->GetText().GetString()), "Print to File");
}

TEST_F(PrintPageTest, PrintClosesTheViewAndTheDocumentViewGetsThePrintCommand)
{
    Open();
    CWnd* print = page->GetDlgItem(58116);
    ASSERT_TRUE(print->IsWindowEnabled());
    page->SendMessage(WM_COMMAND, MAKEWPARAM(58116, BN_CLICKED), reinterpret_cast<LPARAM>(print->GetSafeHwnd()));
    // Must be read before the pump: handling the queued messages closes the backstage view and
    // destroys the page.
    EXPECT_EQ(page->GetViewToPrint(), view->GetSafeHwnd());
    EXPECT_TRUE(g_ktPrintInfo.m_bValid);
    RibbonFrameHost::Pump();
    EXPECT_EQ(BackstageHost::View(), nullptr) << "the backstage view closed";
    RibbonFrameHost::Pump();  // the page went with the backstage view: its destructor posted the command
    // Comparing the whole list shows that the command came once and that the view got no other
    // command.
    EXPECT_EQ(viewCommands, std::vector<UINT>{ID_FILE_PRINT});
}

TEST_F(PrintPageTest, AViewClosedMeanwhileGetsNoPrintCommand)
{
    Open();
    CWnd* print = page->GetDlgItem(58116);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(58116, BN_CLICKED), reinterpret_cast<LPARAM>(print->GetSafeHwnd()));
    ASSERT_NE(page->GetViewToPrint(), nullptr);
    // Kept because the view object is gone after DestroyWindow, while the handle can still be
    // tested.
    const HWND document = view->GetSafeHwnd();
    // Done before the window is destroyed, so the frame is not left with a pointer to a deleted
    // view.
    host->frame->SetActiveView(nullptr);
    view->DestroyWindow();  // deletes the view: the page holds only its handle
    view = nullptr;
    RibbonFrameHost::Pump();
    EXPECT_EQ(BackstageHost::View(), nullptr);
    EXPECT_FALSE(::IsWindow(document));
    EXPECT_TRUE(viewCommands.empty());
    // The command must not fall back to the frame either, where it would count as a print request
    // without its view.
    EXPECT_EQ(std::count(host->frame->commands.begin(), host->frame->commands.end(), UINT(ID_FILE_PRINT)), 0);
}

class PrintPageGolden : public PrintPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrintPageGolden, ThePageWithATwoPagePreview)
{
    const int dpi = GetParam();
    Open(dpi);
    CKTRibbonBackstageView* backstage = BackstageHost::View();
    // Repaints the whole window tree at once, so no pending paint is missing from the picture.
    backstage->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CRect client;
    backstage->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    // What the view shows on the screen once painted (the zoom slider paints its client only there).
    ::PrintWindow(backstage->GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT);
    // Each DPI has a reference picture of its own, named after it.
    const std::string name = "backstage_print_page_" + std::to_string(dpi);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance, name));
}

INSTANTIATE_TEST_SUITE_P(Dpi, PrintPageGolden, ::testing::Values(96, 144));

}  // namespace printpagetest
