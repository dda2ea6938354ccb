// Printing a hosted planner through the document-view sequence: the print
// object made for the current view before the dialog, filled from the
// view whose settings its class copies, one page printed into the PDF
// printer, and deleted at the end; and the print preview in a toolkit
// frame showing that same page, again unchanged when repainted.
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlannerGolden.h"
#include "PlannerWindowFixture.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CCreateContext.h"
#include "platform/afxframe/CPreviewDC.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxframe/res/PreviewBarRes.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/display/Png.h"
#include "platform/print/Printer.h"
#include "platform/registry/RegistryStore.h"
#include "print/PdfReadBack.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/frames/KTPrintPreviewView.h"
#include "toolkit/planner/KTPlannerManagerView.h"
#include "toolkit/planner/print/KTPlannerPrintDay.h"
#include "toolkit/planner/print/KTPlannerPrintDual.h"
#include "toolkit/planner/print/KTPlannerPrintMonth.h"
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

namespace kt_planner_manager_view_print_test {

using planner_test::Date;
namespace testkit = marlevo::testkit;

// The application object that the framework's printing and preview code expects to find.
// SetRegistryKey sends its settings to the registry, which the stage empties before and after each
// test.
class PrintApp : public CWinApp {
public:
    PrintApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// What the host saw of the planner's print object at each step.
struct Seen {
    // The runtime classes stay null if the planner had no print object at that step, so a missing
    // object fails the comparison.
    CRuntimeClass* prepared = nullptr;  // made before the dialog
    UINT maxPage = 0;
    DWORD dialogFlags = 0;
    CRuntimeClass* printed = nullptr;
    std::vector<std::string> descriptions;  // of the appointments it printed
    DWORD timeFlags = 0;
    BOOL timeFinish = FALSE;
    int pages = 0;
    int ended = 0;
    bool goneAtEnd = false;
};

// A host that prints into a file of its choosing and notes each step.
class PrintHost : public CKTPlannerManagerView {
public:
    std::string output;
    Seen seen;
    // The output name must be in place before the base class prepares the job. The print object,
    // the page count and the dialog flags are read afterwards, because the base class sets them
    // up.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->m_strOutput = output.c_str();
        const BOOL ready = CKTPlannerManagerView::OnPreparePrinting(info);
        if (CKTPlannerPrint* print = GetManagerCtrl()->GetPrinter()) seen.prepared = print->GetRuntimeClass();
        seen.maxPage = info->GetMaxPage();
        seen.dialogFlags = info->m_pPD->m_pd.Flags;
        return ready;
    }
    // Notes the print object before the base class draws, which shows that it was filled before
    // the page was started. The framework calls this once a page, so a job of several pages would
    // list the descriptions again for each.
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        if (CKTPlannerPrint* print = GetManagerCtrl()->GetPrinter()) {
            seen.printed = print->GetRuntimeClass();
            const CKTAppointmentArray& printedApps = print->GetAppointments();
            for (INT_PTR i = 0; i < printedApps.GetSize(); ++i) {
                seen.descriptions.emplace_back(printedApps[i]->GetDescription().GetString());
            }
            seen.timeFlags = print->m_dwTimeFlags;
            seen.timeFinish = print->IsDrawTimeFinish();
        }
        ++seen.pages;
        CKTPlannerManagerView::OnPrint(dc, info);
    }
    // The base class goes first because it deletes the print object, and goneAtEnd must be read
    // after that.
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override
    {
        CKTPlannerManagerView::OnEndPrinting(dc, info);
        ++seen.ended;
        seen.goneAtEnd = GetManagerCtrl()->GetPrinter() == nullptr;
    }
};

// A toolkit frame whose only pane is the host, on a desktop large enough
// for a readable preview, the wall clock at Wednesday 10 March 2027 12:00.
class PrintStage {
public:
    // The zone and the desktop are set up first, then the clock, the toolkit's data, the locale
    // and the visual manager, and last the windows that read them. The order matters: a window
    // created earlier would pick up other metrics or another date.
    explicit PrintStage(CRuntimeClass* plannerClass = nullptr)
        : m_zone("UTC"), m_desktop(std::make_unique<testkit::HeadlessDesktop>(900, 820, 96))
    {
        CRegistryStore::Instance().Reset();
        marlevo::base::SetVirtualSystemTime(planner_test::UtcTime(2027, 3, 10, 12, 0));
        KTRebuildGlobalDataForTest();
        KTStartPlanner();
        planner_test::UseUnitedStatesLocale();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
        frame = new CKTFrameWnd;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(nullptr, "Planner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 850, 800)));
        frame->EnableDockSides(0xF000);
        CCreateContext context;
        host = new PrintHost;  // deletes itself with its window
        // The planner's class has to be known before Create, which brings the planner into being.
        host->SetPlannerRTC(plannerClass);
        // The small rectangle is a placeholder. AFX_IDW_PANE_FIRST marks the host as the frame's
        // main pane, and RecalcLayout below stretches it over the client area.
        EXPECT_TRUE(host->Create(nullptr, "Planner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                 AFX_IDW_PANE_FIRST, &context));
        // Printing and preview work with the frame's active view, and Preview() finds the preview
        // there as well.
        frame->SetActiveView(host);
        frame->RecalcLayout();
        testkit::PumpUntilIdle();
        planner().SetDate(Date(2027, 3, 10), TRUE);
        // Narrows the printed day to the hours from 8 to 18, where most of the sample appointments
        // lie.
        planner().SetPrintHourInterval(8, 18);
    }
    // An open preview is closed first, while the host and the frame it returns to still exist. The
    // shared settings are put back after the windows are gone.
    ~PrintStage()
    {
        if (auto* preview = Preview()) preview->OnPreviewClose();
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        testkit::PumpUntilIdle();
        CKTVisualManager::SetDefaultManager(nullptr);
        ResetLocaleOverrides();
        CRegistryStore::Instance().Reset();
    }
    PrintStage(const PrintStage&) = delete;
    PrintStage& operator=(const PrintStage&) = delete;

    CKTPlannerManagerCtrl& planner() { return *host->GetManagerCtrl(); }
    // The planner owns an appointment it accepts; one it refuses is deleted here, as nobody else
    // would do it.
    void Add(const COleDateTime& start, const COleDateTime& finish, const char* text)
    {
        auto* appointment = new CKTAppointment(start, finish, text);
        if (!planner().AddAppointment(appointment, TRUE, FALSE)) delete appointment;
    }
    // A working week of appointments around Wednesday 10 March.
    void AddWeek()
    {
        Add(Date(2027, 3, 8, 10), Date(2027, 3, 8, 11), "Planning");
        Add(Date(2027, 3, 9, 9), Date(2027, 3, 9, 9, 30), "Standup");
        Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12, 30), "Design review");
        Add(Date(2027, 3, 10, 14), Date(2027, 3, 10, 16), "Budget");
        // Runs from midnight to midnight over two whole days, 11 and 12 March.
        Add(Date(2027, 3, 11), Date(2027, 3, 13), "Conference");
        Add(Date(2027, 3, 12, 15), Date(2027, 3, 12, 17), "Interviews");
        // Crosses midnight, from 20:00 on Saturday to 1:00 on Sunday, so it touches two days.
        Add(Date(2027, 3, 13, 20), Date(2027, 3, 14, 1), "Late show");
    }
    // Prints directly (no dialog) into the file.
    void Print(const std::string& output)
    {
        host->output = output;
        host->seen = Seen();
        // SendMessage returns when the command has been handled, so the caller can read `seen` and
        // the file at once.
        host->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    }
    // Null unless the frame still has its window and the active view is a preview. During normal
    // work the host is the active view, and the cast fails.
    CKTPrintPreviewView* Preview() const
    {
        return ::IsWindow(frame->GetSafeHwnd()) ? dynamic_cast<CKTPrintPreviewView*>(frame->GetActiveView())
                                                : nullptr;
    }
    // The frame's client area as it paints itself now.
    std::unique_ptr<testkit::PixelCanvas> FramePicture()
    {
        // Brings the toolbar buttons up to date, as idle time would. Otherwise a state that
        // changes later could make two pictures differ for no reason of drawing.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testkit::PumpUntilIdle();
        CRect client;
        frame->GetClientRect(client);
        auto canvas = std::make_unique<testkit::PixelCanvas>(client.Width(), client.Height());
        EXPECT_TRUE(::PrintWindow(frame->GetSafeHwnd(), canvas->dc(), PW_CLIENTONLY | PW_RENDERFULLCONTENT));
        return canvas;
    }

private:
    testkit::ScopedTimeZone m_zone;
    std::unique_ptr<testkit::HeadlessDesktop> m_desktop;

public:
    // Declared after the time zone and the desktop, so it is built once they exist and destroyed
    // before they go.
    PrintApp app;
    CKTFrameWnd* frame = nullptr;
    PrintHost* host = nullptr;
};

// The two pictures agree within the rectangle.
::testing::AssertionResult SamePixels(const testkit::PixelCanvas& first, const testkit::PixelCanvas& second,
                                      const CRect& within)
{
    // Different sizes are a failure of their own, and the loops below could otherwise read outside
    // the smaller picture. The caller must pass a rectangle that lies within both.
    if (first.width() != second.width() || first.height() != second.height()) {
        return ::testing::AssertionFailure() << "the sizes differ";
    }
    // Grows to the smallest rectangle around the differing pixels, and staying empty means the
    // pictures agree. Differences at (3, 4) and (10, 6) would be reported as (3, 4, 11, 7), right
    // and bottom being exclusive.
    CRect differing;
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            if (first.rgb(x, y) != second.rgb(x, y)) differing.UnionRect(&differing, CRect(x, y, x + 1, y + 1));
        }
    }
    if (differing.IsRectEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixels differ within (" << differing.left << ", " << differing.top
                                         << ", " << differing.right << ", " << differing.bottom << ")";
}

// Each row shows one view, prints it without a dialog and follows the print object: its class
// before the dialog, the class that drew the page, and its absence at the end. The day view maps
// to two classes, depending on whether it shows one day or several.
TEST(KTPlannerManagerViewPrintTest, EachViewPrintsOnePageOfItsPrintClassThroughTheDocumentViewSequence)
{
    struct Row {
        const char* view;
        std::function<void(CKTPlannerManagerCtrl&)> show;
        CRuntimeClass* printClass;
        const char* file;
    };
    const Row rows[] = {
        {"the day view of one day", [](CKTPlannerManagerCtrl& p) { p.SetType(CKTPlannerManagerCtrl::kDay); },
         RUNTIME_CLASS(CKTPlannerPrintDay), "day.pdf"},
        {"the day view of three days",
         [](CKTPlannerManagerCtrl& p) {
             // The type comes first, then the interval: three days from the day view stay in the
             // day view.
             p.SetType(CKTPlannerManagerCtrl::kDay);
             p.SetDateInterval(Date(2027, 3, 9), Date(2027, 3, 11));
         },
         RUNTIME_CLASS(CKTPlannerPrintDual), "dual.pdf"},
        {"the work-week view", [](CKTPlannerManagerCtrl& p) { p.SetType(CKTPlannerManagerCtrl::kWorkWeek); },
         RUNTIME_CLASS(CKTPlannerPrintWeek), "workweek.pdf"},
        {"the week view", [](CKTPlannerManagerCtrl& p) { p.SetType(CKTPlannerManagerCtrl::kWeek); },
         RUNTIME_CLASS(CKTPlannerPrintWeek), "week.pdf"},
        {"the week-days view", [](CKTPlannerManagerCtrl& p) { p.SetType(CKTPlannerManagerCtrl::kWeekDays); },
         RUNTIME_CLASS(CKTPlannerPrintWeek), "weekdays.pdf"},
        {"the month view", [](CKTPlannerManagerCtrl& p) { p.SetType(CKTPlannerManagerCtrl::kMonth); },
         RUNTIME_CLASS(CKTPlannerPrintMonth), "month.pdf"},
    };
    // The contents of the PDF are checked only where the Poppler tools are installed; elsewhere
    // the test stops at the file's existence.
    const bool poppler = print_test::HavePoppler();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.view);
        PrintStage stage;
        stage.AddWeek();
        print_test::ScratchFolder folder;
        const std::string pdf = folder.File(row.file);
        row.show(stage.planner());
        stage.Print(pdf);
        const Seen& seen = stage.host->seen;
        EXPECT_EQ(row.printClass, seen.prepared) << "made before the dialog";
        EXPECT_EQ(1u, seen.maxPage);
        // The dialog must offer neither a selection nor a page range, since the planner prints one
        // page as a whole.
        EXPECT_EQ(DWORD(PD_NOSELECTION | PD_NOPAGENUMS), seen.dialogFlags & (PD_NOSELECTION | PD_NOPAGENUMS));
        EXPECT_EQ(row.printClass, seen.printed);
        EXPECT_EQ(1, seen.pages);
        EXPECT_EQ(1, seen.ended);
        EXPECT_TRUE(seen.goneAtEnd) << "the print object goes with the job";
        ASSERT_TRUE(std::filesystem::exists(pdf));
        if (poppler) {
            const std::string info = print_test::PdfInfo(pdf);
            // The line break belongs to the pattern, so a count such as 10 does not pass for 1.
            // The spaces follow the column layout of the tool's output.
            EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
            EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        }
    }
}

// The work-week view prints with the week's print class, and that class copies its settings from
// the week view. The two views get different values so that the printed ones reveal their source.
TEST(KTPlannerManagerViewPrintTest, TheWorkWeekViewPrintsWithTheWeekViewsSettings)
{
    PrintStage stage;
    CKTPlannerManagerCtrl& planner = stage.planner();
    planner.SetType(CKTPlannerManagerCtrl::kWeek);
    CKTPlannerView* week = planner.GetView(CKTPlannerManagerCtrl::kWeek);
    ASSERT_NE(week, nullptr);
    // 0x3 here and 0x5 on the work-week view below: the flags seen while printing can match just
    // one of them.
    week->m_dwTimeFlags = 0x3;
    week->SetDrawTimeFinish(TRUE);
    planner.SetType(CKTPlannerManagerCtrl::kWorkWeek);
    CKTPlannerView* workWeek = planner.GetCurrentView();
    workWeek->m_dwTimeFlags = 0x5;
    ASSERT_FALSE(workWeek->IsDrawTimeFinish()) << "the two views differ";
    print_test::ScratchFolder folder;
    stage.Print(folder.File("workweek.pdf"));
    EXPECT_EQ(RUNTIME_CLASS(CKTPlannerPrintWeek), stage.host->seen.printed);
    EXPECT_EQ(DWORD(0x3), stage.host->seen.timeFlags);
    EXPECT_TRUE(stage.host->seen.timeFinish);
}

// A planner whose appointments are kept per resource.
class ResourcePlanner : public CKTPlannerManagerCtrl {
    // Gives the class run-time creation, so the host can build it from the RUNTIME_CLASS passed to
    // the stage.
    DECLARE_DYNCREATE(ResourcePlanner)
public:
    ResourcePlanner() : CKTPlannerManagerCtrl(RUNTIME_CLASS(CKTAppointmentMultiStorage)) {}
};
IMPLEMENT_DYNCREATE(ResourcePlanner, CKTPlannerManagerCtrl)

TEST(KTPlannerManagerViewPrintTest, AResourceViewPrintsItsCurrentResourceAndLeavesTheStorageAsItWas)
{
    PrintStage stage(RUNTIME_CLASS(ResourcePlanner));
    CKTPlannerManagerCtrl& planner = stage.planner();
    auto* storage = dynamic_cast<CKTAppointmentBaseMultiStorage*>(planner.GetStorage());
    ASSERT_NE(storage, nullptr);
    for (const UINT id : {1u, 2u}) ASSERT_TRUE(storage->AddResource(id, new CKTAppointmentStorage, nullptr));
    // Both appointments lie at the same hour of the same day, so the resource is what separates
    // them in the printout.
    for (const auto& [id, text] : {std::pair<UINT, const char*>{1, "Alpha"}, {2, "Beta"}}) {
        auto* appointment = new CKTAppointment(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), text);
        // Set before the appointment is added, since the storage sorts it into a resource by this
        // ID.
        appointment->SetResourceID(id);
        ASSERT_TRUE(planner.AddAppointment(appointment, TRUE, FALSE));
    }
    planner.SetType(CKTPlannerManagerCtrl::kMulti);
    ASSERT_TRUE(planner.SetCurrentResourceID(2, TRUE, FALSE));
    const UINT storageResource = storage->GetCurrentResourceID();
    // If the storage already stood at 2, the check that its resource is put back could not notice
    // a change left behind.
    ASSERT_NE(2u, storageResource) << "the view, not the storage, holds the current resource";
    EXPECT_EQ(2, planner.GetQueryAppointmentsCount()) << "the view shows both resources";
    print_test::ScratchFolder folder;
    stage.Print(folder.File("resource.pdf"));
    EXPECT_EQ(RUNTIME_CLASS(CKTPlannerPrintDay), stage.host->seen.printed);
    // Beta belongs to resource 2, the current one. Alpha is visible on screen but must not reach
    // the page.
    EXPECT_EQ(std::vector<std::string>{"Beta"}, stage.host->seen.descriptions) << "only the current resource prints";
    EXPECT_EQ(storageResource, storage->GetCurrentResourceID()) << "the storage's resource is put back";
    EXPECT_EQ(2, planner.GetQueryAppointmentsCount());
}

// Prints the week into an image first, then opens the preview and compares its page with that
// image pixel by pixel. After that the window is painted again, and once more after a frame
// change, and each picture must equal the first.
TEST(KTPlannerManagerViewPrintTest, ThePreviewShowsThePrintedWeekAndDrawsItAgainUnchanged)
{
    PrintStage stage;
    stage.AddWeek();
    stage.planner().SetType(CKTPlannerManagerCtrl::kWeek);
    print_test::ScratchFolder folder;
    // The page as printing makes it: the printer writes PNG pages for a ".png" output.
    stage.Print(folder.File("week.png"));
    // The printer puts the page number into the name: week.png as output gives week-1.png for the
    // first page.
    const auto printed = marlevo::display::ReadPng(folder.File("week-1.png"));
    ASSERT_NE(printed, nullptr);
    // The first job must have dropped its print object, so that the one found below belongs to the
    // preview.
    ASSERT_EQ(nullptr, stage.planner().GetPrinter());

    // Starts the notes afresh, so the final count of ended jobs covers the preview and not the
    // print before it.
    stage.host->seen = Seen();
    // The preview state has to be allocated on the heap, because the preview goes on using it
    // after this call returns.
    ASSERT_TRUE(stage.host->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, stage.host, RUNTIME_CLASS(CKTPrintPreviewView),
                                           new CPrintPreviewState));
    testkit::PumpUntilIdle();
    CKTPrintPreviewView* preview = stage.Preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(stage.planner().GetPrinter(), nullptr) << "the print object lives while the preview shows";
    EXPECT_EQ(RUNTIME_CLASS(CKTPlannerPrintWeek), stage.planner().GetPrinter()->GetRuntimeClass());

    const auto shown = stage.FramePicture();
    EXPECT_TRUE(planner_golden::MatchesGoldenAt(
        *shown, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/golden/host_preview_week.png",
        "host_preview_week"));

    // The page behind the preview, at the printer's size, is the printed page.
    const CSize page = preview->m_pPreviewDC->GetPageSize();
    // Equal sizes are required before the loops, which read both pictures with the same
    // coordinates.
    ASSERT_EQ(page, CSize(printed->width(), printed->height()));
    testkit::PixelCanvas previewed(page.cx, page.cy);
    ASSERT_TRUE(::BitBlt(previewed.dc(), 0, 0, page.cx, page.cy, preview->m_pPreviewDC->m_hDC, 0, 0, SRCCOPY));
    int differing = 0;
    for (int y = 0; y < page.cy; ++y) {
        for (int x = 0; x < page.cx; ++x) {
            // The mask drops the top byte of the printed pixel and leaves the three colour bytes
            // that rgb() returns.
            if ((printed->getPixel(x, y) & 0x00FFFFFFu) != previewed.rgb(x, y)) ++differing;
        }
    }
    EXPECT_EQ(0, differing) << "the preview shows the page printing wrote";

    const auto again = stage.FramePicture();
    // PageRect is in the preview's own coordinates, while the pictures show the frame's client
    // area, so the rectangle is moved over before use.
    CRect shownPage = preview->PageRect(0);
    preview->MapWindowPoints(stage.frame, shownPage);
    // Right and bottom are exclusive, so the last pixel of the page is one less in both
    // directions. It must lie inside the picture for the comparison to stay within bounds.
    ASSERT_TRUE(CRect(0, 0, shown->width(), shown->height()).PtInRect(shownPage.BottomRight() - CSize(1, 1)));
    EXPECT_TRUE(SamePixels(*shown, *again, shownPage)) << "a repaint draws the same page";
    // The whole window too, the toolbar's border included, and after a change of the frame.
    const CRect whole(0, 0, shown->width(), shown->height());
    EXPECT_TRUE(SamePixels(*shown, *again, whole)) << "a repaint draws the same window";
    // Nothing moves or changes size: SWP_FRAMECHANGED alone makes the window work out its frame
    // again and repaint it.
    stage.frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                              SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    testkit::PumpUntilIdle();
    EXPECT_TRUE(SamePixels(*shown, *stage.FramePicture(), whole)) << "a frame change draws the same window";

    stage.frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    testkit::PumpUntilIdle();
    // Once closed, the preview is no longer the active view, and the print object it kept alive is
    // gone with it.
    EXPECT_EQ(nullptr, stage.Preview());
    EXPECT_EQ(nullptr, stage.planner().GetPrinter()) << "closing the preview ends printing";
    EXPECT_EQ(1, stage.host->seen.ended);
}

}  // namespace kt_planner_manager_view_print_test
