/*
 * Gives each file dialog test a scratch world and the means to act in it like a user. SetUp builds
 * the desktop, points the environment and working directory into a temporary tree, fills it and
 * only then starts the shell services; TearDown undoes this in an order that keeps each part alive
 * while others still need it. The free functions drive a pane through messages and its controls,
 * and Pump delivers what such actions leave in the queue. ScriptedFileDialog runs its steps from
 * inside the modal loop, so a test can act while DoModal is blocking.
 */
#include "FileDialogTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/themes/KTVisualManager.h"

namespace filedlg_test {

namespace fs = std::filesystem;

// Only the first idle message of an idle period, with count 0, advances the script. Returning
// FALSE tells the loop that no idle work is left, so it waits for the next message.
LRESULT ScriptedFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KICKIDLE && lParam == 0) {
        if (m_step < steps.size()) {
            // The index moves on before the step is called, so a step that runs a message loop of
            // its own cannot start itself again.
            steps[m_step++](*this);
            if (GetSafeHwnd() != nullptr) PostMessage(WM_NULL);  // the loop idles again after the step
        } else {
            EndDialog(-2);
        }
        return FALSE;
    }
    return CKTFileDialogEx::WindowProc(message, wParam, lParam);
}

// A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
void FileDialogFixture::MakeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

void FileDialogFixture::MakeFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

// lstat looks at the entry itself, so a symbolic link counts as existing even when its target is
// gone.
bool FileDialogFixture::Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

void FileDialogFixture::SetUp()
{
    CKTVisualManager::DestroyCurrent();
    m_desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(1280, 900, Dpi());
    KTRebuildGlobalDataForTest();  // the fonts of this DPI, as a start on such a screen makes them
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/marlevo-filedlg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    const char* home = std::getenv("HOME");
    // Whether the variable was set is kept apart from its value, so that TearDown can unset it
    // again instead of leaving it empty.
    m_hadHome = home != nullptr;
    if (m_hadHome) m_savedHome = home;
    const char* data = std::getenv("XDG_DATA_HOME");
    m_hadData = data != nullptr;
    if (m_hadData) m_savedData = data;
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof cwd) != nullptr) m_savedCwd = cwd;
    MakeFolder(m_root + "/home");
    MakeFolder(m_root + "/home/Desktop");
    MakeFolder(m_root + "/data");
    setenv("HOME", (m_root + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    m_tree = m_root + "/home/tree";
    MakeFolder(m_tree);
    for (const char* name : {"a.txt", "b.txt", "b.log", "notes.txt", "notes.md", "index.htm", "archive.zip", "ro.txt",
                             ".hidden.txt", "report.txt"})
        MakeFile(Tree(name));
    ASSERT_EQ(chmod(Tree("ro.txt").c_str(), 0444), 0);
    for (const char* name : {"dir", "sub", ".hiddendir"}) MakeFolder(Tree(name));
    for (const char* name : {"dir/report.txt", "dir/x.log", "dir/y.log"}) MakeFile(Tree(name));
    ASSERT_EQ(symlink(Tree("dir").c_str(), Tree("linkdir").c_str()), 0);
    ASSERT_EQ(symlink(Tree("a.txt").c_str(), Tree("linkfile").c_str()), 0);
    // the working directory is a folder the dialog never shows, so that a name
    // taken relative to it instead of to the folder on view is seen
    MakeFolder(Elsewhere());
    ASSERT_EQ(chdir(Elsewhere().c_str()), 0);
    // The workspace starts the shell services only now, with HOME and the data folder already
    // pointing into the scratch tree.
    m_workspace = std::make_unique<CKTWorkspace>();
    ASSERT_TRUE(m_workspace->InitShellItemHelper());
    g_pShellItemHelper->LoadShellFunctions();
}

void FileDialogFixture::TearDown()
{
    // Messages still queued are delivered while the workspace and the desktop exist; then the
    // workspace goes before the desktop it was made on.
    Pump();
    m_workspace.reset();
    m_desktop.reset();
    {
        // later tests find the global data of the standard screen, whatever DPI this one had
        marlevo::testkit::HeadlessDesktop standard{320, 240, 96};
        KTRebuildGlobalDataForTest();
    }
    // The process leaves the scratch tree before the tree is deleted.
    if (!m_savedCwd.empty()) (void)chdir(m_savedCwd.c_str());
    if (m_hadHome) setenv("HOME", m_savedHome.c_str(), 1);
    else unsetenv("HOME");
    if (m_hadData) setenv("XDG_DATA_HOME", m_savedData.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    std::error_code error;
    // A folder without owner rights could not be emptied, so rights are restored first. The
    // iterator enters a folder only after the loop body has handled it. Links are skipped because
    // changing their permissions would act on the target.
    for (const auto& entry : fs::recursive_directory_iterator(m_root, error))
        if (!entry.is_symlink(error)) fs::permissions(entry.path(), fs::perms::owner_all, error);
    fs::remove_all(m_root, error);
    CKTVisualManager::DestroyCurrent();
}

void TypeName(CKTFilePane& pane, const std::string& text)
{
    CKTComboBox& box = pane.NameBox();
    box.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The notice is sent by hand in the form a combo box uses: id and code in wParam, the box's
    // handle in lParam.
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(CKTFilePane::kFileNameId, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
}

void ClickOK(CKTFileDialogEx& dialog) { ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDOK), BM_CLICK, 0, 0); }

void Pump()
{
    // as the dialog's modal loop does: the window tree sees each message first
    MSG message;
    // The limit of 10000 ends the loop even if handlers keep posting new messages.
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        // PM_REMOVE has already taken the quit message, so it is posted again for the outer loop
        // that has to end on it.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        if (AfxPreTranslateMessage(&message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void ShowFolder(CKTFilePane& pane, const std::string& path)
{
    pane.Breadcrumb().SelectPath(CString(path.c_str()), '/');
    Pump();
}

void SelectNames(CKTFilePane& pane, const std::vector<std::string>& names)
{
    CKTFileDialogShellList& list = pane.FolderView();
    // Item -1 addresses all items at once, which clears the old selection before the named ones
    // are added.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int item = 0; item < list.GetItemCount(); ++item) {
        const std::string text = static_cast<LPCSTR>(list.GetItemText(item, 0));
        for (const std::string& name : names)
            if (text == name) list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

std::vector<std::string> ListedNames(CKTFilePane& pane)
{
    std::vector<std::string> names;
    CKTFileDialogShellList& list = pane.FolderView();
    for (int item = 0; item < list.GetItemCount(); ++item) names.emplace_back(static_cast<LPCSTR>(list.GetItemText(item, 0)));
    return names;
}

// Each part ends with a NUL and an empty part ends the list. With "a", NUL, "b", NUL, NUL the
// offset goes 0, 2, 4 and the result is {"a", "b"}; a buffer starting with NUL gives no parts.
std::vector<std::string> MultiParts(const char* buffer, size_t size)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < size && buffer[at] != '\0') {
        parts.emplace_back(buffer + at);
        at += parts.back().size() + 1;
    }
    return parts;
}

}  // namespace filedlg_test
