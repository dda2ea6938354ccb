// A static text on the ribbon, on one line or wrapped over several; in a
// popup menu or gallery the caption of a group of items (the status bar's
// configuration menu has one as its title).
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonLabel : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonLabel)
public:
    // The wrap widths tried for a multi-line label, in pixels.
    static constexpr int kFirstWrapWidth = 10, kLastWrapWidth = 190, kWrapStep = 10;

    CKTRibbonLabel() = default;
    CKTRibbonLabel(LPCSTR text, BOOL multiLine = FALSE, UINT id = 0);

    BOOL IsCaption() const { return m_bIsCaption; }
    void SetCaption(BOOL on) { m_bIsCaption = on; }
    BOOL IsMultiLine() const { return m_bMultiLine; }
    // Measures the text: a multi-line label searches its wrap width.
    virtual void CalcTextSize(CDC* dc);

    CSize GetIntermediateSize(CDC* dc) override;
    CSize GetRegularSize(CDC* dc) override { return GetIntermediateSize(dc); }
    BOOL IsFocusable() const override { return m_bIsCaption; }
    void OnCalcTextSize(CDC* dc) override { CalcTextSize(dc); }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    // Never among the elements of simplified class 2.
    BOOL CollectBySimplifiedClass(CKTRibbonElementArray& out, int kind) override
    {
        return kind != 2 && CKTRibbonButton::CollectBySimplifiedClass(out, kind);
    }
    void OnDraw(CDC* dc) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    BOOL m_bIsCaption = FALSE;
    BOOL m_bNoPrefix = TRUE;
    BOOL m_bMultiLine = FALSE;

private:
    // A caption or a label on a menu-mode panel.
    BOOL IsMenuForm() const { return m_bIsCaption || m_bOnMenuModePanel; }
    void SearchWrapWidth(CDC* dc);
};
