/*
 * Drives SHBrowseForFolderA end to end on a headless desktop and checks the path it returns, the
 * fields it fills and the messages its callback hears. Browse runs the modal dialog with Listen as
 * callback and the test's Script as callback data. Listen records each message and then hands it
 * to the script's act, which may steer the dialog by sending it messages. When the dialog runs out
 * of input, its owner window receives WM_ENTERIDLE and OwnerProc plays the next idle step, found
 * through g_script. Input therefore has to be queued as an idle step before the dialog waits, or
 * the run is aborted and reported.
 */
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/controls/TreeView.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/ShellRes.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using testkit::PressKey;

// One callback message. Memberwise equality lets whole vectors of these be compared, so a test can
// check the order and number of messages at once.
struct Heard {
    UINT message;
    std::string text;  // the selection's path, or the failed text
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this through Heard's namespace and uses it to print readable values when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Heard& heard) { return out << heard.message << ":" << heard.text; }

// The test's side of the dialog: what the callback heard, what it does at
// each message, and the input given each time the dialog waits for some.
struct Script {
    std::vector<Heard> heard;
    // May be left empty, in which case Listen answers 0 to the dialog.
    std::function<int(HWND, UINT, LPARAM)> act;
    // Played in order, one step per wait. Steps may still be added while the dialog runs, as the
    // act functions below do.
    std::vector<std::function<void(HWND)>> idleSteps;
    size_t nextStep = 0;
    bool ranOut = false;  // the dialog waited with no step left: ended by the test
};

// Browse sets this just for the duration of the modal call. Outside it the pointer is null, so
// OwnerProc leaves idle messages to the default handling.
Script* g_script = nullptr;  // the running test's, for the owner window

// The owner hears the dialog's idleness and plays the next step.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && g_script != nullptr) {
        // For a dialog, WM_ENTERIDLE carries the dialog's window handle in lParam.
        HWND dialog = reinterpret_cast<HWND>(lParam);
        if (g_script->nextStep < g_script->idleSteps.size()) {
            // The index moves on before the step runs, so a step during which the dialog goes idle
            // again would lead to the following step, not to itself.
            g_script->idleSteps[g_script->nextStep++](dialog);
        } else {
            g_script->ranOut = true;
            // Ending the dialog here turns a missing step into a test failure. Without it the
            // modal loop would wait forever for input.
            EndDialog(dialog, IDABORT);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Presses the keys when the dialog next waits for input.
void KeysAtIdle(Script& script, std::vector<BYTE> keys)
{
    // The keys are captured by value because the step runs long after this function has returned.
    script.idleSteps.push_back([keys](HWND) {
        for (BYTE key : keys) PressKey(key);
    });
}

std::string ListPath(LPCITEMIDLIST list)
{
    // SHGetPathFromIDListA takes no length and expects room for MAX_PATH characters.
    char path[MAX_PATH];
    return SHGetPathFromIDListA(list, path) ? path : "<none>";
}

int CALLBACK Listen(HWND dialog, UINT message, LPARAM parameter, LPARAM data)
{
    // The dialog passes back the lParam of BROWSEINFOA, which Browse has set to the script.
    auto* script = reinterpret_cast<Script*>(data);
    std::string text;
    // What parameter points to depends on the message: an item list here, a string for a failed
    // validation. Both are turned into a std::string at once, as the pointers need not outlive the
    // call.
    if (message == BFFM_SELCHANGED) text = ListPath(reinterpret_cast<LPCITEMIDLIST>(parameter));
    if (message == BFFM_VALIDATEFAILEDA) text = reinterpret_cast<LPCSTR>(parameter);
    // Recorded before act runs, since act may send messages that call back in here. Recording
    // afterwards would put the nested selection change ahead of the initialisation that caused it.
    script->heard.push_back(Heard{message, text});
    return script->act ? script->act(dialog, message, parameter) : 0;
}

std::string ItemText(HWND dialog, int id)
{
    // Holds up to 255 characters and the terminator; longer control text is cut.
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Adds a headless screen and an owner window to the folder tree of ShellTree. The BROWSEINFOA and
// the name buffer are members, so a test can still inspect what the dialog wrote after Browse
// returns.
class FolderBrowser : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        m_screen = std::make_unique<testkit::HeadlessDesktop>(800, 600);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = "FolderBrowserOwner";
        // The result is not checked, since a class left registered by an earlier test serves just
        // as well. A real failure shows up as a null owner below.
        RegisterClassA(&windowClass);
        m_owner = CreateWindowExA(0, "FolderBrowserOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the window goes before the desktop it was
        // created on, and the base fixture goes last.
        DestroyWindow(m_owner);
        g_script = nullptr;
        m_screen.reset();
        ShellTree::TearDown();
    }
    // Runs the dialog; the chosen path, or "<none>".
    std::string Browse(UINT flags, Script& script, LPCITEMIDLIST root = nullptr)
    {
        m_info = BROWSEINFOA{};
        m_info.hwndOwner = m_owner;
        m_info.pidlRoot = root;
        m_info.pszDisplayName = m_name;
        m_info.lpszTitle = "Choose the log folder";
        m_info.ulFlags = flags;
        m_info.lpfn = &Listen;
        m_info.lParam = reinterpret_cast<LPARAM>(&script);
        // A marker value, so that a test can tell an index written by the dialog from a field left
        // alone.
        m_info.iImage = -7;
        g_script = &script;
        // The caller owns the returned list, or gets null when the dialog ends without a choice.
        ScopedList chosen(SHBrowseForFolderA(&m_info));
        g_script = nullptr;
        EXPECT_FALSE(script.ranOut) << "the dialog waited for input the test did not give";
        return chosen.list == nullptr ? "<none>" : ListPath(chosen);
    }

    std::unique_ptr<testkit::HeadlessDesktop> m_screen;
    HWND m_owner = nullptr;
    BROWSEINFOA m_info{};
    char m_name[MAX_PATH] = "unchanged";
};

// Steers the dialog from inside BFFM_INITIALIZED: select docs, set the status and button texts,
// then move down one row and accept. Each SendMessageA finishes before the next line, so the
// control texts can be read back at once.
TEST_F(FolderBrowser, TheCallbackHearsInitialisationAndEachSelectionAndMaySteer)
{
    Script script;
    std::string title, status, okText;
    script.act = [&](HWND dialog, UINT message, LPARAM) {
        if (message == BFFM_INITIALIZED) {
            title = ItemText(dialog, IDC_BROWSE_TITLE);
            // TRUE says that lParam is a path string; FALSE would mean an item list. The temporary
            // string lives until SendMessageA returns.
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(Home("docs").c_str()));
            SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>("Pick one"));
            // BFFM_SETOKTEXT takes UTF-16 text even when sent through SendMessageA, hence the u
            // literal.
            SendMessageA(dialog, BFFM_SETOKTEXT, 0, reinterpret_cast<LPARAM>(u"Use"));
            status = ItemText(dialog, IDC_BROWSE_STATUS);
            okText = ItemText(dialog, IDOK);
            KeysAtIdle(script, {VK_DOWN, VK_RETURN});  // docs -> long, the next folder of Home; OK
        }
        return 0;
    };
    EXPECT_EQ(Browse(BIF_RETURNONLYFSDIRS, script), Home("long"));
    // Exactly one selection message per move: none for the initial state, one for
    // BFFM_SETSELECTIONA and one for VK_DOWN.
    const std::vector<Heard> expected = {
        {BFFM_INITIALIZED, ""},
        {BFFM_SELCHANGED, Home("docs")},
        {BFFM_SELCHANGED, Home("long")},
    };
    EXPECT_EQ(script.heard, expected);
    EXPECT_EQ(title, "Choose the log folder");
    EXPECT_EQ(status, "Pick one");
    EXPECT_EQ(okText, "Use");
    EXPECT_STREQ(m_name, "long");
    SHFILEINFOA info{};
    SHGetFileInfoA(Home("long").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX);
    // iImage is expected to be the chosen folder's index in the system image list, replacing the
    // -7 set by Browse.
    EXPECT_EQ(m_info.iImage, info.iIcon);
}

// Expanding docs from the callback also selects it, so the two Down keys go from docs to c and
// then to D, and Return accepts D.
TEST_F(FolderBrowser, ADoubleClickOrExpandOpensAFolderAndOkTakesTheChoice)
{
    Script script;
    script.act = [&](HWND dialog, UINT message, LPARAM) {
        if (message == BFFM_INITIALIZED) {
            // BFFM_SETEXPANDED reads its path as UTF-16, so the UTF-8 path is converted first.
            SendMessageA(dialog, BFFM_SETEXPANDED, TRUE, reinterpret_cast<LPARAM>(Utf8ToUtf16(Home("docs")).c_str()));
            // Rows: Desktop, Home, docs, then docs' folders c, D, link, ro.
            KeysAtIdle(script, {VK_DOWN, VK_DOWN, VK_RETURN});
        }
        return 0;
    };
    EXPECT_EQ(Browse(0, script), Home("docs/D"));
    // Stops the test before heard[1] is read from too short a vector.
    ASSERT_GE(script.heard.size(), 2u);
    EXPECT_EQ(script.heard[1], (Heard{BFFM_SELCHANGED, Home("docs")}));
}

// With BIF_BROWSEINCLUDEFILES a file can be selected, but BIF_RETURNONLYFSDIRS must keep OK
// disabled for it. The button is sampled inside the selection callback, so its state has to be up
// to date by the time the callback is called.
TEST_F(FolderBrowser, FilesAreListedOnRequestAndOkWaitsForAFolder)
{
    Script script;
    std::vector<bool> okEnabled;
    script.act = [&](HWND dialog, UINT message, LPARAM) {
        if (message == BFFM_SELCHANGED) okEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE);
        if (message == BFFM_INITIALIZED) {
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(Home("docs/A.txt").c_str()));
            KeysAtIdle(script, {VK_ESCAPE});
        }
        return 0;
    };
    EXPECT_EQ(Browse(BIF_BROWSEINCLUDEFILES | BIF_RETURNONLYFSDIRS, script), "<none>");
    // The whole vector is compared, so this also demands that exactly one selection change was
    // heard.
    EXPECT_EQ(okEnabled, std::vector<bool>{false}) << "a file is no folder";
    EXPECT_STREQ(m_name, "unchanged") << "a cancelled browse writes nothing";
    EXPECT_EQ(m_info.iImage, -7);
}

// Runs the same mistyped name twice. Answer 1 keeps the dialog open: the callback corrects the
// edit to docs/c, and a second Return accepts it. Answer 0 closes the dialog with no choice, so no
// further step is queued.
TEST_F(FolderBrowser, ValidationFailuresGoToTheCallbackWhichKeepsOrClosesTheDialog)
{
    for (int answer : {1, 0}) {
        Script script;
        int failures = 0;
        script.act = [&](HWND dialog, UINT message, LPARAM) {
            if (message == BFFM_INITIALIZED) {
                script.idleSteps.push_back([](HWND shown) {
                    SetDlgItemTextA(shown, IDC_BROWSE_EDIT, "no such folder");  // as typed over the name
                    PressKey(VK_RETURN);
                });
            }
            // The increment comes before the test of answer, so failures are counted in both
            // rounds. Comparing with 1 limits the correction to the first failure.
            if (message == BFFM_VALIDATEFAILEDA && ++failures == 1 && answer == 1) {
                SetDlgItemTextA(dialog, IDC_BROWSE_EDIT, Home("docs/c").c_str());
                KeysAtIdle(script, {VK_RETURN});
            }
            return message == BFFM_VALIDATEFAILEDA ? answer : 0;
        };
        const std::string chosen = Browse(BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE, script);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(chosen, answer == 1 ? Home("docs/c") : "<none>") << answer;
        EXPECT_NE(std::find(script.heard.begin(), script.heard.end(), Heard{BFFM_VALIDATEFAILEDA, "no such folder"}),
                  script.heard.end());
    }
}

// The typed name has 15 + 5000 = 5015 bytes, more than a 4,096-byte buffer could hold. The
// callback answers 0 to the failed validation, which ends the dialog without a choice.
TEST_F(FolderBrowser, ATypedNameOfAnyLengthIsReadWhole)
{
    const std::string typed = "no such folder/" + std::string(5000, 'n');
    Script script;
    script.act = [&](HWND, UINT message, LPARAM) {
        if (message == BFFM_INITIALIZED) {
            script.idleSteps.push_back([&typed](HWND shown) {
                SetDlgItemTextA(shown, IDC_BROWSE_EDIT, typed.c_str());
                PressKey(VK_RETURN);
            });
        }
        return 0;
    };
    EXPECT_EQ(Browse(BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE, script), "<none>");
    EXPECT_NE(std::find(script.heard.begin(), script.heard.end(), Heard{BFFM_VALIDATEFAILEDA, typed}),
              script.heard.end())
        << "the validation hears the whole name, not its first 4,095 bytes";
}

// The button creates inside the current selection, so docs/D is selected before the click.
// BM_CLICK is sent, not posted, and is handled before Return is queued; Return then accepts the
// new folder.
TEST_F(FolderBrowser, TheNewFolderButtonMakesAndChoosesAFolder)
{
    Script script;
    script.act = [&](HWND dialog, UINT message, LPARAM) {
        if (message == BFFM_INITIALIZED) {
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(Home("docs/D").c_str()));
            SendDlgItemMessageA(dialog, IDC_BROWSE_NEW_FOLDER, BM_CLICK, 0, 0);
            KeysAtIdle(script, {VK_RETURN});
        }
        return 0;
    };
    EXPECT_EQ(Browse(BIF_NEWDIALOGSTYLE, script), Home("docs/D/New Folder"));
    // The struct keyword is needed because stat also names the function called below.
    struct stat info {};
    EXPECT_EQ(stat(Home("docs/D/New Folder").c_str(), &info), 0);
    EXPECT_STREQ(m_name, "New Folder");
}

// With docs as root, the request to select long leaves the selection on docs, so one Down reaches
// c. Had it been followed, Down would start from another row.
TEST_F(FolderBrowser, TheRootBoundsTheBrowse)
{
    ScopedList root(Parse(Home("docs")));
    Script script;
    script.act = [&](HWND dialog, UINT message, LPARAM) {
        if (message == BFFM_INITIALIZED) {
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(Home("long").c_str()));
            KeysAtIdle(script, {VK_DOWN, VK_RETURN});  // docs -> c
        }
        return 0;
    };
    EXPECT_EQ(Browse(0, script, root), Home("docs/c")) << "a selection outside the root is ignored";
    EXPECT_EQ(SHBrowseForFolderA(nullptr), nullptr);
}

// Returns null when there is no such relative, which ends the loops below. For TVGN_ROOT the item
// is not used.
HTREEITEM TreeNext(HWND tree, UINT relation, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Fetches text, child flag and both image indexes in one call. The text goes into the caller's
// buffer, which has to outlive the returned record because pszText refers to it.
TVITEMA TreeItem(HWND tree, HTREEITEM item, char* text, int size)
{
    TVITEMA data{};
    data.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = size;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
    return data;
}

// The item's children's texts (what the tree holds so far).
std::vector<std::string> TreeChildren(HWND tree, HTREEITEM item)
{
    std::vector<std::string> names;
    // Walks first child, then siblings, without expanding, so looking does not itself make the
    // tree read a folder.
    for (HTREEITEM child = TreeNext(tree, TVGN_CHILD, item); child != nullptr; child = TreeNext(tree, TVGN_NEXT, child)) {
        char text[MAX_PATH] = {};
        TreeItem(tree, child, text, MAX_PATH);
        names.emplace_back(text);
    }
    return names;
}

// Finds a direct child by exact, case-sensitive text; null if there is none.
HTREEITEM TreeChild(HWND tree, HTREEITEM item, const std::string& name)
{
    for (HTREEITEM child = TreeNext(tree, TVGN_CHILD, item); child != nullptr; child = TreeNext(tree, TVGN_NEXT, child)) {
        char text[MAX_PATH] = {};
        TreeItem(tree, child, text, MAX_PATH);
        if (name == text) return child;
    }
    return nullptr;
}

// Does its looking in the first idle step, when the tree is on screen, and keeps the results in
// locals to be checked after the dialog has closed. The second step accepts the selection made by
// the first.
TEST_F(FolderBrowser, TheTreeReadsAFolderWhenItOpensAndShowsTheSystemIcons)
{
    Script script;
    std::string rootText;
    std::vector<std::string> docsBefore, docsAfter, homeItems;
    // Starts at -1 so that a step that did not run cannot pass for a real value.
    int docsChildren = -1;
    int docsImage = -1;
    int docsOpenImage = -1;
    LPARAM imageList = 0;
    script.idleSteps.push_back([&](HWND dialog) {
        HWND tree = GetDlgItem(dialog, IDC_BROWSE_TREE);
        imageList = SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0);
        HTREEITEM root = TreeNext(tree, TVGN_ROOT, nullptr);
        char text[MAX_PATH] = {};
        TreeItem(tree, root, text, MAX_PATH);
        // Copied now, because the same buffer is filled again with docs' text further down.
        rootText = text;
        SHFILEINFOA homeInfo{};
        SHGetFileInfoA(Home().c_str(), 0, &homeInfo, sizeof homeInfo, SHGFI_DISPLAYNAME);
        // The home folder's row carries its display name, which depends on where the test tree
        // lies, so the shell is asked for it.
        HTREEITEM home = TreeChild(tree, root, homeInfo.szDisplayName);
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(home));
        homeItems = TreeChildren(tree, home);
        HTREEITEM docs = TreeChild(tree, home, "docs");
        const TVITEMA data = TreeItem(tree, docs, text, MAX_PATH);
        docsChildren = data.cChildren;
        docsImage = data.iImage;
        docsOpenImage = data.iSelectedImage;
        // Has to be read before docs is expanded below; the pair of snapshots shows that the
        // expansion is what fills the folder.
        docsBefore = TreeChildren(tree, docs);
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(docs));
        docsAfter = TreeChildren(tree, docs);
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(TreeChild(tree, docs, "D")));
    });
    KeysAtIdle(script, {VK_RETURN});
    EXPECT_EQ(Browse(0, script), Home("docs/D"));
    EXPECT_EQ(rootText, "Desktop");
    EXPECT_EQ(homeItems, (std::vector<std::string>{"Desktop", "docs", "long"})) << "folders only, hidden ones left out";
    EXPECT_EQ(docsChildren, 1) << "a folder shows its button before it is read";
    EXPECT_TRUE(docsBefore.empty()) << "a folder is read when it first opens";
    EXPECT_EQ(docsAfter, (std::vector<std::string>{"c", "D", "link", "ro"}));
    SHFILEINFOA closed{};
    SHFILEINFOA open{};
    // With SHGFI_SYSICONINDEX the return value is the system image list itself, while the index
    // goes into iIcon.
    const auto small = static_cast<LPARAM>(
        SHGetFileInfoA(Home("docs").c_str(), 0, &closed, sizeof closed, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    SHGetFileInfoA(Home("docs").c_str(), 0, &open, sizeof open, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
    EXPECT_EQ(imageList, small) << "the system's small image list";
    EXPECT_EQ(docsImage, closed.iIcon);
    EXPECT_EQ(docsOpenImage, open.iIcon);
    ASSERT_FALSE(script.heard.empty());
    EXPECT_EQ(script.heard.back(), (Heard{BFFM_SELCHANGED, Home("docs/D")})) << "the tree's own choice is heard";
}

}  // namespace
}  // namespace marlevo::test
