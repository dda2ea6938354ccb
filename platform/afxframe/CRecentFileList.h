// CRecentFileList: the most recently used files, newest first, kept in
// the application's profile (section "Recent File List", entries
// "File1", "File2", ...) and shown as items ID_FILE_MRU_FILE1 and on.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/CString.h"

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    const CString& operator[](int index) const { return m_arrNames[index]; }
    virtual void Add(LPCSTR path);
    virtual void Remove(int index);
    virtual void ReadList();
    virtual void WriteList();
    // Puts the names on the menu in place of the first item, or leaves the item, disabled, when empty.
    virtual void UpdateMenu(CCmdUI* cmdUI);

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;

private:
    int m_nSize;
    CStringArray m_arrNames;
};
