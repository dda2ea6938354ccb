/*
 * Holds a fixed number of file paths, newest first, with empty strings in the unused places. Add
 * and Remove shift the entries to keep the filled ones together, ReadList and WriteList exchange
 * them with the application's profile, and UpdateMenu turns them into menu items, stopping at the
 * first empty one.
 */
#include "platform/afxframe/CRecentFileList.h"

#include <algorithm>

#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWinApp.h"

namespace {
constexpr int kMaxRecent = 16;

CString EntryName(const CString& format, int index)
{
    CString entry;
    // Places count from 0 but entries from 1: place 0 with the format "File%d" is "File1".
    entry.Format(format.GetString(), index + 1);
    return entry;
}
}  // namespace

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat),
      m_nSize(std::clamp(size, 0, kMaxRecent))
{
    m_arrNames.SetSize(m_nSize);
}

void CRecentFileList::Add(LPCSTR path)
{
    if (!path || !*path || m_nSize == 0)
        return;
    // Already listed: it moves to the top; else the oldest drops off.
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[i].CompareNoCase(path) == 0) {
            found = i;
            break;
        }
    }
    // Shifting from the found place down copies each name before it is overwritten. With A, B, C,
    // D listed, adding C gives C, A, B, D, and adding E gives E, A, B, C.
    for (int i = found; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_nSize)
        return;
    for (int i = index; i < m_nSize - 1; ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i)
        m_arrNames[i] = app->GetProfileString(m_strSectionName, EntryName(m_strEntryFormat, i), "");
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Empty places are written empty, so a shorter list does not keep old names.
    for (int i = 0; i < m_nSize; ++i)
        app->WriteProfileString(m_strSectionName, EntryName(m_strEntryFormat, i), m_arrNames[i]);
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    CMenu* menu = cmdUI->m_pMenu;
    if (!menu) {
        cmdUI->Enable(!m_arrNames[0].IsEmpty());
        return;
    }
    if (m_arrNames[0].IsEmpty()) {
        cmdUI->Enable(FALSE);
        return;
    }
    // The names replace the items from the first one on.
    for (int i = 0; i < m_nSize; ++i)
        menu->DeleteMenu(m_nStart + UINT(i), MF_BYCOMMAND);
    int added = 0;
    for (int i = 0; i < m_nSize && !m_arrNames[i].IsEmpty(); ++i) {
        CString text;
        text.Format("&%d %s", i + 1, m_arrNames[i].GetString());
        menu->InsertMenu(cmdUI->m_nIndex + UINT(i), MF_STRING | MF_BYPOSITION, m_nStart + UINT(i), text);
        ++added;
    }
    // The index is left on the last name inserted: starting at 5 with three names it becomes 7.
    // The item count is read again because items were deleted and inserted.
    cmdUI->m_nIndex += UINT(added - 1);
    cmdUI->m_nIndexMax = UINT(menu->GetMenuItemCount());
    cmdUI->m_bEnableChanged = TRUE;
}
