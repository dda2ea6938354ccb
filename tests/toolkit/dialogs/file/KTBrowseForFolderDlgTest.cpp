// The toolkit's folder browser and the two own kinds of the services'
// BrowseForFolder, also as the themed edit's folder button reaches them.
#include <gtest/gtest.h>

#include "FileDialogTestSupport.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/shell/FolderBrowser.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/dialogs/file/KTFileDialogChoice.h"
#include "toolkit/dialogs/shell/KTBrowseForFolderDlg.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace filedlg_test {
namespace {

// The folder browser with scripted steps at the idles of its modal loop.
class ScriptedBrowser : public CKTBrowseForFolderDlg {
public:
    using CKTBrowseForFolderDlg::CKTBrowseForFolderDlg;
    std::vector<std::function<void(ScriptedBrowser&)>> steps;
    HWND Item(UINT id) const { return ::GetDlgItem(GetSafeHwnd(), int(id)); }

protected:
    // Each step runs at the first idle message of an idle period, and the WM_NULL posted after it
    // wakes the loop so that another idle follows. When the script runs out, -2 ends the dialog, a
    // result that is neither IDOK nor IDCANCEL.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0) {
            if (m_step < steps.size()) {
                // The index is raised before the call, so a step that pumps messages cannot be
                // entered twice.
                steps[m_step++](*this);
                if (GetSafeHwnd() != nullptr) PostMessage(WM_NULL);
            } else {
                EndDialog(-2);
            }
            return FALSE;
        }
        return CKTBrowseForFolderDlg::WindowProc(message, wParam, lParam);
    }

private:
    size_t m_step = 0;
};

// What the callback heard, and how it answers a failed validation.
struct CallbackLog {
    std::vector<UINT> messages;
    std::string failedText;
    // Zero lets the dialog close with the failed text; any other value keeps it open.
    int answer = 0;
};

// The data value is the address of the test's CallbackLog, handed to the dialog's constructor, so
// the log must outlive the dialog. The parameter is read as text only for the validation message
// and is copied at once.
int CALLBACK LogCallback(HWND, UINT message, LPARAM parameter, LPARAM data)
{
    auto* log = reinterpret_cast<CallbackLog*>(data);
    log->messages.push_back(message);
    if (message == BFFM_VALIDATEFAILEDA) {
        log->failedText = reinterpret_cast<LPCSTR>(parameter);
        return log->answer;
    }
    return 0;
}

// Gives the child's window rectangle in the parent's client coordinates. A null source window
// means screen coordinates, and the rectangle is mapped as two points: with the parent's client
// origin at (100, 50), a child at (110, 70) comes out at (10, 20).
CRect RectIn(HWND parent, HWND child)
{
    CRect rect;
    ::GetWindowRect(child, rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Text longer than 511 characters is cut to fit the buffer and its terminator.
std::string TextOf(HWND window)
{
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

class BrowseForFolderTest : public FileDialogFixture {};

// Types a folder that does not exist and presses OK, so the dialog has to ask the callback. The
// run is made once for each kind of answer.
TEST_F(BrowseForFolderTest, ValidationOfATypedFolderGoesThroughTheCallback)
{
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        CallbackLog log;
        log.answer = answer;
        const std::string typed = Tree("nothere");
        ScriptedBrowser dialog(nullptr, m_tree.c_str(), "Where to?", BIF_EDITBOX | BIF_VALIDATE, &LogCallback,
                               reinterpret_cast<LPARAM>(&log));
        bool stayed = false;
        dialog.steps.push_back([&](ScriptedBrowser& d) {
            ::SetWindowTextA(d.Item(CKTBrowseForFolderDlg::kEditId), typed.c_str());
            ::SendMessageA(d.Item(IDOK), BM_CLICK, 0, 0);
        });
        // This step is reached only if the dialog survived OK, so the flag it sets tells the two
        // answers apart. It then cancels, because the dialog would otherwise wait for the script
        // to run out.
        dialog.steps.push_back([&](ScriptedBrowser& d) {
            stayed = true;
            d.EndDialog(IDCANCEL);
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_NE(std::find(log.messages.begin(), log.messages.end(), UINT(BFFM_INITIALIZED)), log.messages.end());
        EXPECT_EQ(log.failedText, typed);
        EXPECT_EQ(stayed, answer == 1) << "a non-zero answer keeps the dialog";
        // With answer 0 the dialog ends with IDOK and hands back the typed path, although no such
        // folder exists.
        if (answer == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(std::string(dialog.GetChosenPath()), typed);
        }
    }
}

// Compares the layout with and without the edit box and label. The controls are measured inside
// the step, since their windows are gone once DoModal returns.
TEST_F(BrowseForFolderTest, WithoutTheEditBoxTheTreeTakesItsPlace)
{
    struct Case {
        const char* why;
        UINT flags;
        const char* label;
        bool callback;
        bool editShown, labelShown;
    };
    // The row with the edit box must stay first: it records the full layout in fullTree, against
    // which the later rows are measured.
    const Case cases[] = {
        {"edit box and label", BIF_EDITBOX, "Pick one", false, true, true},
        {"no edit box", 0, "Pick one", false, false, true},
        {"no edit box, no label, no callback", 0, "", false, false, false},
        {"an empty label stays for a callback", 0, "", true, false, true},
    };
    CRect fullTree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CallbackLog log;
        ScriptedBrowser dialog(nullptr, m_tree.c_str(), c.label, c.flags, c.callback ? &LogCallback : nullptr,
                               reinterpret_cast<LPARAM>(&log));
        CRect label, edit, tree;
        bool editShown = false, labelShown = false;
        dialog.steps.push_back([&](ScriptedBrowser& d) {
            editShown = ::IsWindowVisible(d.Item(CKTBrowseForFolderDlg::kEditId)) != FALSE;
            labelShown = ::IsWindowVisible(d.Item(CKTBrowseForFolderDlg::kLabelId)) != FALSE;
            label = RectIn(d.GetSafeHwnd(), d.Item(CKTBrowseForFolderDlg::kLabelId));
            edit = RectIn(d.GetSafeHwnd(), d.Item(CKTBrowseForFolderDlg::kEditId));
            tree = RectIn(d.GetSafeHwnd(), d.Item(CKTBrowseForFolderDlg::kTreeId));
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(editShown, c.editShown);
        EXPECT_EQ(labelShown, c.labelShown);
        if (c.editShown) {
            fullTree = tree;
            EXPECT_GT(tree.top, edit.bottom);
        } else {
            // Hidden controls keep their rectangles, so they still mark the freed room. The tree
            // starts where the edit was if the label is shown, and where the label was if it is
            // hidden too.
            EXPECT_EQ(tree.top, c.labelShown ? edit.top : label.top) << "the tree moves up into the free room";
            EXPECT_EQ(tree.bottom, fullTree.bottom) << "its bottom stays";
            EXPECT_GT(tree.Height(), fullTree.Height());
        }
    }
}

// A status text is put below the label after an empty line. The second one replaces the first
// instead of being appended, so "first" must not appear in the result.
TEST_F(BrowseForFolderTest, StatusTextShowsTheLabelAndOnlyTheLatestStatus)
{
    CallbackLog log;
    ScriptedBrowser dialog(nullptr, m_tree.c_str(), "Choose the output folder", 0, &LogCallback,
                           reinterpret_cast<LPARAM>(&log));
    std::string label;
    dialog.steps.push_back([&](ScriptedBrowser& d) {
        d.SendMessage(BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>("first"));
        d.SendMessage(BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>("second"));
        label = TextOf(d.Item(CKTBrowseForFolderDlg::kLabelId));
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(label, "Choose the output folder\r\n\r\nsecond");
}

// Starts without a folder, so OK is disabled until a selection arrives. The selection then has to
// reach the edit box, the OK button, the callback and the chosen path.
TEST_F(BrowseForFolderTest, TheTreesSelectionFillsTheEditAndTheCallbackHearsIt)
{
    CallbackLog log;
    ScriptedBrowser dialog(nullptr, nullptr, "Pick", BIF_EDITBOX, &LogCallback, reinterpret_cast<LPARAM>(&log));
    std::string edited;
    // Both start with the opposite of what is expected, so a step that never ran would fail the
    // checks.
    BOOL okBefore = TRUE, okAfter = FALSE;
    dialog.steps.push_back([&](ScriptedBrowser& d) {
        okBefore = ::IsWindowEnabled(d.Item(IDOK));
        d.SendMessage(BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(Tree("sub").c_str()));
        // Lets messages queued by the selection arrive before the edit and the button are read.
        Pump();
        edited = TextOf(d.Item(CKTBrowseForFolderDlg::kEditId));
        okAfter = ::IsWindowEnabled(d.Item(IDOK));
        ::SendMessageA(d.Item(IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(okBefore) << "nothing chosen yet";
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(edited, Tree("sub"));
    EXPECT_EQ(std::string(dialog.GetChosenPath()), Tree("sub"));
    EXPECT_GE(dialog.GetChosenImage(), 0);
    EXPECT_NE(std::find(log.messages.begin(), log.messages.end(), UINT(BFFM_SELCHANGED)), log.messages.end());
}

// Runs a step in the first dialog whose modal loop idles, once, as a person
// would act in a dialog someone else opened.
class FirstDialogStep {
public:
    // The hook procedure has no parameter for user data, so it finds its object through s_self.
    // Hence only one FirstDialogStep may exist at a time, and it must be made before the call that
    // opens the dialog, as that call blocks.
    explicit FirstDialogStep(std::function<void(CWnd&)> step) : m_step(std::move(step))
    {
        s_self = this;
        m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    // The hook is removed before the pointer it uses is cleared.
    ~FirstDialogStep()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_self = nullptr;
    }
    FirstDialogStep(const FirstDialogStep&) = delete;
    FirstDialogStep& operator=(const FirstDialogStep&) = delete;
    bool Ran() const { return m_ran; }

private:
    // Sees messages sent on this thread before their window does and waits for the first
    // WM_KICKIDLE. FromHandlePermanent yields only windows that already have a lasting CWnd
    // object, so the step gets the real dialog and its dynamic type can be tested.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code >= 0 && s_self != nullptr && !s_self->m_ran && sent->message == WM_KICKIDLE) {
            if (CWnd* dialog = CWnd::FromHandlePermanent(sent->hwnd)) {
                // Set before pumping and before the step, because both can bring further idle
                // messages back into this hook.
                s_self->m_ran = true;
                Pump();
                s_self->m_step(*dialog);
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline FirstDialogStep* s_self = nullptr;
    std::function<void(CWnd&)> m_step;
    HHOOK m_hook = nullptr;
    bool m_ran = false;
};

// Kind 1: picks the sub-folder in the browser's tree; kind 2: selects it in
// the folder picker's view; then OK.
void PickSubFolder(CWnd& dialog, const std::string& sub)
{
    // The dialog's class tells which kind was opened, so the same step serves both.
    if (auto* picker = dynamic_cast<CKTFileDialogEx*>(&dialog)) {
        SelectNames(picker->Pane(), {"sub"});
        picker->Pane().NameBox().SetFocus();
    } else {
        // TRUE in wParam says that lParam is a path string and not an item id list.
        dialog.SendMessage(BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(sub.c_str()));
        Pump();
    }
    ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
}

// Calls the service for each of its two own kinds and acts in the dialog through the hook, since
// BrowseForFolder returns only when the dialog has closed.
TEST_F(BrowseForFolderTest, TheServicesOwnKindsOpenTheToolkitsDialogs)
{
    for (int kind : {int(CShellItemHelper::kThemedBrowser), int(CShellItemHelper::kFolderPicker)}) {
        SCOPED_TRACE(kind);
        const std::string sub = Tree("sub");
        std::string caption;
        // The caption is read first, because picking the folder presses OK and closes the dialog.
        FirstDialogStep step([&](CWnd& dialog) {
            CString text;
            dialog.GetWindowText(text);
            caption = static_cast<LPCSTR>(text);
            PickSubFolder(dialog, sub);
        });
        // The path and the image start with values no folder would give, so the checks show that
        // both were written.
        CString path("unchanged");
        int image = -7;
        EXPECT_TRUE(g_pShellItemHelper->BrowseForFolder(path, nullptr, m_tree.c_str(), "Pick the output", 0, &image, kind));
        EXPECT_TRUE(step.Ran());
        EXPECT_EQ(std::string(path), sub);
        EXPECT_GE(image, 0) << "the chosen folder's icon";
        // The browser keeps a caption of its own, while the picker shows the caller's title there.
        EXPECT_EQ(caption, kind == CShellItemHelper::kThemedBrowser ? "Browse for Folder" : "Pick the output");
    }
}

// A fresh edit is made for each kind and destroyed at the end of its round, so no text or setting
// carries over. OnBrowse blocks until the hooked step has picked the folder, after which the edit
// must hold its path.
TEST_F(BrowseForFolderTest, TheEditsFolderButtonBrowsesThroughBothKinds)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 100), nullptr, 0));
    for (int kind : {int(CShellItemHelper::kThemedBrowser), int(CShellItemHelper::kFolderPicker)}) {
        SCOPED_TRACE(kind);
        CKTEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 34), &parent, 100));
        edit.SetBrowseMode(CKTEdit::BrowseMode_Folder);
        edit.m_nFolderDialogKind = kind;
        edit.SetWindowText(m_tree.c_str());
        const std::string sub = Tree("sub");
        FirstDialogStep step([&](CWnd& dialog) { PickSubFolder(dialog, sub); });
        edit.OnBrowse();
        EXPECT_TRUE(step.Ran());
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(std::string(text), sub);
        edit.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST_F(BrowseForFolderTest, TheEditsFileButtonOpensTheToolkitsDialogWhenAsked)
{
    // A precondition: the application does not ask for the toolkit's dialog, so the edit's own
    // flag below is what brings it up.
    EXPECT_FALSE(KTUsesToolkitFileDialog()) << "the tests' application object is no toolkit application";
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 100), nullptr, 0));
    CKTEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 34), &parent, 100));
    edit.SetBrowseMode(CKTEdit::BrowseMode_File);
    edit.m_bUseExtendedFileDialog = TRUE;
    edit.SetWindowText(Tree("a.txt").c_str());
    std::string shownFolder, dialogClass;
    FirstDialogStep step([&](CWnd& dialog) {
        // Noted before the cast, so that if another dialog opens, the failed check names its
        // class.
        dialogClass = dialog.GetRuntimeClass()->m_lpszClassName;
        auto* files = dynamic_cast<CKTFileDialogEx*>(&dialog);
        if (files == nullptr) {
            // A dialog of another class is cancelled, as OnBrowse would otherwise never return.
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        shownFolder = static_cast<LPCSTR>(files->Pane().GetCurrentFolder());
        // A bare name must be resolved against the folder on view. The working directory lies
        // elsewhere, so a path built from it would fail the last check.
        TypeName(files->Pane(), "notes.txt");
        ClickOK(*files);
    });
    edit.OnBrowse();
    EXPECT_EQ(dialogClass, "CKTFileDialogEx");
    // The edit holds the path of a.txt, so the folder expected is that path without the file name,
    // ending in a separator.
    EXPECT_EQ(shownFolder, Tree() + "/") << "the dialog starts at the text's folder";
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), Tree("notes.txt"));
    edit.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
}  // namespace filedlg_test
