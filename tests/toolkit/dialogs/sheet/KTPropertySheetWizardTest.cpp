// The wizard looks: the header band and back button sized from images (by
// DPI) or from the text, the back button taking over Back, the refreshed
// standard buttons with Enter still running the default command, the
// separator only with a header or a layout, Back and Next with the pages'
// answers, double clicks swallowed, and a page fitted to the sheet.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/graphics/KTAnimationStepper.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using sheettest::MemoryPage;
using sheettest::RectIn;
using sheettest::ScriptedSheet;


// One display density and the two sizes expected at it. The numbers fit a band of one and a half
// button sides, rounded down: 32 gives 48, and 25 gives 37.
struct BandCase {
    int dpi;
    int buttonSide;
    int band;
};

TEST(KTPropertySheetWizardBandTest, TheBandAndBackButtonFollowTheImagesSize)
{
    for (const BandCase& c : {BandCase{144, 32, 48}, BandCase{96, 25, 37}}) {
        SCOPED_TRACE(c.dpi);
        // The desktop is made anew inside the loop and before the sheet, so the sheet is created
        // at this case's DPI and not at the one before it.
        sheettest::DpiDesktop desktop{1280, 1024, c.dpi};
        ASSERT_GT(globalData.nBitsPerPixel, 8);
        ScriptedSheet sheet("Band");
        MemoryPage first("First"), second("Second");
        // The arguments spelled out here lead to sizes taken from the images; the next test leaves
        // them at their defaults and gets sizes taken from the text.
        sheet.SetLook(CKTPropertySheet::LookWizardBand, 0, FALSE, FALSE);
        sheet.AddSheetPage(&first);
        sheet.AddSheetPage(&second);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        EXPECT_EQ(sheet.GetHeaderBandHeight(), c.band);
        // The shared navigation strip: the back button's four states, then the
        // explorer toolbar's five other buttons in four states each.
        EXPECT_EQ(sheet.GetBackButtonImages().GetCount(), 24);
        const CRect back = RectIn(sheet.GetSafeHwnd(), sheet.Item(ID_WIZBACK));
        // A quarter of the side in from the left and centred in the band. At 144 DPI that is 32 /
        // 4 = 8 and (48 - 32) / 2 = 8, so 8, 8, 40, 40; at 96 DPI integer division gives 6 both
        // ways, so 6, 6, 31, 31.
        EXPECT_EQ(back, CRect(c.buttonSide / 4, (c.band - c.buttonSide) / 2, c.buttonSide / 4 + c.buttonSide,
                              (c.band - c.buttonSide) / 2 + c.buttonSide));
        // The permanent handle map holds only windows attached to a lasting CWnd, so this proves
        // that the control with the Back id is the sheet's own button object and not a second
        // window with the same id.
        EXPECT_EQ(CWnd::FromHandlePermanent(sheet.Item(ID_WIZBACK)), &sheet.GetBackButton());
        sheet.DestroyWindow();
    }
}

// The band is half as high again as the sheet's text (13 pixels for the
// template's 8-point font: a 19-pixel band), the button a text-high square
// a quarter of its side in from the left and centred in the band.
TEST(KTPropertySheetWizardBandTest, WithTextMetricsTheBandAndButtonFollowTheText)
{
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet("Band");
    MemoryPage first("First");
    sheet.SetLook(CKTPropertySheet::LookWizardBand);
    sheet.AddSheetPage(&first);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    CClientDC dc(&sheet);
    // A fresh DC carries the system font, so the sheet's font has to be selected before measuring.
    // The old font goes back before the DC is released.
    CFont* previous = dc.SelectObject(sheet.GetFont());
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(previous);
    // The fixed numbers below hold only for 13-pixel text: 13 / 4 = 3 from the left, (19 - 13) / 2
    // = 3 from the top, and 13 more each way gives 16. Another font height stops the test here.
    ASSERT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(sheet.GetHeaderBandHeight(), 19);
    EXPECT_EQ(RectIn(sheet.GetSafeHwnd(), sheet.Item(ID_WIZBACK)), CRect(3, 3, 16, 16));
    sheet.DestroyWindow();
}

TEST(KTPropertySheetWizardBandTest, AfterARefreshNoButtonIsTheDefaultStyleYetEnterRunsTheDefault)
{
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet("Refresh");
    MemoryPage first("First"), second("Second");
    sheet.SetLook(CKTPropertySheet::LookWizardBand, 0, FALSE, FALSE);
    sheet.EnableThemedLook(TRUE);
    sheet.AddSheetPage(&first);
    sheet.AddSheetPage(&second);
    int stepsRun = 0;
    // Each step runs at a first idle of the modal loop. The first refreshes the buttons and
    // presses Enter, the second sees which page that led to.
    sheet.steps = {
        [&](ScriptedSheet& s) {
            s.SendMessage(UM_SHEET_REFRESH_BUTTONS);
            // Button types are values in the low bits, not separate flags, so the style is masked
            // before it is compared with the default push button.
            for (int id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL})
                EXPECT_NE(::GetWindowLongA(s.Item(id), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON) << id;
            ::SetFocus(::GetDlgItem(s.GetActivePage()->GetSafeHwnd(), 1002));  // an edit: Enter is the sheet's
            ++stepsRun;
            marlevo::testkit::PressKey(VK_RETURN);  // Next
        },
        [&](ScriptedSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 1);
            ++stepsRun;
            // Ending with IDCANCEL keeps this end apart from the -2 that ScriptedSheet returns
            // when its script runs out.
            s.EndDialog(IDCANCEL);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(stepsRun, 2);
}

// The separator's line colour one pixel inside the page's width, at the line's height.
bool SeparatorDrawn(ScriptedSheet& sheet)
{
    // RDW_UPDATENOW paints before the call returns; without it the pixel read below could still be
    // from an earlier state.
    sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CPropertyPage* page = sheet.GetActivePage();
    const CRect rect = RectIn(sheet.GetSafeHwnd(), page->GetSafeHwnd());
    // The probe lies below the page by the page's own top margin, less one pixel: a page from 7 to
    // 107 is probed at 113. The point is in client coordinates and must become a screen point,
    // because the pixel is read from the desktop.
    CPoint probe(rect.left + 2, rect.top + rect.bottom - 1);
    sheet.ClientToScreen(&probe);
    return HeadlessDesktop::Pixel(probe.x, probe.y) == ::GetSysColor(COLOR_3DSHADOW);
}

TEST(KTPropertySheetWizardBandTest, ThePlainWizardDrawsItsSeparatorOnlyWithAHeaderOrALayout)
{
    HeadlessDesktop desktop{1024, 768};
    for (const int header : {0, 30}) {
        SCOPED_TRACE(header);
        ScriptedSheet sheet("Separator");
        MemoryPage first("First");
        sheet.SetLook(CKTPropertySheet::LookWizard);
        // A header of 0 leaves the call out altogether, so that case is the bare wizard, where the
        // probed pixel must not have the line's colour.
        if (header != 0) sheet.EnablePageHeader(header);
        sheet.AddSheetPage(&first);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        EXPECT_EQ(SeparatorDrawn(sheet), header != 0);
        sheet.DestroyWindow();
    }
}

// A wizard page whose Back and Next answers the test sets.
class AnsweringPage : public MemoryPage {
public:
    explicit AnsweringPage(const char* caption, UINT templateId) : MemoryPage(caption) { m_psp.pszTemplate = MAKEINTRESOURCEA(templateId); }
    LRESULT OnWizardNext() override { return next; }
    LRESULT OnWizardBack() override { return back; }
    // Both answers follow the wizard convention: 0 goes to the neighbour, -1 stays, and any other
    // value names the template id of the page to show.
    LRESULT next = 0;
    LRESULT back = 0;
};

struct StepCase {
    const char* name;
    BOOL forward;
    LRESULT answer;
    int expected;  // active page after the click, from page 1
};

TEST(KTPropertySheetWizardStepTest, BackAndNextFollowThePagesAnswers)
{
    HeadlessDesktop desktop{1024, 768};
    // The pages carry the ids 500 to 503, so 503 leads to page 3 from either button, skipping the
    // neighbour. No page has 999, and the sheet then stays on page 1.
    const std::vector<StepCase> cases = {
        {"next to the neighbour", TRUE, 0, 2},   {"back to the neighbour", FALSE, 0, 0},
        {"next stays", TRUE, -1, 1},             {"back stays", FALSE, -1, 1},
        {"next to a template", TRUE, 503, 3},    {"back to a template", FALSE, 503, 3},
        {"next to no page", TRUE, 999, 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSheet sheet("Steps");
        AnsweringPage p0("Zero", 500), p1("One", 501), p2("Two", 502), p3("Three", 503);
        sheet.SetLook(CKTPropertySheet::LookWizard);
        sheet.EnableThemedLook(TRUE);
        sheet.SetPageTransitionEffect(CKTPageTransitionManager::kSlide, 300, 2);
        for (AnsweringPage* page : {&p0, &p1, &p2, &p3}) sheet.AddSheetPage(page);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        // Starting from page 1 gives both buttons a neighbour to go to. Only this page's answers
        // matter, since it is the page being left.
        ASSERT_TRUE(sheet.SetActivePage(1));
        (c.forward ? p1.next : p1.back) = c.answer;
        const UINT id = c.forward ? ID_WIZNEXT : ID_WIZBACK;
        // The double click is sent first and checked on its own, so a page change it caused would
        // not be taken for the effect of the click that follows.
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(sheet.Item(int(id))));
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "a double click is swallowed";
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(sheet.Item(int(id))));
        // With a slide the active page changes only when the slide is over, so the clock moves on
        // by 8 times 75, 600 in all, and the messages are handled after each move before the index
        // is read.
        for (int t = 0; t < 8; ++t) {
            HeadlessDesktop::AdvanceTime(75);
            PumpUntilIdle();
        }
        EXPECT_EQ(sheet.GetActiveIndex(), c.expected);
        sheet.DestroyWindow();
    }
}

TEST(KTPropertySheetWizardStepTest, FittingAWizardPageKeepsItsMarginsToTheSheet)
{
    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet("Fit");
    MemoryPage first("First"), second("Second");
    sheet.SetLook(CKTPropertySheet::LookWizard);
    sheet.AddSheetPage(&first);
    sheet.AddSheetPage(&second);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    // The page is measured relative to the sheet, so only its margins and size count, wherever the
    // sheet stands on the screen.
    const CRect before = RectIn(sheet.GetSafeHwnd(), first.GetSafeHwnd());
    CRect window;
    sheet.GetWindowRect(window);
    // The frame keeps its thickness, so the client area also grows by 40 and 30. A page that keeps
    // its margins must therefore grow by exactly these amounts, as checked at the end.
    sheet.SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    sheet.SendMessage(UM_SHEET_FIT_WIZARD_PAGE, 2);  // names the page after the active one: nothing
    EXPECT_EQ(RectIn(sheet.GetSafeHwnd(), first.GetSafeHwnd()), before);
    sheet.SendMessage(UM_SHEET_FIT_WIZARD_PAGE, 0);
    const CRect after = RectIn(sheet.GetSafeHwnd(), first.GetSafeHwnd());
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(after.Width(), before.Width() + 40);
    EXPECT_EQ(after.Height(), before.Height() + 30);
    sheet.DestroyWindow();
}

// A wizard page that shows one flat colour wherever it has no control.
class ColouredWizardPage : public MemoryPage {
public:
    ColouredWizardPage(const char* caption, COLORREF colour) : MemoryPage(caption), m_colour(colour) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Filling the whole client area and returning TRUE tells the system that the background is
        // done, so no default brush covers the colour that the frame counts look for.
        if (message == WM_ERASEBKGND) {
            CRect client;
            GetClientRect(client);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(client, m_colour);
            return TRUE;
        }
        return MemoryPage::WindowProc(message, wParam, lParam);
    }

private:
    COLORREF m_colour;
};

// Pixels of each colour on one row of a painted transition frame.
struct FrameRow {
    int first = 0, second = 0;
};

// Paints the sheet's current frame into a canvas of its own and counts both colours along one row
// of the page area. Reading off the screen instead would depend on when the sheet was last
// painted.
FrameRow CountFrameRow(CKTPropertySheet& sheet, COLORREF first, COLORREF second)
{
    const CRect page = sheet.GetPageRect();
    const int row = page.bottom - 6;  // below the page's controls
    CRect client;
    sheet.GetClientRect(client);
    // The canvas starts grey, which is neither page's colour, so places the frame leaves unpainted
    // are counted for neither page.
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height(), 0xFF808080u);
    sheet.PaintFrame(*CDC::FromHandle(canvas.dc()), FALSE);
    FrameRow counts;
    // A COLORREF keeps red in its lowest byte, while the canvas values have it highest. RGB(0xD0,
    // 0x30, 0x30) is 0x3030D0 as a COLORREF and becomes 0xD03030; without the swap the two test
    // colours would be taken for each other.
    auto rgb = [](COLORREF c) { return uint32_t((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
    for (int x = page.left; x < page.right; ++x) {
        if (canvas.rgb(x, row) == rgb(first)) ++counts.first;
        if (canvas.rgb(x, row) == rgb(second)) ++counts.second;
    }
    return counts;
}

// With the platform's animation manager the wizard's Next and Back slide
// the pages; a stepper stands in for the animation clock, so the frames
// between can be looked at.
TEST(KTPropertySheetWizardStepTest, NextAndBackSlideThePagesFrameByFrame)
{
    HeadlessDesktop desktop{1024, 768};
    // The profile is switched before the availability is reset and asked for. The end of the test
    // puts the profile back and resets the availability again, so later tests do not inherit this
    // setting.
    SetProfileAnimationManager(true);
    CKTAnimationManager::ResetWindowsAnimationAvailability();
    ASSERT_TRUE(CKTAnimationManager::IsWindowsAnimationAvailable());
    {
        // Declared before the sheet, the stepper is destroyed after it and so outlives each slide.
        // The inner scope ends both before the profile is put back.
        CKTAnimationStepper stepper;
        constexpr COLORREF kFirst = RGB(0xD0, 0x30, 0x30);
        constexpr COLORREF kSecond = RGB(0x30, 0x30, 0xD0);
        ScriptedSheet sheet("Slides");
        ColouredWizardPage first("First", kFirst), second("Second", kSecond);
        sheet.SetLook(CKTPropertySheet::LookWizard);
        sheet.EnableThemedLook(TRUE);
        sheet.SetPageTransitionEffect(CKTPageTransitionManager::kSlide, 300, 3);
        sheet.AddSheetPage(&first);
        sheet.AddSheetPage(&second);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        PumpUntilIdle();

        struct Step {
            UINT button;
            COLORREF from, to;
            int target;
        };
        // The order matters: Next moves from page 0 to 1, and Back then starts from the page that
        // Next left active.
        for (const Step& step : {Step{ID_WIZNEXT, kFirst, kSecond, 1}, Step{ID_WIZBACK, kSecond, kFirst, 0}}) {
            SCOPED_TRACE(step.button == ID_WIZNEXT ? "next" : "back");
            sheet.SendMessage(WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED),
                              reinterpret_cast<LPARAM>(sheet.Item(int(step.button))));
            ASSERT_TRUE(sheet.IsTransitionRunning());
            // With two pages, 1 - target is the other one: a target of 1 means page 0 is still
            // active.
            EXPECT_EQ(sheet.GetActiveIndex(), 1 - step.target) << "the old page stays active while they slide";
            EXPECT_EQ(sheet.GetTargetPage(), step.target);
            EXPECT_EQ(sheet.GetSnapshots().GetCount(), 2);

            const int width = sheet.GetPageRect().Width();
            // A page area of no width would let the counts below match without showing anything,
            // so a real width is required first.
            ASSERT_GT(width, 100);
            const FrameRow start = CountFrameRow(sheet, step.from, step.to);
            EXPECT_EQ(start.first, width) << "the old page fills the first frame";
            // Half way, each page needs only more than a quarter of the row, so the slide need not
            // be exactly even. Together they may miss two pixels: at a width of 200, each needs
            // over 50 and both at least 198.
            stepper.Step(0.5);
            const FrameRow middle = CountFrameRow(sheet, step.from, step.to);
            EXPECT_GT(middle.first, width / 4) << "half way both pages show";
            EXPECT_GT(middle.second, width / 4);
            EXPECT_GE(middle.first + middle.second, width - 2);

            // The slide is ended and the messages it left are handled before the final state is
            // read: no snapshots held, and only the target page visible.
            stepper.Finish();
            PumpUntilIdle();
            EXPECT_FALSE(sheet.IsTransitionRunning());
            EXPECT_EQ(sheet.GetActiveIndex(), step.target);
            EXPECT_EQ(sheet.GetSnapshots().GetCount(), 0);
            EXPECT_TRUE((step.target == 0 ? first : second).IsWindowVisible());
            EXPECT_FALSE((step.target == 0 ? second : first).IsWindowVisible());
        }
        sheet.DestroyWindow();
    }
    ResetSystemProfile();
    CKTAnimationManager::ResetWindowsAnimationAvailability();
}

}  // namespace
