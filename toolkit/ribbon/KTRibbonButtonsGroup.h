// A row of small ribbon items drawn as one element: the look frames the row
// and the items are drawn inside the frame. The quick access toolbar and the
// tab row's group are buttons groups too.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonButtonsGroup : public CKTBaseRibbonElement {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item at the index, null outside the row.
    CKTBaseRibbonElement* GetButton(int index) const
    {
        return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
    }
    // TRUE for the quick access toolbar, which the looks leave unframed.
    virtual BOOL IsQuickAccessToolbar() const { return FALSE; }

    // The items in their order (not owned here).
    std::vector<CKTBaseRibbonElement*> m_items;
};
