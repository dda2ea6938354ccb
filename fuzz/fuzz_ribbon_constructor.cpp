// Ribbon descriptions built into live bars: every description the reader
// accepts is built into a fresh ribbon bar and a fresh status bar on a frame
// of the headless desktop, without a crash or a leak; a description it
// refuses builds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/description/KTRibbonInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (KTStartToolkitWindows(), true);
    (void)started;
    const std::string text(reinterpret_cast<const char*>(data), size);
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400));
    {
        // Read as the bar reads it: its part only.
        CKTRibbonInfo probe;
        probe.SetFlags(CKTRibbonInfo::kFlagRibbonBar);
        const BOOL readable = probe.FromTag(CString(text.c_str()));
        CKTRibbonBar bar(TRUE);
        const int before = bar.GetCategoryCount();
        const BOOL built = bar.LoadFromBuffer(text.c_str());
        // Built exactly when the reader accepts the text; refused, nothing changed.
        if (built != readable || (!built && bar.GetCategoryCount() != before)) std::abort();
        if (built && bar.CreateBar(frame)) {
            frame->RecalcLayout();
            bar.DestroyWindow();
        }
        CKTRibbonStatusBar status;
        if (status.LoadFromBuffer(text.c_str()) && status.CreateStatusBar(frame, 0x50008200, 59393)) {
            frame->RecalcLayout();
            status.DestroyWindow();
        }
    }
    frame->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
    return 0;
}
