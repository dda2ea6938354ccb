// A named group of commands the quick access toolbar page offers first in
// its category list ("Popular Commands", "All Commands").
#pragma once

#include <afx.h>

#include <vector>

class CKTRibbonCustomGroup : public CObject {
    DECLARE_DYNCREATE(CKTRibbonCustomGroup)
public:
    CKTRibbonCustomGroup() = default;
    CKTRibbonCustomGroup(LPCSTR name, const std::vector<UINT>& ids) : m_strName(name), m_ids(ids) {}

    CString m_strName;
    std::vector<UINT> m_ids;
};
