// One command of a panel the user made: its command id, the name the user
// gave it (never with '&') and its image in the bar's customisation images.
#pragma once

#include <afx.h>

class CKTBaseRibbonElement;
class CKTRibbonBar;

class CKTRibbonCustomElement : public CObject {
public:
    CKTRibbonCustomElement() = default;
    // The element's command and text, no image of its own.
    explicit CKTRibbonCustomElement(const CKTBaseRibbonElement& element);
    CKTRibbonCustomElement(const CKTRibbonCustomElement& other);
    CKTRibbonCustomElement& operator=(const CKTRibbonCustomElement&) = delete;
    ~CKTRibbonCustomElement() override = default;

    void SetName(LPCSTR name);
    // A copy of the bar's first element with the command, named as recorded;
    // null when the bar has none. The caller owns it.
    CKTBaseRibbonElement* CreateElement(CKTRibbonBar& bar) const;

    int m_nID = 0;
    CString m_strName;
    int m_nCustomIcon = -1;
};
