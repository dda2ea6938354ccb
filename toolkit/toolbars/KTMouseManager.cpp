/*
 * Keeps the command of each view id in a map that can be stored in the registry, beside tables of
 * view names and icons that live in memory only. RestoreState and StoreState build the registry
 * path and hand the object itself to the registry, while Serialize defines the stored form of the
 * command map. The constructor publishes the object through the global pointer and the destructor
 * withdraws it.
 */
#include "toolkit/toolbars/KTMouseManager.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/CArchiveException.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

CKTMouseManager* g_pMouseManager = nullptr;

IMPLEMENT_DYNAMIC(CKTMouseManager, CObject)

namespace {

constexpr char kMouseSection[] = "RUDMouseManager";
constexpr char kMouseValue[] = "Mouse";

}  // namespace

CKTMouseManager::CKTMouseManager()
{
    g_pMouseManager = this;
}

CKTMouseManager::~CKTMouseManager()
{
    // The pointer is cleared only while it still names this object, so destroying an older manager
    // does not hide a newer one.
    if (g_pMouseManager == this) g_pMouseManager = nullptr;
}

void CKTMouseManager::AddView(int viewId, LPCSTR name, UINT iconId)
{
    m_viewsByName.SetAt(CString(name), viewId);
    // Without an icon, one given earlier for the same view stays.
    if (iconId != 0) m_iconsByView.SetAt(viewId, iconId);
}

UINT CKTMouseManager::CommandForView(int viewId) const
{
    UINT command = 0;
    return m_commandsByView.Lookup(viewId, command) ? command : 0;
}

UINT CKTMouseManager::ViewIconId(int viewId) const
{
    UINT icon = 0;
    return m_iconsByView.Lookup(viewId, icon) ? icon : 0;
}

int CKTMouseManager::ViewIdByName(LPCSTR name) const
{
    int viewId = -1;
    return m_viewsByName.Lookup(CString(name), viewId) ? viewId : -1;
}

void CKTMouseManager::GetViewNames(CStringList& names) const
{
    names.RemoveAll();
    CString name;
    int viewId = 0;
    for (POSITION at = m_viewsByName.GetStartPosition(); at != nullptr;) {
        m_viewsByName.GetNextAssoc(at, name, viewId);
        names.AddTail(name);
    }
}

void CKTMouseManager::SetCommandForView(int viewId, UINT command)
{
    // CommandForView answers 0 for a view without an entry, so command 0 is kept as absence and
    // takes no room in the stored pairs.
    if (command == 0)
        m_commandsByView.RemoveKey(viewId);
    else
        m_commandsByView.SetAt(viewId, command);
}

BOOL CKTMouseManager::RestoreState(LPCSTR profile)
{
    const CString path = MakeRegistryPath(kMouseSection, profile);
    if (path.IsEmpty()) return FALSE;  // no application to name the section
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    // A missing key ends the call before anything is read, so the current assignments stay.
    if (!registry.Open(path)) return FALSE;
    return registry.Read(kMouseValue, static_cast<CObject&>(*this));
}

BOOL CKTMouseManager::StoreState(LPCSTR profile)
{
    const CString path = MakeRegistryPath(kMouseSection, profile);
    if (path.IsEmpty()) return FALSE;
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(path)) return FALSE;
    return registry.Write(kMouseValue, static_cast<CObject&>(*this));
}

void CKTMouseManager::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // Order and widths are the stored format and must match the loading part below: two
        // assignments make 4 + 2 * 8 = 20 bytes.
        archive << static_cast<LONG>(m_commandsByView.GetCount());
        int viewId = 0;
        UINT command = 0;
        for (POSITION at = m_commandsByView.GetStartPosition(); at != nullptr;) {
            m_commandsByView.GetNextAssoc(at, viewId, command);
            archive << static_cast<LONG>(viewId) << static_cast<DWORD>(command);
        }
        return;
    }
    // The old assignments go before the first read, so even an unreadable count leaves the map
    // empty.
    m_commandsByView.RemoveAll();
    LONG count = 0;
    archive >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::genericException);
    for (LONG i = 0; i < count; ++i) {
        LONG viewId = 0;
        DWORD command = 0;
        archive >> viewId >> command;
        // A view id that occurs twice keeps its last command.
        m_commandsByView.SetAt(viewId, command);
    }
}
