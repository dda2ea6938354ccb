// The simplest ribbon element: a line between elements, vertical unless
// horizontal (in menus); on the quick access toolbar a short bar.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonSeparator : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CKTRibbonSeparator)
public:
    explicit CKTRibbonSeparator(BOOL horizontal = FALSE, BOOL visible = TRUE);

    CSize GetRegularSize(CDC*) override;
    BOOL IsSeparator() const override { return TRUE; }
    BOOL IsFocusable() const override { return FALSE; }
    void OnAddedToMenu(CWnd*) override { m_bHorizontal = TRUE; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    BOOL IsHorizontal() const { return m_bHorizontal; }

    BOOL m_bHorizontal = FALSE;
};
