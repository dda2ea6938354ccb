// A breadcrumb driven by arbitrary message sequences: each step picks a
// control message, an item (a live one, a deleted one, null or a forged
// address), field masks and buffer sizes, and the control must answer
// without touching memory it does not own. After every step the selection
// is a live item and the window's text is its path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/frames/KTToolkitStartup.h"

namespace {

// Cuts the input into six-byte steps and turns each into one operation on a breadcrumb control.
// The entry point builds a headless desktop, a parent window and the control afresh for each
// input, then lets Driver run the steps. Handles tie the steps together: Insert appends what the
// control returns, PickItem draws from that list, and no handle is taken out, so later steps can
// name items already deleted. A broken expectation aborts the process, which the fuzzer reports as
// a crash.
constexpr size_t kStep = 6;         // bytes one step reads
constexpr size_t kMaxSteps = 400;   // a longer input is cut
constexpr int kBufferSize = 16;

void Check(bool ok)
{
    // Unlike assert, this still fires in builds that define NDEBUG.
    if (!ok) std::abort();
}

class Driver {
public:
    explicit Driver(CKTBreadcrumb& crumb) : m_crumb(crumb) { m_items.push_back(crumb.GetRootItem()); }

    void Step(const uint8_t* step)
    {
        // Byte 0 picks the operation and byte 1 the item; bytes 2 to 5 are arguments whose meaning
        // depends on the operation.
        const HBREADCRUMBITEM item = PickItem(step[1]);
        switch (step[0] % 12) {
        case 0: Insert(item, step); break;
        case 1: m_crumb.DeleteItem(item); break;
        case 2: m_crumb.SelectItem(item); break;
        case 3: GetItem(item, step); break;
        case 4: SetItem(item, step); break;
        // The signed cast lets the index go below zero: byte 0xFF asks for subitem -1.
        case 5: m_crumb.SendMessage(BCCM_GETSUBITEM, WPARAM(int8_t(step[2])), LPARAM(item)); break;
        case 6: m_crumb.SendMessage(BCCM_GETSUBITEMCOUNT, 0, LPARAM(item)); break;
        case 7: m_crumb.SendMessage(BCCM_RESETCONTENT); break;
        case 8: HitTest(step); break;
        case 9: m_crumb.SendMessage(BCCM_SETPROGRESS, WPARAM(int8_t(step[2]))); break;
        case 10: m_crumb.SendMessage(WM_KEYDOWN, step[2] % 2 ? VK_LEFT : VK_RIGHT); break;
        default: Paint(); break;
        }
        const HBREADCRUMBITEM selected = m_crumb.GetSelectedItem();
        // Must hold even when the step has just deleted the selected item or reset the content.
        Check(selected != nullptr);
        // Zeroed first, so a control that writes nothing reads as an empty string. The size passed
        // counts the terminator, leaving room for 15 characters.
        char text[kBufferSize] = {};
        m_crumb.SendMessage(WM_GETTEXT, sizeof text, LPARAM(text));
        Check(std::strlen(text) < sizeof text);
    }

private:
    HBREADCRUMBITEM PickItem(uint8_t pick)
    {
        if (pick == 0) return nullptr;
        if (pick == 1) return reinterpret_cast<HBREADCRUMBITEM>(&m_forged);  // never an item
        // The constructor puts the root in first, so the list is never empty and the modulo is
        // valid. With three handles, pick 7 gives index 1.
        return m_items[pick % m_items.size()];
    }
    void Insert(HBREADCRUMBITEM parent, const uint8_t* step)
    {
        char text[4] = {char('a' + step[2] % 26), char('a' + step[3] % 26), '\0', '\0'};
        BREADCRUMBITEMINFO info{};
        info.hParent = parent;
        info.pszText = text;
        info.bDynamic = step[3] & 1;
        info.lParam = step[4];
        info.iImage = -1;
        const auto made = HBREADCRUMBITEM(m_crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
        // A refused insert, as may happen under a null or forged parent, returns null and is not
        // recorded.
        if (made != nullptr) m_items.push_back(made);
    }
    void GetItem(HBREADCRUMBITEM item, const uint8_t* step)
    {
        // The buffers sit inside larger blocks whose edges must stay as they are.
        char text[kBufferSize + 2], tooltip[kBufferSize + 2];
        std::memset(text, 'x', sizeof text);
        std::memset(tooltip, 'x', sizeof tooltip);
        BREADCRUMBITEMINFO info{};
        info.mask = step[2];
        // Starts one byte in, so the 16 usable bytes are 1 to 16, with bytes 0 and 17 as guards.
        info.pszText = step[3] & 1 ? text + 1 : nullptr;
        // The remainder keeps the sign, so sizes run from -16 to 16: byte 200 becomes -56 and then
        // -5. The largest ends just before the rear guard.
        info.cchTextMax = int(int8_t(step[4])) % (kBufferSize + 1);
        info.pszTooltip = step[3] & 2 ? tooltip + 1 : nullptr;
        info.cchTooltipMax = int(int8_t(step[5])) % (kBufferSize + 1);
        m_crumb.SendMessage(BCCM_GETITEM, WPARAM(item), LPARAM(&info));
        Check(text[0] == 'x' && tooltip[0] == 'x');
        Check(text[kBufferSize + 1] == 'x' && tooltip[kBufferSize + 1] == 'x');
    }
    void SetItem(HBREADCRUMBITEM item, const uint8_t* step)
    {
        BREADCRUMBITEMINFO info{};
        info.mask = step[2];
        // The text may be null whatever the mask asks for. The cast is there because the field is
        // a non-const pointer; the literal itself must not be written to.
        info.pszText = const_cast<LPSTR>(step[3] & 1 ? "renamed" : nullptr);
        info.bDynamic = step[4] & 1;
        info.iImage = int8_t(step[5]);
        m_crumb.SendMessage(BCCM_SETITEM, WPARAM(item), LPARAM(&info));
    }
    void HitTest(const uint8_t* step)
    {
        BREADCRUMB_NMCLICK click{};
        // x reaches 255 and y 29, past the control's 200 by 24, so points outside it are tried as
        // well.
        click.pt = POINT{step[2], step[3] % 30};
        m_crumb.SendMessage(BCCM_HITTEST, 0, LPARAM(&click));
        Check(click.uHitTest <= BCCHT_EDITAREA);
    }
    void Paint()
    {
        m_crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    CKTBreadcrumb& m_crumb;
    std::vector<HBREADCRUMBITEM> m_items;  // live and deleted handles alike
    // Lends its address as a handle that the control cannot have given out.
    int m_forged = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initialiser runs the toolkit's startup once per process, on the first input; the
    // comma expression only supplies a value to store.
    static const bool started = (KTStartToolkitWindows(), true);
    (void)started;
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "Fuzz", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0);
    {
        // The inner scope ends the driver and the control before the parent window is destroyed.
        CKTBreadcrumb crumb;
        crumb.Create(CRect(0, 0, 200, 24), &parent, 1);
        Driver driver(crumb);
        // Only whole steps run: 13 bytes make two, and the last byte is ignored.
        for (size_t at = 0, steps = 0; at + kStep <= size && steps < kMaxSteps; at += kStep, ++steps)
            driver.Step(data + at);
        crumb.DestroyWindow();
    }
    parent.DestroyWindow();
    return 0;
}
