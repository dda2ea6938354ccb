// Property sheets with the application's preferences pages (templates 173
// and 261): tab labels, pages made on first activation inside the tab's
// display area, the PSN_* sequences of OK, Apply, Cancel and vetoes, Ctrl+Tab,
// and a wizard's Next, Back and Finish.
#include <gtest/gtest.h>

#include <afx.h>
#include <commctrl.h>

#include <functional>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "res/app/resource.h"
#include "tests/platform/dialog/DialogFixture.h"

// Runs a property sheet with two real preferences pages through its own modal loop and checks the
// order of page notifications and the state of the windows. Both pages write to one shared
// journal, and Take empties it, so each comparison covers what happened since the previous one.
// ScriptedSheet calls one test step per idle of the loop: clicks sent to buttons finish within the
// step, whereas injected mouse and key input is handled after the step returns and is checked in
// the next. The fixture points the resource handle at the module holding the templates for as long
// as a test runs.
HINSTANCE MarlevoResources_testappdialogs();

using namespace dialogtest;

namespace {

using Journal = std::vector<std::string>;

class JournalPage : public CPropertyPage {
public:
    // The page keeps just the pointer, so the journal must outlive it.
    JournalPage(UINT templateId, std::string name, Journal* journal)
        : CPropertyPage(templateId), m_name(std::move(name)), m_journal(journal)
    {
    }
    bool vetoKill = false;
    bool vetoApply = false;
    bool vetoCancel = false;
    // What the wizard notifications answer: 0 moves on to the neighbouring page, -1 stays, and a
    // template id names the page to go to.
    LRESULT nextAnswer = 0;
    LRESULT backAnswer = 0;

    BOOL OnSetActive() override { return Log("setactive", CPropertyPage::OnSetActive()); }
    // A veto short-circuits the base call, so the page's data exchange does not run, yet the
    // attempt is still logged. Without a veto the base answer counts, and the entry is written
    // after the base has returned.
    BOOL OnKillActive() override { return Log("killactive", !vetoKill && CPropertyPage::OnKillActive()); }
    BOOL OnApply() override { return Log("apply", !vetoApply && CPropertyPage::OnApply()); }
    // Logs without calling the base; the same holds for the cancel query and the wizard
    // notifications, whose answers come from the fields above.
    void OnReset() override { Log("reset", TRUE); }
    BOOL OnQueryCancel() override { return Log("querycancel", !vetoCancel); }
    LRESULT OnWizardNext() override { return Log("wiznext", nextAnswer); }
    LRESULT OnWizardBack() override { return Log("wizback", backAnswer); }
    BOOL OnWizardFinish() override { return Log("wizfinish", TRUE); }

private:
    // Passes the answer through in its own type, so the BOOL and LRESULT overrides can log and
    // return in one expression.
    template <typename T>
    T Log(const char* what, T answer)
    {
        m_journal->push_back(m_name + ":" + what);
        return answer;
    }
    std::string m_name;
    Journal* m_journal;
};

// Runs one scripted step at each first idle of its modal loop; ends itself
// with -2 when the script runs out, so a test never waits for a person.
class ScriptedSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    std::vector<std::function<void(ScriptedSheet&)>> steps;

    // The modal loop sends WM_KICKIDLE when its queue is empty, with the idle count in lParam.
    // Taking just count 0 gives one step per pause, after input from the previous step has been
    // handled; returning FALSE asks for no more idle calls until another message arrives.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0) {
            // The index moves on before the step is called, so an idle arising inside a step would
            // start the next one rather than repeat it.
            if (m_step < steps.size())
                steps[m_step++](*this);
            else
                EndDialog(-2);
            return FALSE;
        }
        return CPropertySheet::WindowProc(message, wParam, lParam);
    }
    // BM_CLICK is sent, not posted: the sheet has dealt with the button when this returns, so the
    // journal can be checked on the next line.
    void Click(int id) { ::SendMessageA(::GetDlgItem(m_hWnd, id), BM_CLICK, 0, 0); }
    HWND Tab() const { return ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL); }
    int TabSelection() const { return int(::SendMessageA(Tab(), TCM_GETCURSEL, 0, 0)); }
    std::vector<std::string> TabLabels() const
    {
        std::vector<std::string> labels;
        const int count = int(::SendMessageA(Tab(), TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(Tab(), TCM_GETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            labels.push_back(text);
        }
        return labels;
    }
    // A click on a tab, taken when the loop runs again.
    void ClickTab(int index) const
    {
        RECT item{};
        ::SendMessageA(Tab(), TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        // The item rectangle is in the tab control's client coordinates, while the click needs a
        // screen position. An item from 2 to 62 across gives 32, which ClientToScreen then shifts.
        POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ::ClientToScreen(Tab(), &centre);
        marlevo::testkit::ClickAt(centre);
    }

private:
    size_t m_step = 0;
};

class PropertySheetTest : public DialogTest {
protected:
    // The handle is switched before the pages are added and stays so, because the templates are
    // looked up by id and a page's window may be made much later, when it is first shown.
    void SetUp() override
    {
        DialogTest::SetUp();
        saved = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_testappdialogs());
        sheet.AddPage(&application);
        sheet.AddPage(&backup);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(saved);
        DialogTest::TearDown();
    }
    // Swapping empties the journal in place, so the pointers held by the pages remain valid.
    Journal Take()
    {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    HINSTANCE saved = nullptr;
    // Declared before the pages, which take its address, so it is built first and destroyed after
    // them.
    Journal journal;
    JournalPage application{IDD_SETTINGS_APPLICATION, "app", &journal};
    JournalPage backup{IDD_SETTINGS_BACKUP, "backup", &journal};
    // Declared after the pages, so the sheet is destroyed while the pages it refers to still
    // exist.
    ScriptedSheet sheet{"Preferences"};
};

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownInsideTheTabArea)
{
    // The flag must be set before DoModal, which creates the buttons according to it.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.steps = {[&](ScriptedSheet& s) {
        EXPECT_EQ(s.TabLabels(), (std::vector<std::string>{"Application", "Backup Management"}));
        EXPECT_EQ(s.TabSelection(), 0);
        EXPECT_TRUE(application.m_hWnd);
        EXPECT_FALSE(backup.m_hWnd);  // not shown yet: not made
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_APPLY_NOW)));  // there, but hidden
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, IDHELP)));
        EXPECT_EQ(s.SendMessage(PSM_GETTABCONTROL), reinterpret_cast<LRESULT>(s.Tab()));
        EXPECT_EQ(s.SendMessage(PSM_GETCURRENTPAGEHWND), reinterpret_cast<LRESULT>(application.m_hWnd));
        // The page lies in the tab's display area, a child control of the sheet.
        RECT tab{}, page{};
        ::GetWindowRect(s.Tab(), &tab);
        ::GetWindowRect(application.m_hWnd, &page);
        ::SendMessageA(s.Tab(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&tab));
        // TCM_ADJUSTRECT with FALSE has turned the tab's window rectangle into its display area.
        // Both rectangles are in screen coordinates, so the edges compare directly.
        EXPECT_EQ(page.left, tab.left);
        EXPECT_EQ(page.top, tab.top);
        EXPECT_EQ(page.right, tab.right);
        EXPECT_EQ(page.bottom, tab.bottom);
        // A page has to be an enabled child without caption or popup style to sit inside the
        // sheet, and WS_EX_CONTROLPARENT lets the Tab key move into its controls.
        const DWORD style = application.GetStyle();
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_FALSE(style & (WS_CAPTION | WS_DISABLED | WS_POPUP));
        EXPECT_TRUE(application.GetExStyle() & WS_EX_CONTROLPARENT);
        // The template's DLGINIT items reached the combo box.
        HWND standards = ::GetDlgItem(application.m_hWnd, IDC_TELEVISION_STANDARD);
        std::vector<std::string> items;
        for (int i = 0; i < int(::SendMessageA(standards, CB_GETCOUNT, 0, 0)); ++i) {
            char text[16] = {};
            ::SendMessageA(standards, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        EXPECT_EQ(items, (std::vector<std::string>{"PAL", "NTSC"}));
        s.Click(IDOK);
    }};
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Nothing was taken during the step, so the journal runs from the opening. The backup page was
    // not shown and gets no apply.
    EXPECT_EQ(Take(), (Journal{"app:setactive", "app:killactive", "app:apply"}));
}

TEST_F(PropertySheetTest, ApplyThenAnotherPageThenCancel)
{
    sheet.steps = {
        [&](ScriptedSheet& s) {
            HWND apply = ::GetDlgItem(s.m_hWnd, ID_APPLY_NOW);
            EXPECT_FALSE(::IsWindowEnabled(apply));
            application.SetModified(TRUE);
            EXPECT_TRUE(::IsWindowEnabled(apply));
            // Drops the "app:setactive" of the opening, so the next comparison holds just the
            // Apply sequence.
            Take();
            s.Click(ID_APPLY_NOW);
            // Apply asks the page to give up its data first and then to apply it; the page stays
            // active without a new setactive.
            EXPECT_EQ(Take(), (Journal{"app:killactive", "app:apply"}));
            EXPECT_FALSE(::IsWindowEnabled(apply));
            // The click waits in the input queue, so its effect is checked in the next step.
            s.ClickTab(1);
        },
        [&](ScriptedSheet& s) {
            EXPECT_EQ(Take(), (Journal{"app:killactive", "backup:setactive"}));
            EXPECT_EQ(s.TabSelection(), 1);
            EXPECT_EQ(s.GetActiveIndex(), 1);
            EXPECT_FALSE(application.IsWindowVisible());
            s.Click(IDCANCEL);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Only the active page is asked whether to cancel, but both pages exist by now and both are
    // reset, even though the first was already applied.
    EXPECT_EQ(Take(), (Journal{"backup:querycancel", "app:reset", "backup:reset"}));
}

TEST_F(PropertySheetTest, VetoesKeepThePageAndTheSheet)
{
    sheet.steps = {
        [&](ScriptedSheet& s) {
            application.vetoKill = true;
            s.ClickTab(1);
        },
        [&](ScriptedSheet& s) {
            // The refused click must leave the tab selection and the active page in agreement, and
            // the second page must not be made.
            EXPECT_EQ(s.GetActiveIndex(), 0);
            EXPECT_EQ(s.TabSelection(), 0);
            EXPECT_FALSE(backup.m_hWnd);
            // Switching from code asks the page just as a click does, and reports the veto by
            // returning FALSE.
            EXPECT_FALSE(s.SetActivePage(1));
            application.vetoKill = false;
            application.vetoApply = true;
            // Discards the refused killactive entries from the click and from SetActivePage.
            Take();
            s.Click(IDOK);  // the page refuses: the sheet stays
            EXPECT_EQ(Take(), (Journal{"app:killactive", "app:apply"}));
            application.vetoApply = false;
            application.vetoCancel = true;
            s.Click(IDCANCEL);
            // A vetoed cancel stops at the question: no reset follows.
            EXPECT_EQ(Take(), (Journal{"app:querycancel"}));
            application.vetoCancel = false;
            // With the vetoes lifted this OK ends the loop; otherwise the next idle would end it
            // with -2 and the final check would fail.
            s.Click(IDOK);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, ControlTabTurnsThePages)
{
    sheet.steps = {
        [&](ScriptedSheet&) {
            // Control is held down around the key press with separate events. They are handled
            // once the step has returned, hence the check in the next step.
            marlevo::user::InjectKey(VK_CONTROL, true);
            marlevo::testkit::PressKey(VK_TAB);
            marlevo::user::InjectKey(VK_CONTROL, false);
        },
        [&](ScriptedSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 1);
            marlevo::user::InjectKey(VK_CONTROL, true);
            // Ctrl+Page Down turns forward like Ctrl+Tab; from index 1, the last of two pages, it
            // wraps to 0.
            marlevo::testkit::PressKey(VK_NEXT);  // round to the first again
            marlevo::user::InjectKey(VK_CONTROL, false);
        },
        [&](ScriptedSheet& s) {
            EXPECT_EQ(s.GetActiveIndex(), 0);
            s.Click(IDCANCEL);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, AWizardStepsWithNextAndBackAndEndsWithFinish)
{
    // The mode is chosen before DoModal, since the sheet lays out its tab and buttons when it is
    // created.
    sheet.SetWizardMode();
    sheet.steps = {
        [&](ScriptedSheet& s) {
            EXPECT_FALSE(::IsWindowVisible(s.Tab()));
            EXPECT_TRUE(::GetDlgItem(s.m_hWnd, AFX_IDC_WIZARD_LINE));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZFINISH)));
            Take();
            s.Click(ID_WIZNEXT);
            // The page is asked for its answer before it is deactivated, so a refusal leaves it
            // untouched, as the answer -1 shows below.
            EXPECT_EQ(Take(), (Journal{"app:wiznext", "app:killactive", "backup:setactive"}));
            s.Click(ID_WIZBACK);
            EXPECT_EQ(Take(), (Journal{"backup:wizback", "backup:killactive", "app:setactive"}));
            application.nextAnswer = -1;  // stay
            s.Click(ID_WIZNEXT);
            EXPECT_EQ(Take(), (Journal{"app:wiznext"}));
            application.nextAnswer = IDD_SETTINGS_BACKUP;  // a page by its template id
            s.Click(ID_WIZNEXT);
            EXPECT_EQ(s.GetActiveIndex(), 1);
            // The given set replaces the earlier one: Next is not in it and disappears, and Finish
            // becomes the default button.
            s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZNEXT)));
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZFINISH)));
            // The reply carries the default button's id in the low word and DC_HASDEFID in the
            // high word.
            EXPECT_EQ(s.SendMessage(DM_GETDEFID), MAKELRESULT(ID_WIZFINISH, DC_HASDEFID));
            Take();
            s.Click(ID_WIZFINISH);
        },
    };
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    // Just the active page hears of Finish, and no killactive comes before it.
    EXPECT_EQ(Take(), (Journal{"backup:wizfinish"}));
}

TEST_F(PropertySheetTest, AModelessSheetWorksWithoutALoopOfItsOwn)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.GetActivePage(), &application);
    EXPECT_TRUE(sheet.SetActivePage(&backup));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // The pump afterwards gives a posted button press the chance to be handled, as no modal loop
    // is running here.
    sheet.PressButton(PSBTN_OK);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(sheet.SendMessage(PSM_GETCURRENTPAGEHWND), 0);  // done: the owner destroys it
    // A modeless sheet stays in existence after OK, so its owner has to destroy it.
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, HelpCloseAndTheLargestPage)
{
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.steps = {
        [&](ScriptedSheet& s) {
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, IDHELP)));
            // Activating the page also makes its window, which the size check needs. A failed
            // ASSERT leaves just this step; the next idle then ends the sheet with -2.
            ASSERT_TRUE(s.SetActivePage(1));
            // Every page is as large as the largest: the short backup page too.
            RECT large{}, small{};
            ::GetWindowRect(application.m_hWnd, &large);
            ::GetWindowRect(backup.m_hWnd, &small);
            EXPECT_EQ(small.right - small.left, large.right - large.left);
            EXPECT_EQ(small.bottom - small.top, large.bottom - large.top);
            backup.CancelToClose();
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(s.m_hWnd, IDCANCEL)));
            char text[32] = {};
            ::GetDlgItemTextA(s.m_hWnd, IDOK, text, sizeof text);
            EXPECT_STREQ(text, "Close");
            // The button now reads "Close" but keeps the id IDOK, so DoModal still returns IDOK.
            s.Click(IDOK);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, FinishTextReplacesBackAndNext)
{
    sheet.SetWizardMode();
    sheet.steps = {
        [&](ScriptedSheet& s) {
            // Beyond changing the label, this shows Finish and hides Back and Next, with no call
            // to SetWizardButtons.
            s.SetFinishText("Done");
            char text[32] = {};
            ::GetDlgItemTextA(s.m_hWnd, ID_WIZFINISH, text, sizeof text);
            EXPECT_STREQ(text, "Done");
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZBACK)));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZNEXT)));
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZFINISH)));
            // Presses the button through the sheet's own interface instead of a click; the modal
            // result is the same ID_WIZFINISH.
            s.PressButton(PSBTN_FINISH);
        },
    };
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
}

}  // namespace
