// The breadcrumb window over its implementation: paths read and built part
// by part with quoted parts, relative paths and reloading of dynamic items;
// the in-place path editor opened by keys, closed by Esc, Enter and focus
// loss; a dialog's edit taken over; the notifications reflected from the
// parent to the window's hooks; and pictures of a path and its editor at 96
// and 144 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// A breadcrumb whose hooks are counted; its acceptance may refuse.
class HookedCrumb : public CKTBreadcrumb {
public:
    // Hook names in call order. SetUp clears them, but leaves the two counters below, which a test
    // resets itself where it needs to.
    std::vector<std::string> hooks;
    int loads = 0;
    int editorDeletions = 0;
    BOOL accept = TRUE;
    // The answer of the key hook: TRUE claims the key, so the parent's own handling does not see
    // it.
    BOOL keyHandled = FALSE;
    const char* loadedText = nullptr;  // the one sub-item a load inserts

    int Count(const std::string& hook) const
    {
        int count = 0;
        for (const std::string& seen : hooks) count += seen == hook ? 1 : 0;
        return count;
    }
    BOOL OnKeyDownNotify(UINT, UINT) override
    {
        hooks.push_back("key");
        return keyHandled;
    }
    void OnReturnNotify() override { hooks.push_back("return"); }
    void OnClickNotify(CPoint, UINT, HBREADCRUMBITEM) override { hooks.push_back("click"); }
    void OnRightClickNotify(CPoint, UINT, HBREADCRUMBITEM) override { hooks.push_back("rclick"); }
    void OnSelectionChanged(HBREADCRUMBITEM) override { hooks.push_back("selection"); }
    void OnInitRoot() override { hooks.push_back("root"); }
    // With loadedText null a load is only counted and the item keeps what the test inserted.
    // Otherwise one sub-item goes in by message while the control is still asking for it.
    void OnLoadSubItems(HBREADCRUMBITEM item) override
    {
        hooks.push_back("load");
        ++loads;
        if (loadedText == nullptr) return;
        BREADCRUMBITEMINFO info{};
        info.hParent = item;
        info.pszText = const_cast<LPSTR>(loadedText);
        info.iImage = -1;
        SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info));
    }
    // Recorded, then passed on to the base, so the editor really opens and tests can look at it.
    void StartInplaceEdit() override
    {
        hooks.push_back("edit");
        CKTBreadcrumb::StartInplaceEdit();
    }
    // The count goes up before the base deletes the editor, so a second, re-entrant call would
    // show as 2.
    void DeleteInplaceEdit(CKTEdit* edit) override
    {
        ++editorDeletions;
        CKTBreadcrumb::DeleteInplaceEdit(edit);
    }
    BOOL OnAcceptInplaceEditText(CString&) override { return accept; }
};

// A parent that records the notifications its own handling sees, after the
// control had its chance to take them.
class SeeingParent : public CWnd {
public:
    std::vector<UINT> seen;
    int contextMenus = 0;

protected:
    // The base goes first because it reflects the notification to the control that sent it. A TRUE
    // from there means the control took it, and the code is not recorded.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
        seen.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU) ++contextMenus;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class BreadcrumbWindowTest : public ::testing::Test {
protected:
    // Creating the windows may itself notify. The queue is therefore emptied first and the records
    // cleared after it, so a test starts with empty lists.
    void SetUp() override
    {
        parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                        WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 200), nullptr, 0);
        crumb.Create(CRect(10, 10, 410, 34), &parent, 300, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BCCS_EDITABLE);
        marlevo::testkit::PumpAppUntilIdle();
        crumb.hooks.clear();
        parent.seen.clear();
    }
    // The windows are destroyed here, while the derived objects are whole and their overrides
    // still answer; the input state is reset last so that no key or focus carries over to the next
    // test.
    void TearDown() override
    {
        crumb.DestroyWindow();
        parent.DestroyWindow();
        marlevo::user::ResetInputState();
    }

    // Returns the new item's handle, which lets calls nest to build a chain. The text is only cast
    // to fit the structure's non-const field.
    HBREADCRUMBITEM Insert(HBREADCRUMBITEM under, const char* text, BOOL dynamic = FALSE)
    {
        BREADCRUMBITEMINFO info{};
        info.hParent = under;
        info.pszText = const_cast<LPSTR>(text);
        info.iImage = -1;
        info.bDynamic = dynamic;
        return HBREADCRUMBITEM(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
    }
    void SetRootText(const char* text) { crumb.SetItemText(crumb.GetRootItem(), text); }
    std::string Selected() { return crumb.GetItemText(crumb.GetSelectedItem()).GetString(); }
    std::string EditorText()
    {
        CString text;
        crumb.GetInplaceEdit()->GetWindowText(text);
        return text.GetString();
    }
    // Pumps until idle, so whatever the key sets off has happened by the time this returns.
    void Press(BYTE key)
    {
        marlevo::testkit::PressKey(key);
        marlevo::testkit::PumpAppUntilIdle();
    }
    // The window needs the focus first, since a key press goes to the focused window.
    void OpenEditor()
    {
        crumb.SetFocus();
        Press(VK_F2);
        ASSERT_NE(crumb.GetInplaceEdit(), nullptr);
    }

    // Members are constructed in this order and destroyed in reverse: the desktop exists before
    // both window objects and outlives them.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    SeeingParent parent;
    HookedCrumb crumb;
};

}  // namespace

TEST_F(BreadcrumbWindowTest, PathsAreBuiltAndReadPartByPart)
{
    // The chain runs from the root down and its last item is the one selected. An empty root text
    // adds neither a part nor a leading delimiter. With "C:" and "x\y" the second part contains
    // the delimiter, so it is quoted, giving C:\"x\y", which reads back as two parts and not
    // three.
    const struct Row {
        const char* why;
        const char* rootText;
        std::vector<const char*> chain;
        const char* path;
    } rows[] = {
        {"empty root: the first level's own text", "", {"C:"}, "C:"},
        {"empty root, deeper", "", {"C:", "Windows"}, "C:\\Windows"},
        {"a root text starts the path", "Desktop", {"Music"}, "Desktop\\Music"},
        {"a part holding the delimiter is quoted", "", {"a\\b"}, "\"a\\b\""},
        {"quoted below a plain part", "", {"C:", "x\\y"}, "C:\\\"x\\y\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Drops the items of the row before; the root's handle is then asked for again instead of
        // being kept across the reset.
        crumb.SendMessage(BCCM_RESETCONTENT);
        SetRootText(row.rootText);
        HBREADCRUMBITEM item = crumb.GetRootItem();
        for (const char* text : row.chain) item = Insert(item, text);
        // GetItemPath is given no item and describes the selection, so the deepest item is
        // selected first.
        crumb.SelectItem(item);
        EXPECT_EQ(std::string(crumb.GetItemPath('\\').GetString()), row.path);
        // Moves the selection away, or a SelectPath that did nothing would pass the check below.
        crumb.SelectItem(crumb.GetRootItem());
        EXPECT_TRUE(crumb.SelectPath(row.path, '\\'));
        EXPECT_EQ(crumb.GetSelectedItem(), item) << "the same path selects the item again";
    }
}

TEST_F(BreadcrumbWindowTest, SelectingAPathStopsAtThePartNamingNothing)
{
    SetRootText("");
    const HBREADCRUMBITEM drive = Insert(crumb.GetRootItem(), "C:");
    const HBREADCRUMBITEM windows = Insert(drive, "Windows");
    Insert(drive, "Users");
    // The answer tells whether the first part was found, not whether the whole path was.
    // "C:\Windows\NoSuchFolder" matches two parts, stops at the third and still answers TRUE with
    // Windows selected. "D:\Windows" fails at once and leaves the selection alone, as does an
    // empty path. Parts compare without regard to case.
    const struct Row {
        const char* path;
        BOOL answer;
        HBREADCRUMBITEM selected;
    } rows[] = {
        {"C:\\Windows\\NoSuchFolder", TRUE, windows},
        {"c:\\WINDOWS", TRUE, windows},
        {"D:\\Windows", FALSE, drive},
        {"", FALSE, drive},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Each row starts from the drive, so a row expecting the drive shows that the selection
        // was not moved.
        crumb.SelectItem(drive);
        EXPECT_EQ(crumb.SelectPath(row.path, '\\'), row.answer);
        EXPECT_EQ(crumb.GetSelectedItem(), row.selected);
    }
}

// The text is appended to the path of the selected item and the result is selected as a full path:
// "C:" and "\Users\Me" give "C:\Users\Me", while "C:" and "Users" give "C:Users". An empty text
// answers TRUE here, unlike an empty path given to SelectPath.
TEST_F(BreadcrumbWindowTest, RelativePathsStartAtTheSelection)
{
    SetRootText("");
    const HBREADCRUMBITEM drive = Insert(crumb.GetRootItem(), "C:");
    const HBREADCRUMBITEM users = Insert(drive, "Users");
    const HBREADCRUMBITEM me = Insert(users, "Me");
    crumb.SelectItem(drive);
    EXPECT_TRUE(crumb.SelectRelativePath("", '\\')) << "an empty text";
    EXPECT_EQ(crumb.GetSelectedItem(), drive) << "selects nothing";
    EXPECT_TRUE(crumb.SelectRelativePath("\\Users\\Me", '\\')) << "the text follows the path directly";
    EXPECT_EQ(crumb.GetSelectedItem(), me);
    crumb.SelectItem(drive);
    EXPECT_FALSE(crumb.SelectRelativePath("Users", '\\')) << "no delimiter is put between: C:Users names nothing";
    EXPECT_EQ(crumb.GetSelectedItem(), drive);

    // Without a window there is no selection to start from, and that decides the answer even for
    // the empty text that succeeded above.
    HookedCrumb unmade;
    EXPECT_FALSE(unmade.SelectRelativePath("", '\\')) << "nothing selected";
}

TEST_F(BreadcrumbWindowTest, DeletingTheSubItemsOfADynamicItemAsksForThemAgain)
{
    const HBREADCRUMBITEM fixed = Insert(crumb.GetRootItem(), "Fixed");
    Insert(fixed, "Kept");
    const HBREADCRUMBITEM dynamic = Insert(crumb.GetRootItem(), "Dynamic", TRUE);
    Insert(dynamic, "One");
    Insert(dynamic, "Two");
    EXPECT_EQ(crumb.GetSubItemCount(dynamic), 2);  // fetched once: later counts ask nothing
    // The count above may have asked for a load, so the counter starts again from zero before the
    // deletions.
    crumb.loads = 0;
    crumb.loadedText = "Fresh";

    // Null and a fixed item are both refused without a load; a fixed item has no hook that could
    // fill it again.
    EXPECT_FALSE(crumb.DeleteSubItems(nullptr));
    EXPECT_FALSE(crumb.DeleteSubItems(fixed));
    EXPECT_EQ(crumb.GetSubItemCount(fixed), 1) << "a fixed item keeps its sub-items";
    EXPECT_EQ(crumb.loads, 0);
    EXPECT_TRUE(crumb.DeleteSubItems(dynamic));
    // Checked before any further count is asked for, so the load must have come from the deletion
    // itself.
    EXPECT_EQ(crumb.loads, 1);
    // One, and not three: "One" and "Two" were removed before the hook inserted "Fresh".
    ASSERT_EQ(crumb.GetSubItemCount(dynamic), 1) << "only what the new load inserted";
    EXPECT_EQ(crumb.GetItemText(crumb.GetSubItem(dynamic, 0)), "Fresh");
}

TEST_F(BreadcrumbWindowTest, SpaceOrF2OpensTheEditorWithThePathSelected)
{
    SetRootText("");
    // The inner call runs first and its handle becomes the parent of the outer one, so Windows
    // ends up under C: and is selected.
    crumb.SelectItem(Insert(Insert(crumb.GetRootItem(), "C:"), "Windows"));
    // The second pass also shows that the editor opens again after Esc has closed it.
    for (BYTE key : {BYTE(VK_SPACE), BYTE(VK_F2)}) {
        SCOPED_TRACE(int(key));
        crumb.SetFocus();
        Press(key);
        CKTEdit* edit = crumb.GetInplaceEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(EditorText(), "C:\\Windows");
        // Starting from -1 keeps a GetSel that writes nothing from looking like a selection at 0.
        int start = -1, end = -1;
        edit->GetSel(start, end);
        EXPECT_EQ(start, 0);
        // "C:\Windows" has 10 characters, so 0 to 10 is the whole text.
        EXPECT_EQ(end, 10);
        EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
        Press(VK_ESCAPE);
        EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);
    }
}

TEST_F(BreadcrumbWindowTest, TypingWhileClosedNeverReachesTheEditClass)
{
    SetRootText("");
    crumb.SelectItem(Insert(crumb.GetRootItem(), "C:"));
    crumb.SetFocus();
    // A letter, a digit and another letter: none of them is a key that opens the editor.
    for (BYTE key : {BYTE('A'), BYTE('7'), BYTE('Q')}) Press(key);
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);
    EXPECT_EQ(std::string(crumb.GetItemPath('\\').GetString()), "C:");
    char text[16] = {};
    // Asks the window directly, past the breadcrumb's own path. Characters taken by an edit
    // beneath would show up in this text.
    crumb.SendMessage(WM_GETTEXT, sizeof text, LPARAM(text));
    EXPECT_STREQ(text, "C:") << "the window's text is still the path";
}

TEST_F(BreadcrumbWindowTest, EscCloseKeepsTheSelectionAndFocusesTheWindow)
{
    SetRootText("");
    const HBREADCRUMBITEM drive = Insert(crumb.GetRootItem(), "C:");
    // The path typed below names a real item, so an unchanged selection proves that Esc dropped
    // the text and not that the lookup failed.
    Insert(drive, "Windows");
    crumb.SelectItem(drive);
    OpenEditor();
    // The editor opens with its text selected, so typing replaces "C:" instead of adding to it.
    marlevo::testkit::TypeText("C:\\Windows");
    marlevo::testkit::PumpAppUntilIdle();
    Press(VK_ESCAPE);
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);
    EXPECT_EQ(crumb.GetSelectedItem(), drive);
    EXPECT_EQ(::GetFocus(), crumb.GetSafeHwnd());
    EXPECT_EQ(crumb.editorDeletions, 1);
}

TEST_F(BreadcrumbWindowTest, EnterSelectsOnlyAnAcceptedText)
{
    SetRootText("");
    const HBREADCRUMBITEM drive = Insert(crumb.GetRootItem(), "C:");
    const HBREADCRUMBITEM windows = Insert(drive, "Windows");
    crumb.SelectItem(drive);
    // The order matters: the first two rows leave the editor open and the next row goes on with
    // it; only the last one closes it. The empty text comes with an accepting hook, so emptiness
    // alone is what keeps the editor there.
    const struct Row {
        const char* why;
        const char* typed;  // nullptr empties the editor
        BOOL accept;
        bool stays;
    } rows[] = {
        {"an empty text keeps the editor", nullptr, TRUE, true},
        {"a refusing acceptance keeps it", "C:\\Windows", FALSE, true},
        {"an accepted text is selected", "C:\\Windows", TRUE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (crumb.GetInplaceEdit() == nullptr) OpenEditor();
        crumb.accept = row.accept;
        crumb.GetInplaceEdit()->SetWindowText(row.typed != nullptr ? row.typed : "");
        Press(VK_RETURN);
        EXPECT_EQ(crumb.GetInplaceEdit() != nullptr, row.stays);
        // Whenever the editor stays, the selection must still be the drive; a refused "C:\Windows"
        // must not be selected in passing.
        EXPECT_EQ(crumb.GetSelectedItem(), row.stays ? drive : windows);
    }
}

// Two ways to close are checked, focus moving to the parent and a direct call on the focused
// editor. In both the editor can lose the focus while it is being deleted, and DeleteInplaceEdit
// must still run once only.
TEST_F(BreadcrumbWindowTest, LosingTheFocusClosesTheEditorOnce)
{
    OpenEditor();
    crumb.editorDeletions = 0;
    parent.SetFocus();
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);
    EXPECT_EQ(crumb.editorDeletions, 1) << "the kill-focus coming back while it goes deletes nothing twice";

    // Opened anew because the first half closed it; the counter is reset again so that each half
    // is judged alone.
    OpenEditor();
    crumb.editorDeletions = 0;
    crumb.DestroyInplaceEdit();  // the focused editor: its kill-focus re-enters
    EXPECT_EQ(crumb.GetInplaceEdit(), nullptr);
    EXPECT_EQ(crumb.editorDeletions, 1);
}

TEST_F(BreadcrumbWindowTest, TheEditorIsCentredInATallControlOnly)
{
    const struct Row {
        const char* why;
        int height;
        bool centred;
    } rows[] = {
        {"tall", 60, true},
        {"short", 14, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        crumb.MoveWindow(10, 10, 400, row.height);
        CRect asked;
        // The control's own edit rectangle, taken before the editor exists, is the measure for
        // where it is placed.
        ASSERT_NE(crumb.SendMessage(BCCM_GETEDITRECT, 0, LPARAM(&asked)), 0);
        OpenEditor();
        CRect placed;
        crumb.GetInplaceEdit()->GetWindowRect(&placed);
        // GetWindowRect answers in screen coordinates, while the asked rectangle is in the
        // control's client coordinates.
        crumb.ScreenToClient(&placed);
        EXPECT_EQ(placed.left, asked.left);
        EXPECT_EQ(placed.right, asked.right);
        EXPECT_EQ(placed.bottom, asked.bottom);
        // Only the top edge moves; left, right and bottom stay as asked. With an asked height of
        // 40, for example, a top lowered by 1 to 19 passes, while 20 would leave just half the
        // height and fail.
        if (row.centred) {
            EXPECT_GT(placed.top, asked.top) << "moved down";
            EXPECT_LT(placed.top - asked.top, asked.Height() / 2) << "to about the middle";
        } else {
            EXPECT_EQ(placed.top, asked.top);
        }
        // The next row resizes the control and has to open a new editor for the new height.
        crumb.DestroyInplaceEdit();
    }
}

TEST_F(BreadcrumbWindowTest, ADialogsEditTakenOverKeepsItsFontAndIsEditableUnlessReadOnly)
{
    // Declared outside the loop because a window keeps the font's handle and not a copy: the font
    // must outlive both controls.
    CFont font;
    LOGFONT face{};
    face.lfHeight = -17;
    lstrcpy(face.lfFaceName, "Sans");
    ASSERT_TRUE(font.CreateFontIndirect(&face));
    // Each pass makes its own edit, once writable and once read-only, and a new breadcrumb object
    // takes it over.
    for (DWORD readOnly : {DWORD(0), DWORD(ES_READONLY)}) {
        SCOPED_TRACE(readOnly);
        const HWND edit = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | readOnly,
                                           10, 60, 300, 24, parent.GetSafeHwnd(), HMENU(301), nullptr, nullptr);
        ::SendMessage(edit, WM_SETFONT, WPARAM(HFONT(font)), FALSE);
        HookedCrumb taken;
        ASSERT_TRUE(taken.SubclassWindow(edit));
        const DWORD style = taken.GetStyle();
        // Editable is the reverse of the edit's read-only style, so it must be set in the first
        // pass and clear in the second.
        EXPECT_EQ((style & BCCS_EDITABLE) != 0, readOnly == 0);
        // Clearing the permitted bits must leave zero, so a leftover style of the former edit
        // outside the mask fails here.
        EXPECT_EQ(style & ~(0x58831000u | BCCS_EDITABLE), 0u) << "only the kept styles";
        // The handle itself is compared: the control goes on with the dialog's font and not with a
        // similar one.
        EXPECT_EQ(HFONT(taken.SendMessage(WM_GETFONT)), HFONT(font));
        taken.DestroyWindow();
    }
}

TEST_F(BreadcrumbWindowTest, ReflectedNotificationsReachTheirHooksAndSomeTheParent)
{
    const HBREADCRUMBITEM item = Insert(crumb.GetRootItem(), "Music");
    // parentSees tells whether the parent's own handling still gets the code after the hook ran.
    // That holds for the selection change, and for the key-down as long as the key hook answers
    // FALSE.
    const struct Row {
        UINT code;
        const char* hook;
        bool parentSees;
    } rows[] = {
        {BCCN_SELCHANGED, "selection", true}, {BCCN_INITROOT, "root", false}, {BCCN_DYNAMICITEM, "load", false},
        {BCCN_BEGINEDIT, "edit", false},      {UINT(NM_CLICK), "click", false}, {UINT(NM_RETURN), "return", false},
        {UINT(NM_RCLICK), "rclick", false},   {UINT(NM_KEYDOWN), "key", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hook);
        // One zeroed record serves all codes, since each of the record types begins with the same
        // header.
        BREADCRUMB_NMCLICK click{};  // the largest of the records the codes carry
        click.hdr.hwndFrom = crumb.GetSafeHwnd();
        click.hdr.idFrom = 300;
        click.hdr.code = row.code;
        click.hItem = item;
        // The key and the item lie at the places their own record types give them, so each is
        // written through that type.
        if (row.code == UINT(NM_KEYDOWN)) reinterpret_cast<NMKEY&>(click).nVKey = VK_DOWN;
        if (row.code == BCCN_DYNAMICITEM) reinterpret_cast<BREADCRUMB_NMITEM&>(click).hItem = item;
        crumb.hooks.clear();
        parent.seen.clear();
        // Sent to the parent, the way a control notifies; the parent finds the control by the
        // header's window and reflects the message to it.
        parent.SendMessage(WM_NOTIFY, 300, LPARAM(&click));
        EXPECT_EQ(crumb.Count(row.hook), 1);
        EXPECT_EQ(parent.seen.size(), row.parentSees ? 1u : 0u);
        // The begin-edit row has opened a real editor, which must not be left over for the rows
        // after it.
        crumb.DestroyInplaceEdit();
    }

    // The same key-down again, now claimed by the hook; in the table above it did reach the
    // parent.
    crumb.keyHandled = TRUE;
    NMKEY key{};
    key.hdr = {crumb.GetSafeHwnd(), 300, UINT(NM_KEYDOWN)};
    key.nVKey = VK_DOWN;
    parent.seen.clear();
    parent.SendMessage(WM_NOTIFY, 300, LPARAM(&key));
    EXPECT_TRUE(parent.seen.empty()) << "a handled key-down stays with the window";

    crumb.hooks.clear();
    // An unhandled context menu message would be passed up to the parent by default, so a count of
    // zero shows that the control ends it.
    crumb.SendMessage(WM_CONTEXTMENU, WPARAM(crumb.GetSafeHwnd()), MAKELPARAM(50, 20));
    EXPECT_EQ(parent.contextMenus, 0) << "the context menu reaches neither the parent";
    EXPECT_TRUE(crumb.hooks.empty()) << "nor the window's hooks";
}

TEST(BreadcrumbWindowPictures, AThreeLevelPathAndItsEditorOnADialog)
{
    constexpr int kCrumbPictureTolerance = 2;  // text edges; fills are exact
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        controls_test::Stage stage(dpi, 420, 120);
        HookedCrumb crumb;
        ASSERT_TRUE(crumb.Create(stage.ScaledRect(10, 10, 330, 34), &stage.Parent(), 300,
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | BCCS_EDITABLE));
        // The font comes from the stage's window, so its size fits the DPI of this pass.
        crumb.SendMessage(WM_SETFONT,
                          WPARAM(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle()));
        crumb.SetItemText(crumb.GetRootItem(), "");
        HBREADCRUMBITEM item = crumb.GetRootItem();
        // Each new item becomes the parent of the next, which makes one path three levels deep;
        // the deepest item is left for the selection.
        for (const char* text : {"Streams", "Channel one", "Logos"}) {
            BREADCRUMBITEMINFO info{};
            info.hParent = item;
            info.pszText = const_cast<LPSTR>(text);
            info.iImage = -1;
            item = HBREADCRUMBITEM(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
        }
        crumb.SelectItem(item);
        // The 96 DPI pictures carry no suffix: breadcrumb_path against breadcrumb_path_144.
        const std::string suffix = dpi == 96 ? "" : "_144";
        // The plain path has to come first, because the editor opened in the second pass stays
        // open until the window is destroyed.
        for (const bool editing : {false, true}) {
            if (editing) {
                crumb.SetFocus();
                crumb.StartInplaceEdit();
                ASSERT_NE(crumb.GetInplaceEdit(), nullptr);
            }
            marlevo::testkit::PumpAppUntilIdle();
            // Repaints the frame and the children as well, since the border and the editor's
            // window are part of the picture, and does so at once, before the screen is read.
            crumb.RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
            const std::string name = std::string(editing ? "breadcrumb_editor" : "breadcrumb_path") + suffix;
            auto screen = controls_test::ScreenOf(crumb);
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name),
                                                              kCrumbPictureTolerance, name));
        }
        crumb.DestroyWindow();
    }
}
