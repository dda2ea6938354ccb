// A tasks pane's stored "Settings" read back from arbitrary bytes through
// its archive, as a workspace of the current version restores it. The pane
// keeps its pages, an active page in range and a history in range, however
// the bytes are cut or damaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/mfc/CMemFile.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"
#include "toolkit/panes/KTTasksPane.h"

namespace {

constexpr int kPages = 3;

void Check(bool ok)
{
    if (!ok) std::abort();
}

// A workspace whose stored state is of version 7.2, so every part is read.
class FuzzWorkspace : public CKTWorkspace {
public:
    FuzzWorkspace()
    {
        const CString path = "Software\\Marlevo\\Fuzz\\Workspace\\";
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        registry.CreateKey(path + kVersionKey);
        registry.Write(kMajorValue, 7);
        registry.Write(kMinorValue, 2);
        LoadVersionAndPinned(path);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (KTStartToolkitWindows(), true);
    (void)started;
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    FuzzWorkspace workspace;
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Fuzz", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300));
    {
        CKTTasksPane pane;
        pane.CreatePane("Fuzz", frame, CRect(0, 0, 200, 280), FALSE, 0xE900, WS_CHILD | WS_VISIBLE);
        for (int n = 1; n < kPages; ++n) pane.AddPage("Page");
        CMemFile file(const_cast<BYTE*>(data), UINT(size));
        try {
            CArchive archive(&file, CArchive::load, 4096);
            pane.Serialize(archive);
        } catch (CException* error) {
            error->Delete();
        }
        file.Detach();
        Check(pane.GetPagesCount() == kPages);
        Check(pane.GetActivePage() >= 0 && pane.GetActivePage() < kPages);
        Check(pane.GetHistoryIndex() >= 0 && pane.GetHistoryIndex() < pane.GetHistoryCount());
        pane.DestroyWindow();
    }
    frame->DestroyWindow();
    return 0;
}
