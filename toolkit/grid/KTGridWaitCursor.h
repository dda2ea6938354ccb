// The wait cursor for the length of a scope, when asked for (the grid's
// m_bWaitCursor before a sort, a search, a drop or a cell's button action);
// the cursor before it comes back at the end.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTGridWaitCursor {
public:
    explicit CKTGridWaitCursor(BOOL show)
    {
        if (show) m_old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT)), m_shown = TRUE;
    }
    ~CKTGridWaitCursor()
    {
        if (m_shown) ::SetCursor(m_old);
    }
    CKTGridWaitCursor(const CKTGridWaitCursor&) = delete;
    CKTGridWaitCursor& operator=(const CKTGridWaitCursor&) = delete;

private:
    HCURSOR m_old = nullptr;
    BOOL m_shown = FALSE;
};
