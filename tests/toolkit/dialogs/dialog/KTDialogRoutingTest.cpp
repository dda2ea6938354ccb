// The themed dialog's own steps: the toolkit resource switch around the
// template, OK and Cancel routing for dialogs in popups and in the backstage
// view, the WM_SIZE rule, the expandable footer and the colours it gives
// static children.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/res/Resource.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/dialog/KTClosePopupDialogImpl.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

constexpr UINT kToolkitMessageBoxTemplate = 17302;
// The failing test relies on no template having this id: RunModal then answers -1 and Create
// answers FALSE.
constexpr UINT kMissingTemplate = 9999;

// Notes the current resource module while the template loads (at the
// dialog's creation) and when its initialisation runs.
class ResourceDialog : public CKTDialog {
public:
    // The switch is turned on in the constructor, so it is in force whichever way the test starts
    // the dialog, by RunModal or by Create.
    explicit ResourceDialog(UINT id) : CKTDialog(id) { SetUseToolkitResources(TRUE); }
    // Both handles are null until their step runs, so a step that never happened cannot pass for
    // either module.
    HINSTANCE atCreate = nullptr;
    HINSTANCE atInit = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class sees WM_CREATE, so nothing the base does in answer to the
        // message can change the value recorded.
        if (message == WM_CREATE) atCreate = AfxGetResourceHandle();
        return CKTDialog::WindowProc(message, wParam, lParam);
    }
    BOOL OnInitDialog() override
    {
        // Read before the base initialisation is called. The value is therefore the module that
        // the base's own initialisation finds, not one it might leave behind.
        atInit = AfxGetResourceHandle();
        CKTDialog::OnInitDialog();
        // Ends the modal run from inside its own initialisation, so RunModal returns IDOK without
        // any input from the test.
        EndDialog(IDOK);
        return TRUE;
    }
};

TEST(KTDialogResourceTest, TheToolkitModuleIsCurrentOnlyWhileTheTemplateLoads)
{
    HeadlessDesktop desktop;
    const HINSTANCE previous = AfxGetResourceHandle();
    // If both handles were equal, the checks below would hold even without a switch, so the test
    // stops here in that case.
    ASSERT_NE(previous, KTGetResourceModule());

    ResourceDialog modal(kToolkitMessageBoxTemplate);
    EXPECT_EQ(modal.RunModal(), IDOK);
    EXPECT_EQ(modal.atCreate, KTGetResourceModule());
    EXPECT_EQ(modal.atInit, previous) << "the previous module is back before the initialisation";
    EXPECT_EQ(AfxGetResourceHandle(), previous);

    // A second object is used because the first has already filled its two handles, and old values
    // could hide a step missing from the Create path.
    ResourceDialog modeless(kToolkitMessageBoxTemplate);
    ASSERT_TRUE(modeless.Create(kToolkitMessageBoxTemplate));
    EXPECT_EQ(modeless.atCreate, KTGetResourceModule());
    EXPECT_EQ(modeless.atInit, previous);
    EXPECT_EQ(AfxGetResourceHandle(), previous);
}

TEST(KTDialogResourceTest, ADialogThatFailsBeforeItsInitialisationLeavesNoSwitchBehind)
{
    HeadlessDesktop desktop;
    const HINSTANCE previous = AfxGetResourceHandle();
    ResourceDialog modal(kMissingTemplate);
    // The dialog never reaches OnInitDialog here, so the previous module has to come back by
    // another way than the initialisation step that follows a successful load.
    EXPECT_EQ(modal.RunModal(), -1);
    EXPECT_EQ(AfxGetResourceHandle(), previous);
    ResourceDialog modeless(kMissingTemplate);
    EXPECT_FALSE(modeless.Create(kMissingTemplate));
    EXPECT_EQ(AfxGetResourceHandle(), previous);
    {
        // Each scope puts back the module it found. The inner one found the toolkit module already
        // current, so its end changes nothing visible; only the end of the outer one brings the
        // previous module back.
        CKTLocalResource outer;
        {
            CKTLocalResource inner;
            EXPECT_EQ(AfxGetResourceHandle(), KTGetResourceModule());
        }
        EXPECT_EQ(AfxGetResourceHandle(), KTGetResourceModule()) << "scopes nest";
    }
    EXPECT_EQ(AfxGetResourceHandle(), previous);
}

// ---------------------------------------------------------------- OK and Cancel routing

struct Closed {
    // The record lives outside the popup handler because the handler may be deleted before the
    // test reads the results.
    int calls = 0;
    // 99 is neither IDOK (1) nor the 0 of Cancel, so a command that was never reported cannot be
    // mistaken for one that was.
    UINT command = 99;
    bool deleted = false;
};

// Stands in for the popup around a dialog and only records. It is created with new and handed to
// the dialog, which deletes it along with its window; the tests never delete it. The Closed it
// writes to must outlive it, because the destructor still sets a flag there.
class TestClosePopup : public CKTClosePopupDialogImpl {
public:
    explicit TestClosePopup(Closed& closed) : m_closed(closed) {}
    ~TestClosePopup() override { m_closed.deleted = true; }
    void ClosePopup(LPCSTR, UINT command, DWORD_PTR) override
    {
        ++m_closed.calls;
        m_closed.command = command;
    }
    void OnPopupClosed() override {}
    void* GetParentRect(CRect&) override { return nullptr; }
    void GetText(CString&) override {}
    void SetText(LPCSTR) override {}

private:
    Closed& m_closed;
};

// Each row plays a string of steps on a fresh dialog, then compares what the popup handler was
// told and what the parent window received.
TEST(KTDialogRoutingTest, OkCancelAndDestructionTellThePopupOnce)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    const HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    // Returning true takes WM_CLOSE away from the default handling, which would destroy the parent
    // window that the later rows still need.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return message == WM_CLOSE;  // the backstage view would close; the test's parent stays
    });
    struct Case {
        const char* steps;  // O: OK, C: Cancel, D: destroy
        bool backstage;
        bool popup;
        int calls;
        // Compared only when calls is above zero, so the 0 in the two rows without a popup has no
        // meaning.
        UINT command;
        int parentCloses;
        const char* why;
    } const cases[] = {
        {"O", false, true, 1, IDOK, 0, "OK tells the popup with command 1"},
        {"C", false, true, 1, 0, 0, "Cancel tells the popup with command 0"},
        {"D", false, true, 1, 0, 0, "destruction tells a popup not yet told"},
        {"OD", false, true, 1, IDOK, 0, "a popup told once is not told again"},
        {"CD", true, true, 1, 0, 0, "in backstage mode too, the popup comes first"},
        {"C", true, false, 0, 0, 1, "backstage Cancel closes the backstage view"},
        {"O", true, false, 0, 0, 0, "backstage OK does nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Declared before the dialog and so destroyed after it. In rows without a D step the
        // dialog goes away only at the end of the loop body, and its handler still writes to this
        // record then.
        Closed closed;
        // The dialog is a child window, as it would be inside a popup or a backstage page, so
        // WM_CLOSE sent to the parent can be told apart from the dialog's own closing.
        TemplateDialog dialog(MakeTemplate({}, {0, 0, 100, 60}, WS_CHILD | WS_VISIBLE));
        if (c.popup) dialog.SetClosePopupHandler(new TestClosePopup(closed));
        if (c.backstage) dialog.SetBackstageMode();
        ASSERT_TRUE(dialog.Make(CWnd::FromHandle(parent)));
        // Drops what the parent received while the dialog was being created, so that only messages
        // caused by the steps are counted.
        spy.Clear();
        // For "OD", HandleOK tells the popup IDOK and calls becomes 1; DestroyWindow then finds it
        // already told, so calls stays 1 and the command stays IDOK.
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'O') dialog.HandleOK();
            if (*step == 'C') dialog.HandleCancel();
            if (*step == 'D') dialog.DestroyWindow();
        }
        EXPECT_EQ(closed.calls, c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(closed.command, c.command);
        }
        // Being told does not delete the handler. After "O" alone it is still alive; it goes only
        // when a D step destroys the window.
        EXPECT_EQ(closed.deleted, std::string(c.steps).find('D') != std::string::npos) << "deleted with the window";
        EXPECT_EQ(spy.Count("parent", WM_CLOSE), c.parentCloses);
        // After a D step there is no window to ask. In the other rows neither OK nor Cancel may
        // hide or close the dialog itself, since that is left to the popup or the backstage view.
        if (dialog.GetSafeHwnd() != nullptr) {
            EXPECT_TRUE(dialog.IsWindowVisible()) << "still open";
        }
    }
    ::DestroyWindow(parent);
}

// Runs its steps at the modal loop's first idle, then ends with kStillOpen
// when nothing else ended it.
class ModalSteps : public TemplateDialog {
public:
    // Differs from IDOK (1) and IDCANCEL (2), so the result of RunModal shows whether a step ended
    // the run or this class had to.
    static constexpr int kStillOpen = 77;
    using TemplateDialog::TemplateDialog;
    // Must be set before RunModal, since calling an empty std::function throws.
    std::function<void(ModalSteps&)> steps;

protected:
    // The modal loop sends WM_KICKIDLE with a count that starts at 0 for each idle period. The
    // steps run at the first of these, when the dialog is up and the loop is really running.
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        if (count != 0 || m_done) return FALSE;
        // Set before the steps run, so that an idle turn reached from inside them cannot start
        // them a second time.
        m_done = true;
        steps(*this);
        // Ending a modal run clears WF_CONTINUEMODAL. Without this test a run already ended by a
        // step would have its IDOK or IDCANCEL replaced by kStillOpen.
        if (GetSafeHwnd() != nullptr && (m_nFlags & WF_CONTINUEMODAL) != 0) EndDialog(kStillOpen);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_done = false;
};

// OnKickIdle is not virtual, so without this map entry the steps would never run and nothing would
// end the modal loop.
BEGIN_MESSAGE_MAP(ModalSteps, TemplateDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(KTDialogRoutingTest, OnceThePopupIsToldOkAndCancelEndTheModalRun)
{
    HeadlessDesktop desktop;
    struct Case {
        const char* steps;
        bool popup;
        bool backstage;
        INT_PTR result;
        const char* why;
    } const cases[] = {
        {"O", false, false, IDOK, "a plain dialog ends through the base"},
        {"C", false, false, IDCANCEL, "and cancels through it"},
        {"O", true, false, ModalSteps::kStillOpen, "OK in a popup leaves the ending to the popup"},
        {"OO", true, false, IDOK, "a second OK goes to the base"},
        {"CC", true, false, IDCANCEL, "a second Cancel goes to the base"},
        {"O", false, true, ModalSteps::kStillOpen, "backstage OK does nothing"},
    };
    // For "OO" with a popup, the first HandleOK tells the handler and leaves the loop running, the
    // second goes to the base and ends it, so RunModal gives IDOK and the handler has one call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Closed closed;
        // The template bytes are passed on as a bare pointer, so this vector has to stay alive and
        // unchanged until RunModal returns.
        std::vector<BYTE> bytes = MakeTemplate({});
        ModalSteps dialog(bytes);
        dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
        if (c.popup) dialog.SetClosePopupHandler(new TestClosePopup(closed));
        if (c.backstage) dialog.SetBackstageMode();
        // The lambda below captures this string by reference and is called from within RunModal,
        // so the string must live as long as the run does.
        const std::string steps = c.steps;
        dialog.steps = [&steps](ModalSteps& d) {
            for (char step : steps) {
                if (step == 'O') d.HandleOK();
                if (step == 'C') d.HandleCancel();
            }
        };
        EXPECT_EQ(dialog.RunModal(), c.result);
        // One call whenever there is a popup, even in the rows with two steps: the second step
        // must not reach the handler again.
        EXPECT_EQ(closed.calls, c.popup ? 1 : 0);
    }
}

// ---------------------------------------------------------------- WM_SIZE

// Counts the sizes that reach the class library's processing.
class SizeDialog : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;
    int baseSizes = 0;

protected:
    // Counts without passing the message on. It is reached through the message map, so a WM_SIZE
    // that the themed dialog keeps to itself leaves the count as it was.
    void OnSize(UINT, int, int) { ++baseSizes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizeDialog, TemplateDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(KTDialogSizeTest, OnlyMinimisingMaximisingAndLeavingTheMaximumReachTheBase)
{
    HeadlessDesktop desktop;
    SizeDialog dialog(MakeTemplate({}));
    ASSERT_TRUE(dialog.Make());
    // The order of the steps matters, because the dialog remembers whether it was maximised. The
    // third row reaches the base only since the second maximised it, while the same message in the
    // fourth row does not.
    struct Step {
        UINT type;
        int reachesBase;
        const char* why;
    } const steps[] = {
        {SIZE_RESTORED, 0, "restored, not maximised before"},
        {SIZE_MAXIMIZED, 1, "maximised"},
        {SIZE_RESTORED, 1, "leaving the maximum"},
        {SIZE_RESTORED, 0, "restored again"},
        {SIZE_MINIMIZED, 1, "minimised"},
        {SIZE_RESTORED, 0, "restored from the minimum"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // Cleared for each step, which also removes sizes counted while the dialog was being
        // created.
        dialog.baseSizes = 0;
        // The client size is the same in each step, so only the type can make a difference.
        dialog.SendMessage(WM_SIZE, step.type, MAKELPARAM(200, 100));
        EXPECT_EQ(dialog.baseSizes, step.reachesBase);
    }
}

// ---------------------------------------------------------------- the expandable footer

enum : UINT { kToggle = 201, kMore = 202, kMoreToo = 203, kAlways = 204 };

// Starts from an expanded dialog, collapses it in code, then expands it by a click on the toggle
// and expects the first height again.
TEST(KTDialogExpandTest, TheWindowGrowsAndShrinksAndTheListedControlsFollow)
{
    for (const int creationDpi : {144, 96}) {
        SCOPED_TRACE(creationDpi);
        HeadlessDesktop desktop(800, 600, 144);
        TemplateDialog dialog(MakeTemplate({
            {"Button", kToggle, BS_AUTOCHECKBOX | WS_TABSTOP, {5, 5, 60, 12}, "More"},
            {"Edit", kMore, WS_TABSTOP | WS_BORDER, {5, 40, 60, 12}},
            {"Edit", kMoreToo, WS_TABSTOP | WS_BORDER, {70, 40, 60, 12}},
            {"Edit", kAlways, WS_TABSTOP | WS_BORDER, {5, 20, 60, 12}},
        }));
        ASSERT_TRUE(dialog.Make());
        dialog.ShowWindow(SW_SHOW);
        CList<UINT, UINT> more;
        more.AddTail(kMore);
        more.AddTail(kMoreToo);
        dialog.SetExpandableArea(more, kToggle, 40, 20, "Show more", "Show less");
        // Set after Make to replace the value noted at creation. The height of 40 counts as
        // measured at this DPI while the desktop runs at 144, so the second turn has to scale it:
        // 40 * 144 / 96 = 60.
        dialog.m_nCreationDpi = creationDpi;
        const int added = creationDpi == 144 ? 40 : 60;  // 40 pixels at 96 DPI are 60 at 144
        CRect before;
        dialog.GetWindowRect(before);
        ::SetFocus(dialog.Item(kMoreToo));

        ASSERT_TRUE(dialog.Expand(FALSE));
        CRect collapsed;
        dialog.GetWindowRect(collapsed);
        // The height is taken off the bottom edge: the window loses exactly the scaled amount
        // while its top left corner stays where it was.
        EXPECT_EQ(collapsed.Height(), before.Height() - added);
        EXPECT_EQ(collapsed.TopLeft(), before.TopLeft());
        EXPECT_FALSE(::IsWindowVisible(dialog.Item(kMore)));
        EXPECT_FALSE(::IsWindowVisible(dialog.Item(kMoreToo)));
        EXPECT_TRUE(::IsWindowVisible(dialog.Item(kAlways)));
        EXPECT_EQ(::GetFocus(), dialog.Item(kToggle)) << "the collapsed control's focus goes to the toggle";
        EXPECT_EQ(::SendMessageA(dialog.Item(kToggle), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        char text[32] = {};
        ::GetWindowTextA(dialog.Item(kToggle), text, int(sizeof text));
        EXPECT_STREQ(text, "Show more");
        EXPECT_TRUE(dialog.Expand(FALSE)) << "no change, still answered";

        ::SendMessageA(dialog.Item(kToggle), BM_CLICK, 0, 0);  // the toggle's command expands
        CRect expanded;
        dialog.GetWindowRect(expanded);
        // The full height is back although Expand(FALSE) was called twice, so the second call
        // cannot have taken the area away again.
        EXPECT_EQ(expanded.Height(), before.Height());
        EXPECT_TRUE(dialog.IsExpanded());
        EXPECT_TRUE(::IsWindowVisible(dialog.Item(kMore)));
        EXPECT_EQ(::SendMessageA(dialog.Item(kToggle), BM_GETCHECK, 0, 0), BST_CHECKED);
        ::GetWindowTextA(dialog.Item(kToggle), text, int(sizeof text));
        EXPECT_STREQ(text, "Show less");
    }
    HeadlessDesktop desktop;
    TemplateDialog plain(MakeTemplate({}));
    ASSERT_TRUE(plain.Make());
    EXPECT_FALSE(plain.Expand(FALSE)) << "no expandable area";
}

// ---------------------------------------------------------------- control colours

enum : UINT { kText = 301, kIcon, kGroupBox, kPushButton, kRadio, kEditBox, kSkipped };

// Calls the implementation directly instead of sending WM_CTLCOLORSTATIC, so a null brush here
// means that the implementation leaves the answer to the base.
TEST(KTDlgImplColorTest, StaticChildrenGetTheBrushTextColourAndModeOfTheTable)
{
    HeadlessDesktop desktop;
    CKTVisualManager* look = CKTVisualManager::Current();
    const HBRUSH nullBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    const HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    // Written into the device context before each call. If it is still there afterwards, the
    // implementation did not set a text colour.
    constexpr COLORREF kUnchanged = RGB(1, 2, 3);
    // kNone and kNull are different answers: kNone is a null handle, so the control was not
    // handled, while kNull is the stock hollow brush, a real answer that lets the parent's
    // background show.
    enum Brush { kNone, kNull, kWhite, kDialog };
    struct Case {
        UINT id;
        bool themed;
        bool lightPage;
        bool transparentStatics;
        Brush brush;
        COLORREF text;  // kUnchanged, or the colour expected
        int mode;
        const char* why;
    };
    TemplateDialog dialog(MakeTemplate({
        {"Static", kText, SS_LEFT},
        {"Static", kIcon, SS_ICON},
        {"Button", kGroupBox, BS_GROUPBOX},
        {"Button", kPushButton, BS_PUSHBUTTON},
        {"Button", kRadio, BS_RADIOBUTTON},
        {"Edit", kEditBox, 0},
        {"Static", kSkipped, SS_LEFT},
    }));
    // Passed to the dialog by pointer, so the list is kept in the test's own scope until the end.
    CList<UINT, UINT> excluded;
    excluded.AddTail(kSkipped);
    ASSERT_TRUE(dialog.Make());
    dialog.EnableThemedLook(FALSE, FALSE, &excluded);
    const COLORREF dialogText = look->GetDialogTextColor(&dialog);
    // Bit 2 of a button style has the value 4. BS_PUSHBUTTON (0) lacks it and turns transparent,
    // while BS_RADIOBUTTON (4) and BS_GROUPBOX (7) have it and keep OPAQUE; the themed group box
    // is the exception and still turns transparent.
    const Case cases[] = {
        {kText, false, false, true, kNull, kUnchanged, TRANSPARENT, "a plain static is transparent"},
        {kText, true, false, true, kNull, dialogText, TRANSPARENT, "themed: the look's text colour"},
        {kText, true, false, false, kDialog, dialogText, TRANSPARENT, "opaque statics get the dialog brush"},
        {kText, true, true, false, kWhite, dialogText, TRANSPARENT, "on a light backstage page, white"},
        {kIcon, true, false, true, kDialog, dialogText, TRANSPARENT, "an icon static is never transparent"},
        {kIcon, false, true, true, kWhite, kUnchanged, TRANSPARENT, "an icon on a light page"},
        {kGroupBox, true, false, true, kDialog, globalData.clrBtnText, TRANSPARENT, "a themed group box"},
        {kGroupBox, false, false, true, kNull, kUnchanged, OPAQUE, "an unthemed group box keeps its mode (bit 2)"},
        {kPushButton, true, false, true, kNull, kUnchanged, TRANSPARENT, "a push button"},
        {kPushButton, true, true, true, kWhite, kUnchanged, TRANSPARENT, "a push button on a light page"},
        {kRadio, true, false, true, kNull, kUnchanged, OPAQUE, "style bit 2 keeps the mode"},
        {kEditBox, true, false, true, kNone, kUnchanged, OPAQUE, "other classes: the base answers"},
        {kSkipped, true, false, true, kNone, kUnchanged, OPAQUE, "an excluded id under the look"},
        {kSkipped, false, false, true, kNull, kUnchanged, TRANSPARENT, "excluded ids matter only under the look"},
    };
    CClientDC screen(&dialog);
    CDC dc;
    // A memory device context takes the colours and modes, so nothing is drawn on the dialog.
    dc.CreateCompatibleDC(&screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTDlgImpl& impl = dialog.Impl();
        // The three flags are set directly for each row and replace what EnableThemedLook chose;
        // only its list of excluded ids stays in effect throughout.
        impl.m_bThemedControls = c.themed;
        impl.m_bLightBackstagePage = c.lightPage;
        impl.m_bTransparentStatics = c.transparentStatics;
        // The same device context serves all rows, so the text colour and mode left by the
        // previous row must be overwritten before the call.
        dc.SetTextColor(kUnchanged);
        dc.SetBkMode(OPAQUE);
        const HBRUSH brush = impl.HandleCtlColor(&dc, CWnd::FromHandle(dialog.Item(c.id)), CTLCOLOR_STATIC);
        const HBRUSH expected = c.brush == kNone    ? nullptr
                                : c.brush == kNull  ? nullBrush
                                : c.brush == kWhite ? white
                                                    : static_cast<HBRUSH>(look->GetDialogBackgroundBrush(&dialog).GetSafeHandle());
        EXPECT_EQ(brush, expected);
        EXPECT_EQ(dc.GetTextColor(), c.text);
        EXPECT_EQ(dc.GetBkMode(), c.mode);
        EXPECT_EQ(impl.HandleCtlColor(&dc, CWnd::FromHandle(dialog.Item(c.id)), CTLCOLOR_EDIT), nullptr)
            << "only static colours are answered";
    }
}

}  // namespace

// ---------------------------------------------------------------- shown at the first modal turn

namespace {

// Notes at its modal loop's first two turns whether it is visible; it
// keeps a message waiting so both turns come before the loop's idle time,
// hides itself after the first and ends at the second.
class TurnCountingDialog : public CKTDialog {
public:
    // One entry per modal turn: index 0 is the first turn, index 1 the second, after the dialog
    // has hidden itself.
    std::vector<bool> visible;

    BOOL OnInitDialog() override
    {
        const BOOL result = CKTDialog::OnInitDialog();
        PostMessage(WM_NULL);
        return result;
    }
    BOOL ContinueModal() override
    {
        // The base runs first, since showing the dialog is part of its turn; the visibility noted
        // below is the one it leaves.
        const BOOL result = CKTDialog::ContinueModal();
        // The loop may ask again after the second turn. From then on only the base's answer
        // counts, and that is how the end requested by EndDialog gets through.
        if (visible.size() >= 2) return result;
        visible.push_back(IsWindowVisible() != FALSE);
        if (visible.size() == 1) {
            ShowWindow(SW_HIDE);
            PostMessage(WM_NULL);
        } else {
            EndDialog(IDOK);
        }
        return result;
    }
};

}  // namespace

// The template lacks WS_VISIBLE, so whatever visibility the first turn notes comes from the
// option.
TEST(KTDialogShowTest, TheShowAtOnceOptionShowsAHiddenModalDialogOnceAtItsFirstTurn)
{
    HeadlessDesktop desktop;
    for (const BOOL option : {FALSE, TRUE}) {
        SCOPED_TRACE(option ? "option on" : "option off");
        CKTDlgImpl::s_bShowAtFirstModalIdle = option;
        std::vector<BYTE> bytes = MakeTemplate({}, {0, 0, 200, 140}, WS_POPUP | WS_CAPTION | WS_SYSMENU);
        TurnCountingDialog dialog;
        dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
        EXPECT_EQ(dialog.RunModal(), IDOK);
        // Stops the test before the two entries are read by index if the loop had fewer turns.
        ASSERT_EQ(dialog.visible.size(), 2u);
        EXPECT_EQ(dialog.visible[0], option != FALSE) << "shown at the first turn only with the option";
        EXPECT_FALSE(dialog.visible[1]) << "shown once: hidden again, it stays hidden";
    }
    // The option is static and shared by the dialogs of the process, so it is switched off again
    // for the tests that follow.
    CKTDlgImpl::s_bShowAtFirstModalIdle = FALSE;
}
