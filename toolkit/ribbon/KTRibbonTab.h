// The tab of a ribbon category.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonCategory;

class CKTRibbonTab : public CKTBaseRibbonElement {
public:
    CKTRibbonCategory* GetCategory() const { return m_pCategory; }

    CKTRibbonCategory* m_pCategory = nullptr;
};
