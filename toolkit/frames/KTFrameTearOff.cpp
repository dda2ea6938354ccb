// Torn-off bars in the registry: bar n lives under
// "<section>ControlBars-TearOff-<n>" with its control id ("ID"), its window
// text ("Name") and the bar object itself with its class ("State").
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// Saves the torn-off toolbars under numbered registry keys and builds them again from there.
// Saving deletes the stored keys and numbers the visible bars from 0 without gaps, because loading
// counts up from 0 and ends at the first key it cannot read. The frame's list owns its bars, so a
// load destroys those it holds before it fills the list again.
constexpr const char* kTearOffKey = "ControlBars-TearOff";

CString SectionPath()
{
    CKTWorkspace* workspace = CurrentWorkspace();
    return workspace != nullptr ? workspace->GetSectionPath("") : CString();
}

CString BarKey(int n)
{
    CString key;
    key.Format("%s%s-%d", SectionPath().GetString(), kTearOffKey, n);
    return key;
}

void Trace(const CString& key, LPCSTR what)
{
    CString line;
    line.Format("toolkit frame: torn-off bar key \"%s\": %s; the load ends here\n", key.GetString(), what);
    OutputDebugStringA(line);
}

// Every "ControlBars-TearOff-*" key of the section, whatever its number.
void DeleteStoredBars()
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    const CString section = SectionPath();
    CStringArray names;
    if (!registry.Open(section) || !registry.ListSubKeys(names)) return;
    const CString prefix = CString(kTearOffKey) + "-";
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // The names were collected beforehand, so deleting keys does not disturb the listing. The
        // section path is joined without a separator, here and in BarKey, and must bring its own.
        if (names[i].Left(prefix.GetLength()).CompareNoCase(prefix) == 0) registry.DeleteKeyTree(section + names[i], FALSE);
    }
}

// The dock bar that holds bars of the alignment in the bar style.
UINT DockBarIdOf(DWORD barStyle)
{
    // The first matching bit wins: 0x5000 gives 0xE81C, and a style with none of the three gives
    // 0xE81B.
    if (barStyle & 0x1000) return 0xE81C;
    if (barStyle & 0x4000) return 0xE81D;
    if (barStyle & 0x8000) return 0xE81E;
    return 0xE81B;
}


}  // namespace

CKTToolBar* CKTFrameImpl::FindTearOffBar(UINT id) const
{
    for (CKTToolBar* bar : m_tearOffBars)
        if (bar->GetSafeHwnd() != nullptr && UINT(bar->GetDlgCtrlID()) == id) return bar;
    return nullptr;
}

void CKTFrameImpl::DockAtItsSide(CKTToolBar* bar)
{
    if (m_pDockManager != nullptr) m_pDockManager->DockBarAt(bar, DockBarIdOf(bar->GetBarStyle()), nullptr);
}

void CKTFrameImpl::SaveTearOffBars(BOOL frameBarsOnly)
{
    DeleteStoredBars();
    int n = 0;
    for (CKTToolBar* bar : m_tearOffBars) {
        // Tests the bar's own style bit, so a visible bar is still saved while its frame is
        // hidden. A skipped bar loses its stored entry, as the old keys are already gone.
        if (bar->GetSafeHwnd() == nullptr || (bar->GetStyle() & WS_VISIBLE) == 0) continue;
        if (frameBarsOnly && bar->GetTopLevelFrame() != m_pFrame) continue;
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (!registry.CreateKey(BarKey(n))) continue;
        CString name;
        bar->GetWindowText(name);
        registry.Write("ID", bar->GetDlgCtrlID());
        registry.Write("Name", name.GetString());
        registry.Write("State", static_cast<CObject*>(bar));
        // Counts only bars whose key was created; a number spent on a failed one would hide the
        // later bars from the load.
        ++n;
    }
}

void CKTFrameImpl::LoadTearOffBars()
{
    for (CKTToolBar* bar : m_tearOffBars) {
        if (bar->GetSafeHwnd() != nullptr) {
            // The bar leaves its dock bar while its window still exists.
            if (bar->GetDockBarRow() != nullptr) bar->RemoveFromDockBar();
            bar->DestroyWindow();
        }
        delete bar;
    }
    m_tearOffBars.clear();

    for (int n = 0;; ++n) {
        const CString key = BarKey(n);
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        int id = 0;
        CString name;
        CObject* object = nullptr;
        if (!registry.Open(key) || !registry.Read("ID", id) || !registry.Read("Name", name) ||
            !registry.Read("State", object)) {
            // Also the normal end of the load, at the first missing number; the object is then
            // still null and the delete does nothing.
            delete object;
            return;
        }
        // The stored class names the object the frame makes: only a toolbar is one.
        if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CKTToolBar))) {
            Trace(key, "the stored state is not a toolbar");
            delete object;
            return;
        }
        auto* bar = static_cast<CKTToolBar*>(object);
        if (!bar->CreateToolBar(m_pFrame, kFrameBarStyle, static_cast<UINT>(id))) {
            // Not in the list yet, so it is freed here; bars loaded before it stay.
            delete bar;
            return;
        }
        PrepareFrameBar(bar, name);
        m_tearOffBars.push_back(bar);
        DockAtItsSide(bar);
    }
}
