// The shell list and tree and the themed header on the headless desktop:
// a folder of 10,000 files filled with all its texts, then sorted by each
// column; a tree item with 10,000 subfolders expanded; a header of 50
// columns painted into a memory DC. The file dialog: opening it on a folder
// of 10,000 files and typing a filter pattern into its name box.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

namespace fs = std::filesystem;

// Shared by the file and the subfolder cases. The entries are made in the ScratchFolder
// constructor, ahead of the timed loops, so making them is not measured.
constexpr int kBenchEntries = 10000;
constexpr int kBenchColumns = 50;

// A scratch folder of entries, removed when the benchmark ends.
class ScratchFolder {
public:
    explicit ScratchFolder(bool folders)
    {
        // mkdtemp writes the chosen name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/marlevo-shellbench-XXXXXX";
        m_root = mkdtemp(pattern) != nullptr ? pattern : "";
        for (int i = 0; i < kBenchEntries; ++i) {
            const std::string path = m_root + "/entry" + std::to_string(i) + (folders ? "" : ".ts");
            if (folders) {
                mkdir(path.c_str(), 0755);
            } else if (FILE* file = std::fopen(path.c_str(), "wb")) {
                // Writing i * 37 as text varies the file sizes a little: entry0.ts holds "0" (1
                // byte) and entry9999.ts holds "369963" (6 bytes), so a sort by size meets many
                // ties.
                std::fprintf(file, "%d", i * 37);
                std::fclose(file);
            }
        }
    }
    ~ScratchFolder()
    {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

void BM_ShellListFillAndSortTenThousandFiles(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CKTWorkspace workspace;
    workspace.InitShellItemHelper();
    ScratchFolder folder(false);
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    CKTShellList list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
    for (auto _ : state) {
        list.DisplayFolder(folder.Root().c_str());
        // Each sort starts from the order the previous column left. One turn therefore costs a
        // full refill plus four sorts.
        for (int column = 0; column < 4; ++column) list.Sort(column, TRUE);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    list.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ShellListFillAndSortTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShellTreeExpandTenThousandFolders(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CKTWorkspace workspace;
    workspace.InitShellItemHelper();
    ScratchFolder folder(true);
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    CKTShellTree tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 400, 600), &host, 1);
    // The selection is made once, untimed; the loop finds its item again through GetSelectedItem,
    // so it must stay selected between turns.
    tree.SelectPath(folder.Root().c_str(), FALSE);
    for (auto _ : state) {
        // The refresh comes first because the item is still expanded from the previous turn, and
        // expanding an expanded item gives little to measure.
        tree.RefreshItem(tree.GetSelectedItem());
        tree.Expand(tree.GetSelectedItem(), TVE_EXPAND);
        benchmark::DoNotOptimize(tree.GetCount());
    }
    tree.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ShellTreeExpandTenThousandFolders)->Unit(benchmark::kMillisecond)->Iterations(3);

// Types the pattern into the name box and presses OK at the first idle,
// then ends: the dialog stays open after a pattern.
class PatternTypingDialog : public CKTFileDialogEx {
public:
    using CKTFileDialogEx::CKTFileDialogEx;
    // Filled in before the dialog ends, so the caller can still read it after DoModal has returned
    // and the list window is gone.
    int listed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The modal loop passes its idle count in lParam, so 0 marks the first idle after the
        // queue has emptied.
        if (message == WM_KICKIDLE && lParam == 0) {
            CKTFilePane& pane = Pane();
            pane.NameBox().SetWindowText("*7*.ts");
            // Setting the text from code does not raise CBN_EDITCHANGE as typing does, so the
            // notification is sent by hand, with the control id in the low word and the code in
            // the high word.
            pane.SendMessage(WM_COMMAND, MAKEWPARAM(CKTFilePane::kFileNameId, CBN_EDITCHANGE),
                             reinterpret_cast<LPARAM>(pane.NameBox().GetSafeHwnd()));
            // Of the numbers 0 to 9999, 10,000 - 9^4 = 3,439 contain a 7, so the pattern matches
            // about a third of the folder.
            OnOK();
            listed = pane.FolderView().GetItemCount();
            EndDialog(IDCANCEL);
            return FALSE;
        }
        return CKTFileDialogEx::WindowProc(message, wParam, lParam);
    }
};

void BM_FileDialogOpenTenThousandFilesAndTypeAPattern(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CKTWorkspace workspace;
    workspace.InitShellItemHelper();
    ScratchFolder folder(false);
    for (auto _ : state) {
        PatternTypingDialog dialog(TRUE, nullptr, nullptr, 0, "Streams|*.ts|All files|*.*||");
        // Only the pointer is stored. Root() returns a reference to the folder's own string, which
        // outlives every dialog of the loop.
        dialog.m_ofn.lpstrInitialDir = folder.Root().c_str();
        dialog.DoModal();
        benchmark::DoNotOptimize(dialog.listed);
    }
}
BENCHMARK(BM_FileDialogOpenTenThousandFilesAndTypeAPattern)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintHeaderOfFiftyColumns(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 100), nullptr, 0);
    CKTHeaderCtrl header;
    header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS, CRect(0, 0, 1200, 24), &host, 1);
    header.EnableMultipleSort();
    for (int i = 0; i < kBenchColumns; ++i) {
        const std::string text = "Column " + std::to_string(i);
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<char*>(text.c_str());
        item.cxy = 60;
        item.fmt = HDF_STRING | (i % 3 == 0 ? HDF_RIGHT : HDF_LEFT);
        header.InsertItem(i, &item);
        // Marks ten columns (0, 5, ... 45) as sorted, the second argument alternating from one to
        // the next.
        if (i % 5 == 0) header.SetSortColumn(i, i % 2 == 0, TRUE);
    }
    CClientDC screen(&header);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would yield
    // another. The width of 3000 is 50 columns of 60 pixels, more than the 1200-pixel window
    // shows.
    bitmap.CreateCompatibleBitmap(&screen, 3000, 24);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (auto _ : state) header.DrawAll(&memory);
    // The bitmap is destroyed before the memory DC, and GDI does not delete a bitmap that is still
    // selected.
    memory.SelectObject(old);
    header.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_PaintHeaderOfFiftyColumns)->Unit(benchmark::kMillisecond);

}  // namespace
