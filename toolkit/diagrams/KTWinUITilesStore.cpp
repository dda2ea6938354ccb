// The tile board's saved layout: its own description, kept as one line of
// tagged text in the registry. The text is made and read back by the window
// library's collector and constructor (KTVisualQueries.h).
#include "toolkit/core/KTRegistry.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/KTVisualQueries.h"

namespace {

constexpr LPCSTR kSection = "DAVIWinUITiles";
constexpr LPCSTR kValueName = "CustomizationData";

}  // namespace

CString CKTWinUITiles::GetLayoutRegistryKey(LPCSTR profilePath, int id, int subIndex) const
{
    const CString path = MakeRegistryPath(kSection, profilePath);
    if (path.IsEmpty()) return CString();
    if (id == -1) id = static_cast<int>(GetID());
    // The id and the sub-index are kept apart: run together, id 5 with
    // sub-index 0x1a and id 51 with 0xa would name one key.
    CString key;
    if (subIndex == -1) {
        key.Format("%s%s-%d", path.GetString(), kSection, id);
    } else {
        key.Format("%s%s-%d-%x", path.GetString(), kSection, id, static_cast<unsigned>(subIndex));
    }
    return key;
}

BOOL CKTWinUITiles::StoreLayoutToRegistry(LPCSTR profilePath, int id, int subIndex)
{
    const CString key = GetLayoutRegistryKey(profilePath, id, subIndex);
    if (key.IsEmpty()) return FALSE;
    // The stored order is the order on screen.
    if (m_lstTilesOrdered.GetCount() == m_lstTiles.GetCount()) {
        m_lstTiles.RemoveAll();
        for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;)
            m_lstTiles.AddTail(m_lstTilesOrdered.GetNext(position));
    }
    CString text;
    if (!KTGetVisualQueries().CollectTileBoard(*this, text)) return FALSE;
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(key)) return FALSE;
    return registry.Write(kValueName, static_cast<LPCSTR>(text));
}

BOOL CKTWinUITiles::RestoreLayoutFromRegistry(LPCSTR profilePath, int id, int subIndex)
{
    const CString key = GetLayoutRegistryKey(profilePath, id, subIndex);
    if (key.IsEmpty()) return FALSE;
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.OpenKeyForRead(key)) return FALSE;
    CString text;
    if (!registry.Read(kValueName, text) || text.IsEmpty()) return FALSE;
    return KTGetVisualQueries().ApplyTileBoard(*this, text);
}
