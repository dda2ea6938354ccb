// A panel the user made, or a built-in panel copied into another category:
// its collapsed button's command, its panel id, the key of the panel it
// copies (-1 for none), its name, position and commands (owned). A copy
// keeps no commands of its own: they come from its source.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/ribbon/customize/KTRibbonCustomElement.h"

class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonPanel;

class CKTRibbonCustomPanel : public CObject {
public:
    CKTRibbonCustomPanel() = default;
    // From a live panel at its index: name, id, collapsed command, the
    // source's key (a copy) and one record per element.
    CKTRibbonCustomPanel(const CKTRibbonPanel& panel, int index);
    CKTRibbonCustomPanel(const CKTRibbonCustomPanel& other);
    CKTRibbonCustomPanel& operator=(const CKTRibbonCustomPanel&) = delete;
    ~CKTRibbonCustomPanel() override = default;

    CKTRibbonCustomElement* FindElement(int id) const;
    // Appends a record made from the element unless its command is listed; FALSE then.
    BOOL AddElement(const CKTRibbonCustomElement& element);
    // Deletes the first record with the id; FALSE when there is none.
    BOOL RemoveElement(int id);
    int IndexOfElement(int id) const;
    // The live panel for the category: a copy of the source panel (null
    // when it is gone), or a new panel with the recorded commands. Marked as
    // the customisation's; the caller owns it.
    CKTRibbonPanel* CreatePanel(CKTRibbonBar& bar, CKTRibbonCategory* category) const;

    int m_nID = 0;
    int m_nKey = 0;
    int m_nOriginal = -1;
    CString m_strName;
    int m_nIndex = -1;
    std::vector<std::unique_ptr<CKTRibbonCustomElement>> m_arElements;
};
