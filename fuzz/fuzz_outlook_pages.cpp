// An Outlook bar's stored custom pages read back from arbitrary bytes: the
// input is the "DAVIOutlookCustomPages" value, restored into a bar on the
// headless desktop. A restore makes no page the bytes do not hold and never
// makes a page twice, however often it runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace {

// Each page takes at least its id and its label's length byte.
constexpr size_t kSmallestPage = 5;

void Check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (KTStartToolkitWindows(), true);
    (void)started;
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Fuzz", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300));
    {
        CKTOutlookBar bar;
        bar.Create("Fuzz", frame, CRect(0, 0, 150, 280), 0xE800, WS_CHILD | WS_VISIBLE, 0);
        const int made = bar.ReadCustomPages(data, UINT(size), TRUE);
        Check(made >= 0 && size_t(made) <= size / kSmallestPage);
        Check(bar.ReadCustomPages(data, UINT(size), TRUE) == 0);  // a second restore adds nothing
        std::set<int> ids;
        for (const CKTOutlookBarPane* page : bar.CustomPages()) Check(ids.insert(page->GetDlgCtrlID()).second);
        Check(bar.GetOutlookWnd()->GetTabsNum() == int(bar.CustomPages().size()));
        bar.DestroyWindow();
    }
    frame->DestroyWindow();
    return 0;
}
