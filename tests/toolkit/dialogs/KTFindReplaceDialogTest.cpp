// The toolkit's find and replace dialogs, the themed one and the class
// library's, through their common interface: the controls' state by kind
// and option, the request flags each button sends to the owner, Find Next
// in the find-only dialog, no owner, Cancel, and an owner gone first.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/dialogs/KTBaseFindDlg.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTFindReplaceDialogStd.h"
#include "toolkit/dialogs/KTFindReplaceDialogThemed.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpAppUntilIdle;

// The controls of each kind of dialog by what they do.
struct Controls {
    // The two tables below fill these ids by position, so a new field needs its value at the same
    // place in both of them. They are int because Click hands them to GetDlgItem.
    int findEdit, wholeWord, matchCase, up, down, findNext, replace, replaceAll;
};
// IDOK is the Find Next button in both kinds, which is why it needs no id of the toolkit's own.
const Controls kThemedControls{int(CKTBaseFindDlg::kFindEditId), int(CKTBaseFindDlg::kWholeWordId),
                               int(CKTBaseFindDlg::kMatchCaseId), int(CKTBaseFindDlg::kUpId),
                               int(CKTBaseFindDlg::kDownId), IDOK, int(CKTBaseFindDlg::kReplaceId),
                               int(CKTBaseFindDlg::kReplaceAllId)};
// The ids of the system's common dialog template. chx1 is whole word and chx2 match case, so their
// order here follows the fields; swapping them would make the option rows below fail for this kind
// alone.
const Controls kStdControls{edt1, chx1, chx2, rad1, rad2, IDOK, psh1, psh2};

// One implementation under test. make hands out a raw pointer because a dialog whose window was
// created deletes itself with that window; one that never got a window still belongs to its
// caller.
struct Kind {
    const char* name;
    std::function<CKTBaseFindDlg*()> make;
    Controls controls;
};

// Both makers return the common base, so one test body can drive either dialog. Each call to make
// gives a new object, which the loops need because the dialog of the pass before has deleted
// itself.
std::vector<Kind> Kinds()
{
    return {{"themed", [] { return static_cast<CKTBaseFindDlg*>(new CKTFindReplaceDialogThemed); }, kThemedControls},
            {"standard", [] { return static_cast<CKTBaseFindDlg*>(new CKTFindReplaceDialogStd); }, kStdControls}};
}

class FindReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner is a spy window, so what the dialogs send it can be counted by its name. Clear
        // then drops the messages of its own creation.
        owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        spy.Clear();
    }
    void TearDown() override
    {
        // A test may have destroyed the owner already, so the handle is checked first.
        if (::IsWindow(owner)) ::DestroyWindow(owner);
        marlevo::user::ResetInputState();
    }
    // Counts since the last spy.Clear(), so a test clears just before the step it wants to
    // measure.
    int Requests() const { return spy.Count("owner", commdlg_FindReplace); }
    int Closings() const { return spy.Count("owner", VIVI_CLOSEFINDREPLACEDLG); }

    // Members are destroyed in reverse order: the spy goes before the desktop on which its windows
    // were made.
    HeadlessDesktop desktop{800, 600};
    MessageSpy spy;
    HWND owner = nullptr;
};

// Presses a control by message, without moving a mouse, and then lets posted work run, so the
// caller sees the finished effect. If the control is missing, the fatal assertion returns from
// this helper only and the calling test goes on.
void Click(CKTBaseFindDlg& dialog, int id)
{
    CWnd* control = dialog.GetDialog()->GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    control->SendMessage(BM_CLICK);
    PumpAppUntilIdle();
}

TEST_F(FindReplaceTest, TheOptionFlagsDisableAndHideTheThemedDialogsControls)
{
    struct Row {
        const char* why;
        BOOL findOnly;
        DWORD flags;
        // enabled and visible of 17338 whole word, 17339 match case, 17340-17342 direction
        bool wholeWord[2], matchCase[2], direction[2];
    } rows[] = {
        {"find: everything", TRUE, FR_DOWN, {true, true}, {true, true}, {true, true}},
        {"find without up and down", TRUE, FR_NOUPDOWN, {true, true}, {true, true}, {false, true}},
        {"find hiding up and down", TRUE, FR_HIDEUPDOWN, {true, true}, {true, true}, {false, false}},
        {"no match case", TRUE, FR_NOMATCHCASE, {true, true}, {false, true}, {true, true}},
        {"hidden match case", TRUE, FR_HIDEMATCHCASE, {true, true}, {false, false}, {true, true}},
        {"no whole word", TRUE, FR_NOWHOLEWORD, {false, true}, {true, true}, {true, true}},
        {"hidden whole word", TRUE, FR_HIDEWHOLEWORD, {false, false}, {true, true}, {true, true}},
        {"replace: never a direction", FALSE, 0, {true, true}, {true, true}, {false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto* dialog = new CKTFindReplaceDialogThemed;
        ASSERT_TRUE(dialog->Create(row.findOnly, "stream", "", row.flags, CWnd::FromHandle(owner)));
        // Reads the control's own WS_VISIBLE bit, because IsWindowVisible would also depend on
        // whether its parents are shown. The pair is in the order of the table: enabled, then
        // visible.
        auto state = [&](UINT id) {
            CWnd* control = dialog->GetDlgItem(int(id));
            return std::vector<bool>{control->IsWindowEnabled() != FALSE, (control->GetStyle() & WS_VISIBLE) != 0};
        };
        EXPECT_EQ(state(CKTBaseFindDlg::kWholeWordId), std::vector<bool>(row.wholeWord, row.wholeWord + 2));
        EXPECT_EQ(state(CKTBaseFindDlg::kMatchCaseId), std::vector<bool>(row.matchCase, row.matchCase + 2));
        // The group and both radio buttons share one expected pair. FR_NOUPDOWN gives {false,
        // true}, greyed but still there; FR_HIDEUPDOWN gives {false, false}; and the replace
        // dialog gives {false, false} even with flags 0.
        for (UINT id : {CKTBaseFindDlg::kDirectionId, CKTBaseFindDlg::kUpId, CKTBaseFindDlg::kDownId})
            EXPECT_EQ(state(id), std::vector<bool>(row.direction, row.direction + 2)) << id;
        EXPECT_TRUE(dialog->IsWindowVisible());
        dialog->DestroyDialog();  // the object goes with its window
    }
}

TEST_F(FindReplaceTest, EachButtonSendsItsRequestWithTheOptionsToTheOwner)
{
    struct Row {
        const char* why;
        BOOL findOnly;
        DWORD flags;
        bool checkWholeWord, checkMatchCase, pickUp;
        int button;  // 0 find next, 1 replace, 2 replace all
        // The complete flag word after the click: one request bit plus the options, with nothing
        // left over. Replace all with both options is 0x20 | 0x4 | 0x2 | 0x1 = 0x27. The replace
        // rows expect FR_DOWN although they are created with flags 0, and the row that picks up
        // loses the FR_DOWN it was created with.
        int expected;
    } rows[] = {
        {"find next, down", TRUE, FR_DOWN, false, false, false, 0, FR_FINDNEXT | FR_DOWN},
        {"find next, up, whole word", TRUE, FR_DOWN, true, false, true, 0, FR_FINDNEXT | FR_WHOLEWORD},
        {"find next, match case", TRUE, 0, false, true, false, 0, FR_FINDNEXT | FR_MATCHCASE},
        {"replace: always down", FALSE, 0, false, false, false, 1, FR_REPLACE | FR_DOWN},
        {"replace all with match case", FALSE, 0, false, true, false, 2, FR_REPLACEALL | FR_MATCHCASE | FR_DOWN},
        {"replace all with both", FALSE, 0, true, true, false, 2,
         FR_REPLACEALL | FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN},
    };
    for (const Kind& kind : Kinds()) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ": " + row.why);
            // A new dialog for each row, so no tick or direction is carried over from the row
            // before.
            CKTBaseFindDlg* dialog = kind.make();
            ASSERT_TRUE(dialog->Create(row.findOnly, "stream", "channel", row.flags, CWnd::FromHandle(owner)));
            PumpAppUntilIdle();
            const Controls& c = kind.controls;
            // The rows never create a dialog with FR_WHOLEWORD or FR_MATCHCASE, so the boxes start
            // clear and a single click ticks them.
            if (row.checkWholeWord) Click(*dialog, c.wholeWord);
            if (row.checkMatchCase) Click(*dialog, c.matchCase);
            if (row.pickUp) Click(*dialog, c.up);
            // Cleared after the option clicks, so the count of one below belongs to the request
            // button alone.
            spy.Clear();
            Click(*dialog, row.button == 0 ? c.findNext : row.button == 1 ? c.replace : c.replaceAll);
            EXPECT_EQ(Requests(), 1);
            EXPECT_EQ(dialog->GetFlags(), row.expected);
            // The three request queries exclude each other: the one for the pressed button is true
            // and the other two are false. They return BOOL, so they are compared with FALSE
            // before being matched with a bool.
            EXPECT_EQ(dialog->FindNext() != FALSE, row.button == 0);
            EXPECT_EQ(dialog->ReplaceCurrent() != FALSE, row.button == 1);
            EXPECT_EQ(dialog->ReplaceAll() != FALSE, row.button == 2);
            EXPECT_EQ(dialog->MatchCase() != FALSE, row.checkMatchCase);
            EXPECT_EQ(dialog->MatchWholeWord() != FALSE, row.checkWholeWord);
            // The direction has no column of its own; it is read from the FR_DOWN bit of the
            // expected flags.
            EXPECT_EQ(dialog->SearchDown() != FALSE, (row.expected & FR_DOWN) != 0);
            EXPECT_EQ(std::string(dialog->GetFindString()), "stream");
            // The find dialog is given "channel" too, but its replacement text is not part of what
            // is promised here.
            if (!row.findOnly) {
                EXPECT_EQ(std::string(dialog->GetReplaceString()), "channel");
            }
            EXPECT_TRUE(dialog->GetDialog()->IsWindowVisible()) << "a request does not close it";
            dialog->DestroyDialog();
        }
    }
}

TEST_F(FindReplaceTest, FindNextNeedsAFindTextInTheFindDialog)
{
    auto* dialog = new CKTFindReplaceDialogThemed;
    ASSERT_TRUE(dialog->Create(TRUE, "", nullptr, FR_DOWN, CWnd::FromHandle(owner)));
    CWnd* findNext = dialog->GetDlgItem(IDOK);
    EXPECT_FALSE(findNext->IsWindowEnabled()) << "an empty find text";
    dialog->GetDlgItem(int(CKTBaseFindDlg::kFindEditId))->SetWindowText("pid");
    // Pumped before looking, so the button is read after the dialog has dealt with the change of
    // text.
    PumpAppUntilIdle();
    EXPECT_TRUE(findNext->IsWindowEnabled());
    dialog->GetDlgItem(int(CKTBaseFindDlg::kFindEditId))->SetWindowText("");
    PumpAppUntilIdle();
    EXPECT_FALSE(findNext->IsWindowEnabled());
    dialog->DestroyDialog();

    // The same empty text in the replace dialog: there Find Next is not tied to the text.
    auto* replace = new CKTFindReplaceDialogThemed;
    ASSERT_TRUE(replace->Create(FALSE, "", nullptr, 0, CWnd::FromHandle(owner)));
    EXPECT_TRUE(replace->GetDlgItem(IDOK)->IsWindowEnabled()) << "the replace dialog leaves it on";
    replace->DestroyDialog();
}

// Without an owner the themed dialog keeps its state and sends nothing;
// the class library's dialog cannot be made without one.
TEST_F(FindReplaceTest, WithoutAnOwnerTheStateChangesAndNothingIsSent)
{
    auto* dialog = new CKTFindReplaceDialogThemed;
    ASSERT_TRUE(dialog->Create(TRUE, "stream", nullptr, FR_DOWN, nullptr));
    Click(*dialog, kThemedControls.matchCase);
    // The fixture's owner window exists but was not given to this dialog, so a count of zero on it
    // shows that the dialog does not go looking for another receiver.
    spy.Clear();
    Click(*dialog, kThemedControls.findNext);
    // FR_DOWN is still the one passed to Create, since no direction was clicked: 0x8 | 0x4 | 0x1 =
    // 0xD.
    EXPECT_EQ(dialog->GetFlags(), int(FR_FINDNEXT | FR_MATCHCASE | FR_DOWN));
    EXPECT_TRUE(dialog->MatchCase());
    EXPECT_EQ(Requests(), 0);
    dialog->DestroyDialog();
    EXPECT_EQ(Closings(), 0);

    auto* standard = new CKTFindReplaceDialogStd;
    EXPECT_FALSE(standard->Create(TRUE, "stream", nullptr, FR_DOWN, nullptr));
    // A failed Create leaves no window through which the object could delete itself, so here the
    // test frees it.
    delete standard;
}

TEST_F(FindReplaceTest, CancelEndsTheDialogAndTellsTheOwnerOnce)
{
    auto* dialog = new CKTFindReplaceDialogThemed;
    ASSERT_TRUE(dialog->Create(TRUE, "stream", nullptr, FR_DOWN, CWnd::FromHandle(owner)));
    // Kept because the dialog object is gone after the click; from then on only the handle may be
    // used.
    const HWND window = dialog->GetSafeHwnd();
    dialog->GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK);
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(window)) << "ended, and the object deleted itself (clean under ASan)";
    EXPECT_EQ(Closings(), 1);
    EXPECT_EQ(Requests(), 0);
}

// The owner is a child window (as the grid is): it can go before the
// dialog, which is then destroyed and tells no one (clean under ASan).
TEST_F(FindReplaceTest, AnOwnerDestroyedFirstIsNeverTold)
{
    for (const Kind& kind : Kinds()) {
        for (bool ownerFirst : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (ownerFirst ? ": owner gone first" : ": owner alive"));
            // Made anew in each pass, since each pass ends with its grid destroyed.
            const HWND grid = spy.Create("grid", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, owner);
            CKTBaseFindDlg* dialog = kind.make();
            ASSERT_TRUE(dialog->Create(TRUE, "stream", nullptr, FR_DOWN, CWnd::FromHandle(grid)));
            const HWND window = dialog->GetDialog()->GetSafeHwnd();
            // The spy counts by name, and each pass uses the name "grid" again, so the closing
            // message of an earlier pass must be dropped first.
            spy.Clear();
            if (ownerFirst) ::DestroyWindow(grid);
            ::DestroyWindow(window);  // the object deletes itself
            PumpAppUntilIdle();
            EXPECT_EQ(spy.Count("grid", VIVI_CLOSEFINDREPLACEDLG), ownerFirst ? 0 : 1);
            // Still there when the dialog went first; removed so that the next pass has a single
            // window of that name.
            if (::IsWindow(grid)) ::DestroyWindow(grid);
        }
    }
}

}  // namespace
