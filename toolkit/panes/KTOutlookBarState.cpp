// The Outlook bar's custom pages in the registry: "DAVIOutlookBars" under
// the workspace's path, one binary value per bar.
#include <afx.h>

#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace {

constexpr const char* kSection = "DAVIOutlookBars";
constexpr const char* kValue = "DAVIOutlookCustomPages";
constexpr UINT kFileGrowth = 1024;
constexpr UINT kArchiveBuffer = 4096;
// The smallest page the value can hold: a 32-bit id and an empty label's length byte.
constexpr UINT kSmallestPage = 5;

void TraceDamaged(LPCSTR what)
{
    CString line;
    line.Format("Outlook bar state: %s\n", what);
    OutputDebugStringA(line);
}

}  // namespace

// Storing and loading both build the key here, so a change to either format leaves earlier stored
// state unfound. An id of -1 means the bar's own control id, or 0 while it has no window. With id
// 5 the last part is "DAVIOutlookBar-5" when uid is -1, and "sDAVIOutlookBar-51a" when uid is 26,
// because uid follows in hexadecimal.
CString CKTOutlookBar::StateKey(LPCSTR profile, int id, UINT uid) const
{
    const CString path = MakeRegistryPath(kSection, profile);
    if (id == -1) id = GetSafeHwnd() != nullptr ? GetDlgCtrlID() : 0;
    CString key;
    if (uid == UINT(-1))
        key.Format("%sDAVIOutlookBar-%d", static_cast<LPCSTR>(path), id);
    else
        key.Format("%ssDAVIOutlookBar-%d%x", static_cast<LPCSTR>(path), id, uid);
    return key;
}

// The order is the page count, an id and a label for each page, then the count of shown page
// buttons. ReadCustomPages reads in this same order, so the two must change together.
BOOL CKTOutlookBar::WriteCustomPages(CArchive& archive) const
{
    archive << int(m_customPages.size());
    for (const CKTOutlookBarPane* page : m_customPages) {
        CString label;
        const CWnd* named = page;
        const CKTOutlookWnd* tabs = GetOutlookWnd();
        // A page that is not itself a tab gives the text of its parent window instead, if it has
        // one.
        if (tabs == nullptr || tabs->FindTabByWnd(const_cast<CKTOutlookBarPane*>(page)) < 0) {
            if (page->GetParent() != nullptr) named = page->GetParent();
        }
        named->GetWindowText(label);
        archive << int(page->GetDlgCtrlID());
        archive << label;
    }
    // The -1 keeps the field present when there is no tab window.
    archive << (GetOutlookWnd() != nullptr ? GetOutlookWnd()->GetShownPageButtons() : -1);
    return TRUE;
}

// The base state and each page's own state go first, but only the write of the page list decides
// the result. Each page uses its control id as both index and uid, and RestoreStateFromRegistry
// must ask with the same pair.
BOOL CKTOutlookBar::StoreStateToRegistry(LPCSTR profile, int id, UINT uid)
{
    CKTBaseTabbedBar::StoreState(profile, id, uid);
    for (CKTOutlookBarPane* page : m_customPages) page->StoreState(profile, page->GetDlgCtrlID(), page->GetDlgCtrlID());
    CMemFile file(kFileGrowth);
    try {
        CArchive archive(&file, CArchive::store, kArchiveBuffer);
        WriteCustomPages(archive);
        // Closing flushes the archive's buffer into the file; a length taken earlier would miss
        // what is still buffered.
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    // The length has to be read before Detach, which resets the file to empty.
    const UINT size = UINT(file.GetLength());
    // Detach hands the buffer to this method. CMemFile allocates it with the C runtime, hence free
    // and not delete[] below.
    BYTE* bytes = file.Detach();
    BOOL written = FALSE;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        written = registry.CreateKey(StateKey(profile, id, uid)) && registry.Write(kValue, bytes, size);
    }
    free(bytes);
    return written;
}

int CKTOutlookBar::ReadCustomPages(const BYTE* data, UINT size, BOOL withShownCount)
{
    if (m_tabWnd == nullptr || data == nullptr) return 0;
    CMemFile file(const_cast<BYTE*>(data), size);
    int made = 0;
    try {
        CArchive archive(&file, CArchive::load, kArchiveBuffer);
        int count = 0;
        archive >> count;
        // The bound stops a damaged count from driving the loop: a value of 24 bytes can hold at
        // most (24 - 4) / 5 = 4 pages. A value under four bytes has already thrown at the read
        // above, so the subtraction cannot wrap.
        if (count < 0 || UINT(count) > (size - sizeof(int)) / kSmallestPage) {
            TraceDamaged("the page count does not fit the stored value; no page is made");
            file.Detach();
            return 0;
        }
        for (int n = 0; n < count; ++n) {
            int pageId = 0;
            CString label;
            archive >> pageId;
            archive >> label;
            // The test comes after both reads, so that a skipped page still leaves the archive at
            // the start of the next one. Skipped pages do not count in the result.
            if (m_tabWnd->FindTabByBarId(pageId) >= 0) continue;  // a page of the bar already
            CKTOutlookBarPane* page = CreateCustomPage(label, UINT(pageId));
            if (page == nullptr) continue;
            page->SetWindowText(label);
            ++made;
        }
        if (withShownCount) {
            int shown = -1;
            archive >> shown;
            if (CKTOutlookWnd* tabs = GetOutlookWnd()) tabs->SetShownPageButtons(shown);
        }
    } catch (CException* error) {
        error->Delete();
        TraceDamaged("the stored pages are cut short; the pages read so far stay");
    }
    file.Detach();
    return made;
}

BOOL CKTOutlookBar::RestoreStateFromRegistry(LPCSTR profile, int id, UINT uid)
{
    CKTBaseTabbedBar::RestoreState(profile, id, uid);
    BYTE* bytes = nullptr;
    UINT size = 0;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(StateKey(profile, id, uid)) || !registry.Read(kValue, bytes, size)) return FALSE;
    }
    const int version = StoredStateVersion();
    // The count is expected from kShownButtonsVersion on, except in the one version that equals
    // kNoShownButtonsVersion.
    const BOOL withShown = version >= kShownButtonsVersion && version != kNoShownButtonsVersion;
    const int made = ReadCustomPages(bytes, size, withShown);
    // Once at least one page was made, all custom pages are restored, including those that existed
    // before; otherwise none is.
    for (CKTOutlookBarPane* page : m_customPages) {
        if (made > 0) page->RestoreState(profile, page->GetDlgCtrlID(), page->GetDlgCtrlID());
    }
    delete[] bytes;
    return TRUE;
}

BOOL CKTOutlookBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    return StoreStateToRegistry(profile, index, uid);
}

BOOL CKTOutlookBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    return RestoreStateFromRegistry(profile, index, uid);
}
